/*
 * Converts between amount texts and whole hundredths held in 64-bit integers. parseCents reads a
 * text digit by digit, and vatOf multiplies and rounds in 128 bits. One formatter prints cents and
 * rates, either with a point for the XML or with the locale's separators for sentences. Rates use
 * hundredths as well, so 19 % is 1900.
 */
#include "document/Cents.h"

#include "base/Ascii.h"

namespace tv {
namespace {

QChar firstOf(const QString &text, QChar fallback)
{
    return text.isEmpty() ? fallback : text.at(0);
}

QString grouped(const QString &digits, const QString &separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right,
        // so "4152" gives "4,152" and "152" gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits.at(i);
    }
    return out;
}

// Whole part and decimals of a non-negative value in hundredths, the decimals trimmed of
// trailing zeros when trim is set.
QString hundredths(qint64 value, QChar point, const QString &groupSeparator, bool trim)
{
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so the lowest qint64 has one as well.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString text = grouped(QString::number(magnitude / 100), groupSeparator);
    QString decimals = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QChar(u'0'));
    if (trim) {
        // Rates drop trailing zeros: 550 gives "5.5", and 1900 gives "19" with no point at all.
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
    }
    if (!decimals.isEmpty())
        text += point + decimals;
    return negative ? u'-' + text : text;
}

} // namespace

ParsedAmount parseCents(const QString &text, QChar separator)
{
    ParsedAmount result;
    if (text.trimmed().isEmpty())
        return result;
    result.status = ParsedAmount::NotAnAmount;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < size && isAsciiDigit(text.at(i))) {
        whole = whole * 10 + (text.at(i++).unicode() - u'0');
        // More than 13 whole digits is refused before whole can overflow; 13 digits times 100
        // stays far below the qint64 limit.
        if (++wholeDigits > 13)
            return result;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    bool lostDigits = false;
    if (i < size && text.at(i) == separator) {
        ++i;
        while (i < size && isAsciiDigit(text.at(i))) {
            const int digit = text.at(i++).unicode() - u'0';
            if (fractionDigits < 2)
                fraction = fraction * 10 + digit;
            else if (digit != 0)
                lostDigits = true;
            ++fractionDigits;
        }
    }
    while (i < size && text.at(i) == u' ')
        ++i;
    // A lone sign or separator has no digits and is refused, and so is anything after the trailing
    // blanks, an exponent included.
    if (i != size || wholeDigits + fractionDigits == 0)
        return result;
    if (lostDigits) {
        result.status = ParsedAmount::TooManyDecimals;
        return result;
    }
    // Scales to two decimals: "3.5" gives a fraction of 50 and 350 cents, and "3" gives 300.
    for (int d = fractionDigits; d < 2; ++d)
        fraction *= 10;
    result.status = ParsedAmount::Ok;
    result.cents = (whole * 100 + fraction) * (negative ? -1 : 1);
    return result;
}

qint64 parseRate(const QString &text)
{
    const ParsedAmount parsed = parseCents(text, u'.');
    // A rate takes only the point, with no sign and no blanks at all, and lies from 0 to 100.00 %.
    if (parsed.status != ParsedAmount::Ok || parsed.cents < 0 || parsed.cents > 10000 ||
        text.contains(u'+') || text.contains(u' '))
        return -1;
    return parsed.cents;
}

qint64 vatOf(qint64 cents, qint64 rate)
{
    const __int128 product = __int128(cents) * rate;
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 vat = magnitude / 10000;
    // The magnitude is rounded, so a negative half cent rounds away from zero like a positive one.
    // Example: 1050 cents at 1900 is 199.5 cents and becomes 200.
    if (magnitude % 10000 >= 5000)
        ++vat;
    return qint64(product < 0 ? -vat : vat);
}

QString centsText(qint64 cents)
{
    return hundredths(cents, u'.', QString(), false);
}

QString rateText(qint64 rate)
{
    return hundredths(rate, u'.', QString(), true);
}

QString localeCents(qint64 cents, const QLocale &locale)
{
    // Only amounts are grouped; rates are printed without group separators.
    return hundredths(cents, firstOf(locale.decimalPoint(), u'.'), locale.groupSeparator(), false);
}

QString localeRate(qint64 rate, const QLocale &locale)
{
    return hundredths(rate, firstOf(locale.decimalPoint(), u'.'), QString(), true);
}

} // namespace tv
