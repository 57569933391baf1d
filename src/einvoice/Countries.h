#pragma once

#include <QString>

namespace tv {

// The ISO 3166-1 alpha-2 code of a country given by an English or German name or by its
// alpha-2 or alpha-3 code, capitals and surrounding blanks ignored; empty when it is none.
QString countryCode(const QString &text);

// The ISO 4217 code of a currency field: a code itself, or "€" and "Euro" (EUR), "$" (USD),
// "£" (GBP); empty when it is none.
QString currencyCode(const QString &text);

} // namespace tv
