#pragma once

#include <span>

namespace tv::iso {

// A country by one of its names or codes (UTF-8), with its ISO 3166-1 alpha-2 code.
struct CountryName
{
    const char *name;
    const char *code;
};

// Generated at build time from Debian's iso-codes (iso_tables.py): the alpha-2 and alpha-3
// codes and the English and German names, short, common and official.
const std::span<const CountryName> countryNames();
// The ISO 4217 currency codes.
const std::span<const char *const> currencyCodes();

} // namespace tv::iso
