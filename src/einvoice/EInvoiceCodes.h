#pragma once

#include <QString>

#include <span>

namespace tv {

// A code of one of the e-invoice's fixed lists, with the name the E-Invoice page offers it by.
struct EInvoiceCode
{
    const char *code;
    const char *name;
    // The VATEX code a VAT treatment gives as the reason for its invoice's VAT of 0; empty
    // where VAT is due or the user writes the reason.
    const char *exemptionCode = "";
};

// The document types (UNTDID 1001) an invoice can be. The first is the default: an invoice
// that stores none is of that type.
std::span<const EInvoiceCode> documentTypes();

// The VAT treatments, each the VAT category code (UNCL 5305) of every item of an invoice.
// The first is the default, as above.
std::span<const EInvoiceCode> vatTreatments();

// The entry of code in codes; none when the list does not have it.
const EInvoiceCode *findCode(std::span<const EInvoiceCode> codes, const QString &code);

// "Credit note (381)": how the page's lists show an entry.
QString codeCaption(const EInvoiceCode &entry);

// The codes as a sentence lists them: "380, 381, 384 and 326".
QString codesInWords(std::span<const EInvoiceCode> codes);

} // namespace tv
