/*
 * Holds the e-invoice header fields and the line details of the items, which are numbered from 1.
 */
#include "document/EInvoiceData.h"

#include <algorithm>

namespace tv {

const char *eInvoiceElement(EInvoiceField field)
{
    static constexpr std::array<const char *, EInvoiceFieldCount> names{
        "Type",           "VatTreatment", "ExemptionReason", "DueDate",
        "DeliveryDate",   "PeriodStart",  "PeriodEnd",       "BuyerReference",
        "OrderReference", "BuyerEmail",   "SellerTaxNumber", "PrecedingInvoice",
        "PrecedingDate",
    };
    // The field's value indexes this list, so the names must stay in the enum's order.
    return names[std::size_t(field)];
}

bool EInvoiceData::headerIsEmpty() const
{
    return std::all_of(m_fields.begin(), m_fields.end(),
                       [](const QString &value) { return value.isEmpty(); });
}

bool EInvoiceData::isEmpty() const
{
    return headerIsEmpty() && m_lines.empty();
}

const LineDetails &EInvoiceData::line(int item) const
{
    static const LineDetails empty;
    // An item below 1 or past the stored ones reads as an empty detail.
    return item >= 1 && std::size_t(item) <= m_lines.size() ? m_lines[std::size_t(item) - 1]
                                                            : empty;
}

void EInvoiceData::setLine(int item, const LineDetails &data)
{
    if (item < 1)
        return;
    if (std::size_t(item) > m_lines.size()) {
        // An empty detail past the end stores nothing. A non-empty one at item 5, with 2 stored,
        // fills items 3 and 4 with empty details.
        if (data.isEmpty())
            return;
        m_lines.resize(std::size_t(item));
    }
    m_lines[std::size_t(item) - 1] = data;
    // Keeps the list ending in a non-empty detail, so clearing the last item shrinks it and
    // isEmpty can test for an empty list.
    dropTrailingEmptyLines();
}

void EInvoiceData::dropTrailingEmptyLines()
{
    while (!m_lines.empty() && m_lines.back().isEmpty())
        m_lines.pop_back();
}

} // namespace tv
