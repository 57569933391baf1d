/*
 * Keeps the e-invoice's fixed code lists as constant tables that last for the whole program, hands
 * them out as spans, and turns codes into entries and entries into the text that the page and
 * messages show.
 */
#include "einvoice/EInvoiceCodes.h"

#include <array>

namespace tv {
namespace {

constexpr std::array<EInvoiceCode, 4> types{{
    {"380", "Invoice"},
    {"381", "Credit note"},
    {"384", "Corrected invoice"},
    {"326", "Partial invoice"},
}};

// Entries without a third value keep the struct's default, an empty exemption code.
constexpr std::array<EInvoiceCode, 6> treatments{{
    {"S", "Standard rates"},
    {"E", "Exempt: small business"},
    {"AE", "Reverse charge", "VATEX-EU-AE"},
    {"K", "Intra-community supply", "VATEX-EU-IC"},
    {"G", "Export outside the EU", "VATEX-EU-G"},
    {"O", "Not subject to VAT", "VATEX-EU-O"},
}};

} // namespace

std::span<const EInvoiceCode> documentTypes()
{
    return types;
}

std::span<const EInvoiceCode> vatTreatments()
{
    return treatments;
}

const EInvoiceCode *findCode(std::span<const EInvoiceCode> codes, const QString &code)
{
    // Linear search for the first entry whose code matches exactly, case included; an empty list
    // gives nullptr.
    for (const EInvoiceCode &entry : codes) {
        if (code == QLatin1String(entry.code))
            return &entry;
    }
    return nullptr;
}

QString codeCaption(const EInvoiceCode &entry)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(entry.name), QLatin1String(entry.code));
}

QString codesInWords(std::span<const EInvoiceCode> codes)
{
    QString words;
    // A comma goes between entries and " and " before the last: three codes give "380, 381 and
    // 384", one gives just "380", and none gives an empty string.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i > 0)
            words += i + 1 == codes.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        words += QLatin1String(codes[i].code);
    }
    return words;
}

} // namespace tv
