/*
 * Reads, sums and prints the amount texts of the invoice lines under a decimal separator the
 * caller passes in. SafeStrToFloat checks a text, rebuilds it in C notation and hands it to
 * strtold_l under a fixed "C" locale. computeTotal adds the parsed values as long double, and
 * formatTotal prints the sum from its 18 rounded significant digits. The key filters shape what is
 * typed, and CorrectFloatString shapes what is read from a file, before either reaches the parser.
 */
#include "document/AmountRules.h"

#include "base/Ascii.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <utility>

namespace tv {
namespace {

// strtold honours LC_NUMERIC; amounts must not depend on the C library's locale.
locale_t cLocale()
{
    // Created once on first use and shared by every later call to strtold_l.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// The decimal digits of a finite magnitude: 18 significant digits (rounded to nearest) and
// the exponent E with magnitude = 0.d1d2d3... * 10^E.
struct Digits
{
    std::string digits;
    int exponent = 0;
};

Digits significantDigits(long double magnitude)
{
    char buffer[64];
    // %.17Le prints one digit before the point and 17 after it, 18 in all, rounded by the C
    // library.
    std::snprintf(buffer, sizeof buffer, "%.17Le", magnitude);
    // buffer: d.ddddddddddddddddde[+-]x...
    Digits result;
    const char *p = buffer;
    for (; *p != 'e' && *p != '\0'; ++p) {
        if (*p >= '0' && *p <= '9')
            result.digits.push_back(*p);
    }
    // The printed exponent is raised by one for the 0.d1d2... form. Example: 1234.5 prints as
    // "1.23450000000000000e+03", giving digits "123450000000000000" and exponent 4.
    if (*p == 'e')
        result.exponent = std::atoi(p + 1) + 1;
    return result;
}

} // namespace

QChar localeDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    // An empty decimal point falls back to '.', and only the first character of a longer one is
    // used.
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

bool isAmountKey(QChar key, QChar separator)
{
    const char16_t code = key.unicode();
    // Code 8 is backspace. The limit is checked before the separator, so a separator above 255 is
    // refused too.
    if (code > 255)
        return false;
    return code == 8 || code == u'+' || code == u'-' || isAsciiDigit(key) || key == separator;
}

bool acceptAmountKey(QChar key, const QString &currentText, QChar separator)
{
    if (!isAmountKey(key, separator))
        return false;
    // Only a second separator is refused here. Repeated signs pass this filter, and SafeStrToFloat
    // then reads such a text, like "--5", as 0.
    return !(key == separator && currentText.contains(separator));
}

long double SafeStrToFloat(const QString &text, QChar separator)
{
    // Checks the accepted form and builds the same number in C notation for strtold_l.
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Only the plain space counts as a blank, before and after the number; a tab makes the whole
    // text 0.
    while (i < size && text.at(i).unicode() == u' ')
        ++i;

    std::string number;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        number.push_back(text.at(i++).unicode() == u'-' ? '-' : '+');

    qsizetype mantissaDigits = 0;
    while (i < size && isAsciiDigit(text.at(i))) {
        number.push_back(char(text.at(i++).unicode()));
        ++mantissaDigits;
    }
    if (i < size && text.at(i) == separator) {
        ++i;
        number.push_back('.');
        while (i < size && isAsciiDigit(text.at(i))) {
            number.push_back(char(text.at(i++).unicode()));
            ++mantissaDigits;
        }
    }
    // No digit on either side of the separator, as in "", "+" or ".", gives 0.
    if (mantissaDigits == 0)
        return 0;
    if (number.back() == '.')
        number.push_back('0'); // "5." is a full mantissa here, whatever strtold thinks of it

    // The exponent needs at least one digit after its optional sign, so "1e" and "1e+" give 0
    // rather than 1.
    if (i < size && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        number.push_back('e');
        if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
            number.push_back(char(text.at(i++).unicode()));
        qsizetype exponentDigits = 0;
        while (i < size && isAsciiDigit(text.at(i))) {
            number.push_back(char(text.at(i++).unicode()));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return 0;
    }

    while (i < size && text.at(i).unicode() == u' ')
        ++i;
    // Anything left over, such as a second separator or a letter, makes the whole text 0.
    if (i != size)
        return 0;

    char *end = nullptr;
    const long double value = strtold_l(number.c_str(), &end, cLocale());
    // strtold_l must consume the whole rebuilt string. A value that overflows to infinity, such as
    // "1e99999", also gives 0.
    if (end != number.c_str() + number.size() || std::isinf(value) || std::isnan(value))
        return 0;
    return value;
}

QString formatTotal(long double sum, QChar separator)
{
    if (!std::isfinite(sum))
        return QStringLiteral("Error");

    const bool negative = std::signbit(sum);
    Digits d = significantDigits(std::fabs(sum));
    // A zero sum prints as "0" followed by the separator and "00".
    if (d.digits.find_first_not_of('0') == std::string::npos)
        return QStringLiteral("0") + separator + QStringLiteral("00");

    // Round to min(10, E + 2) significant digits, halves away from zero.
    const int keep = std::min(10, d.exponent + 2);
    std::string kept;
    // keep is negative below 0.001, so nothing is kept and the total prints as zero. Example:
    // 1234.567 has E = 4, keeps 6 digits and rounds them to "123457". 0.005 has E = -2 and keep =
    // 0: its first digit 5 rounds up to "1", and E becomes -1.
    if (keep >= 0) {
        kept = d.digits.substr(0, std::size_t(keep));
        const bool roundUp =
            std::size_t(keep) < d.digits.size() && d.digits[std::size_t(keep)] >= '5';
        if (roundUp) {
            int pos = int(kept.size()) - 1;
            // The carry turns trailing nines into zeros. If every kept digit was a nine, a leading
            // 1 is inserted and E grows by one, so "9999" becomes "10000".
            while (pos >= 0 && kept[std::size_t(pos)] == '9') {
                kept[std::size_t(pos)] = '0';
                --pos;
            }
            if (pos >= 0) {
                ++kept[std::size_t(pos)];
            } else {
                kept.insert(kept.begin(), '1');
                ++d.exponent;
            }
        }
    }
    // Reached when nothing was kept and nothing rounded up, so the value is under half of the last
    // printed place.
    if (kept.find_first_not_of('0') == std::string::npos)
        return QStringLiteral("0") + separator + QStringLiteral("00");

    const int exponent = d.exponent;
    QString text;
    if (negative)
        text += u'-';

    auto digitAt = [&kept](int index) -> QChar {
        return index >= 0 && std::size_t(index) < kept.size()
                   ? QLatin1Char(kept[std::size_t(index)])
                   : QChar(u'0');
    };

    // Up to ten whole digits print in fixed form with exactly two decimals, and digitAt pads
    // missing places with '0'. Example: kept "123457" with E = 4 gives "1234.57"; kept "50" with E
    // = 0 (0.5) gives "0.50".
    if (exponent <= 10) {
        if (exponent <= 0) {
            text += u'0';
        } else {
            for (int index = 0; index < exponent; ++index)
                text += digitAt(index);
        }
        text += separator;
        text += digitAt(exponent);
        text += digitAt(exponent + 1);
        return text;
    }

    // From eleven whole digits on, the exponent form shows the kept digits up to the last one that
    // is not zero. Example: kept "1234567891" with E = 11 gives "1.234567891E10", and kept
    // "1000000000" gives "1E11".
    const std::size_t last = kept.find_last_not_of('0');
    text += QLatin1Char(kept[0]);
    if (last > 0) {
        text += separator;
        text += QString::fromLatin1(kept.data() + 1, qsizetype(last));
    }
    const int shown = exponent - 1;
    text += u'E';
    if (shown < 0)
        text += u'-';
    text += QString::number(std::abs(shown)).rightJustified(2, u'0');
    return text;
}

QString computeTotal(const QStringList &values, QChar separator)
{
    // No values make a zero total.
    if (values.isEmpty())
        return formatTotal(0, separator);
    // A text that cannot be read adds 0, so only a sum that stops being finite gives "Error".
    long double sum = SafeStrToFloat(values.first(), separator);
    for (qsizetype i = 1; i < values.size(); ++i)
        sum += SafeStrToFloat(values.at(i), separator);
    if (!std::isfinite(sum))
        return QStringLiteral("Error");
    return formatTotal(sum, separator);
}

QString CorrectFloatString(const QString &inString, QChar separator)
{
    QString result = inString;
    qsizetype separators = 0;
    for (QChar &c : result) {
        const char16_t code = c.unicode();
        // Every character other than a sign or an ASCII digit, blanks and letters included,
        // becomes the separator. Example with '.': "1,234.5" becomes "1.234.5" and then "1234.5".
        if (!(code == u'+' || code == u'-' || isAsciiDigit(c)))
            c = separator;
        if (c == separator)
            ++separators;
    }
    // Only the last separator survives.
    if (separators < 2)
        return result;
    QString kept;
    kept.reserve(result.size() - separators + 1);
    for (QChar c : std::as_const(result)) {
        // Counts down the separators still to skip, so only the last one is copied.
        if (c == separator && separators > 1) {
            --separators;
            continue;
        }
        kept += c;
    }
    return kept;
}

} // namespace tv
