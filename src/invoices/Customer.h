#pragma once

#include "document/InvoiceFields.h"

#include <QString>
#include <QStringList>

namespace tv {

// What an invoice says of its customer, as far as a later invoice to them takes it over.
enum class CustomerField
{
    Salutation,
    Name,   // lines
    Street, // lines
    ZIP,
    City,
    State,
    Country,
    VatId,
    BuyerEmail,     // the e-invoice page's
    BuyerReference, // the e-invoice page's
};
inline constexpr int CustomerFieldCount = 10;

// The customer of one invoice. Kept as one text, so that each invoice's summary holds one
// small allocation for it, shared by its copies.
class Customer
{
public:
    Customer() = default;
    explicit Customer(const InvoiceFields &fields);

    QString text(CustomerField field) const;
    // The name and street lines.
    QStringList lines(CustomerField field) const;

    // Writes the customer into fields: every field of the Customer page and the e-invoice
    // page's buyer e-mail and buyer reference, also those this customer leaves empty.
    void fillFields(InvoiceFields &fields) const;

    // No name line: nobody to offer.
    bool hasName() const;
    // What tells customers apart: the name lines, the street lines and the ZIP code.
    QString identity() const;
    // One line for a list to offer: name lines, street lines and ZIP code with city.
    QString label() const;
    // The name lines as one text, to match what is typed against.
    QString nameText() const;

    bool operator==(const Customer &other) const = default;

private:
    // The fields in the order of CustomerField, separated by U+001F, the lines of one by
    // U+001E: control characters an invoice file cannot hold.
    QString m_packed;
};

} // namespace tv
