#include "document/EInvoiceData.h"

#include <algorithm>

namespace tv {

const char *eInvoiceElement(EInvoiceField field)
{
    static constexpr std::array<const char *, EInvoiceFieldCount> names{
        "Type",           "VatTreatment", "ExemptionReason", "DueDate",
        "DeliveryDate",   "PeriodStart",  "PeriodEnd",       "BuyerReference",
        "OrderReference", "BuyerEmail",   "SellerTaxNumber", "PrecedingInvoice",
    };
    return names[std::size_t(field)];
}

bool EInvoiceData::headerIsEmpty() const
{
    return std::all_of(m_fields.begin(), m_fields.end(),
                       [](const QString &value) { return value.isEmpty(); });
}

bool EInvoiceData::isEmpty() const
{
    return headerIsEmpty() &&
           std::all_of(m_lines.begin(), m_lines.end(),
                       [](const LineEInvoiceData &line) { return line.isEmpty(); });
}

} // namespace tv
