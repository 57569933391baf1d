#include "document/Iban.h"

#include "base/Ascii.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tv {
namespace {

struct IbanCountry
{
    std::string_view code;
    int length;
};

// The countries of the SWIFT IBAN registry (the register ISO 13616 keeps) and the length of
// their IBANs, sorted by code. Territories that use another country's code (Guadeloupe's FR,
// Jersey's GB, Åland's FI) are not listed of their own.
constexpr std::array<IbanCountry, 89> ibanCountries{{
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HN", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26},
    {"IT", 27}, {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20},
    {"LU", 20}, {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20},
    {"MR", 27}, {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
    {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24},
    {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25},
    {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
    {"YE", 30},
}};

static_assert(std::is_sorted(ibanCountries.begin(), ibanCountries.end(),
                             [](const IbanCountry &a, const IbanCountry &b) {
                                 return a.code < b.code;
                             }));

// The length of the country's IBANs; 0 for a code the registry does not have.
int ibanLength(QChar first, QChar second)
{
    if (!isAsciiUpper(first) || !isAsciiUpper(second))
        return 0;
    const char code[2] = {char(first.unicode()), char(second.unicode())};
    const std::string_view key(code, 2);
    const auto found = std::lower_bound(
        ibanCountries.begin(), ibanCountries.end(), key,
        [](const IbanCountry &country, std::string_view wanted) { return country.code < wanted; });
    return found != ibanCountries.end() && found->code == key ? found->length : 0;
}

} // namespace

QString normalIban(const QString &text)
{
    QString iban;
    iban.reserve(text.size());
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        iban += c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
    }
    return iban;
}

bool isValidIban(const QString &text)
{
    const QString iban = normalIban(text);
    if (iban.size() < 4 || iban.size() != ibanLength(iban.at(0), iban.at(1)) ||
        !isAsciiDigit(iban.at(2)) || !isAsciiDigit(iban.at(3)))
        return false;
    // The country and check digits move to the end; letters count as 10 to 35.
    const QString moved = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        if (isAsciiDigit(c))
            remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
        else if (isAsciiUpper(c))
            remainder = (remainder * 100 + (c.unicode() - u'A' + 10)) % 97;
        else
            return false;
    }
    return remainder == 1;
}

} // namespace tv
