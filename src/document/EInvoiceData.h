#pragma once

#include <QString>

#include <array>

namespace tv {

inline constexpr int LineItemCount = 5;

// What one line item adds for an e-invoice, each stored as typed and written only when set.
struct LineEInvoiceData
{
    QString quantity; // a number with a point: "14", "2.5"
    QString unit;     // a UN/ECE Recommendation 20 code: "HUR", "C62", ...
    QString vatRate;  // the item's VAT rate in percent with a point: "19", "5.5"
    QString vatFor;   // instead of a rate: the line holds the VAT amount of this rate

    bool isEmpty() const
    {
        return quantity.isEmpty() && unit.isEmpty() && vatRate.isEmpty() && vatFor.isEmpty();
    }
    bool operator==(const LineEInvoiceData &other) const = default;
};

// The invoice's own e-invoice data, the children of <EInvoice> in the order they are written.
enum class EInvoiceField
{
    Type,         // 380 invoice, 381 credit note, 384 corrected invoice, 326 partial invoice
    VatTreatment, // S, E, AE, K, G, O
    ExemptionReason,
    DueDate, // dates as yyyy-MM-dd
    DeliveryDate,
    PeriodStart,
    PeriodEnd,
    BuyerReference, // for public buyers the Leitweg-ID
    OrderReference,
    BuyerEmail,
    SellerTaxNumber,
    PrecedingInvoice,
};
inline constexpr int EInvoiceFieldCount = 12;

// The element name of an e-invoice field, e.g. "DueDate".
const char *eInvoiceElement(EInvoiceField field);

// The e-invoice data of one invoice: per line item and for the whole invoice. Empty unless
// the user set something, so that an invoice without it is stored exactly as before.
class EInvoiceData
{
public:
    QString text(EInvoiceField field) const { return m_fields[std::size_t(field)]; }
    void setText(EInvoiceField field, const QString &value)
    {
        m_fields[std::size_t(field)] = value;
    }

    // Line items 1 to 5.
    const LineEInvoiceData &line(int item) const { return m_lines[std::size_t(item - 1)]; }
    void setLine(int item, const LineEInvoiceData &data) { m_lines[std::size_t(item - 1)] = data; }

    // No field of the whole invoice is set (the lines are not looked at).
    bool headerIsEmpty() const;
    bool isEmpty() const;

    bool operator==(const EInvoiceData &other) const = default;

private:
    std::array<QString, EInvoiceFieldCount> m_fields;
    std::array<LineEInvoiceData, LineItemCount> m_lines;
};

} // namespace tv
