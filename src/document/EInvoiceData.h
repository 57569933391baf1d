#pragma once

#include <QString>

#include <array>
#include <vector>

namespace tv {

inline constexpr int LineItemCount = 5;

// What a line item holds beyond its text and amount, each stored as typed and written only
// when set, in this order.
struct LineDetails
{
    QString quantity;    // a number with a point: "14", "2.5"
    QString unit;        // a UN/ECE Recommendation 20 code: "HUR", "C62", ...
    QString vatRate;     // the item's VAT rate in percent with a point: "19", "5.5"
    QString vatFor;      // instead of a rate: the line holds the VAT amount of this rate
    QString unitPrice;   // the net price of one unit, an amount text
    QString description; // a longer text under the item's; line breaks CR LF

    bool isEmpty() const
    {
        return quantity.isEmpty() && unit.isEmpty() && vatRate.isEmpty() && vatFor.isEmpty() &&
               unitPrice.isEmpty() && description.isEmpty();
    }
    bool operator==(const LineDetails &other) const = default;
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
    PrecedingDate, // the date of the preceding invoice
};
inline constexpr int EInvoiceFieldCount = 13;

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

    // Line items from 1, as many as the invoice has; a line beyond the stored ones is empty.
    const LineDetails &line(int item) const;
    void setLine(int item, const LineDetails &data);
    // The lines up to the last that holds anything.
    int lineCount() const { return int(m_lines.size()); }

    // No field of the whole invoice is set (the lines are not looked at).
    bool headerIsEmpty() const;
    bool isEmpty() const;

    bool operator==(const EInvoiceData &other) const = default;

private:
    std::array<QString, EInvoiceFieldCount> m_fields;
    void dropTrailingEmptyLines();

    // Never ends with an empty line, so that equal data compare equal.
    std::vector<LineDetails> m_lines;
};

} // namespace tv
