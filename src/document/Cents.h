#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace tv {

// Amounts of an e-invoice as exact cents, read from the amount texts by the program's amount
// rules and never through binary floating point.
struct ParsedAmount
{
    enum Status
    {
        Ok,
        Empty,
        NotAnAmount,
        TooManyDecimals
    };
    Status status = Empty;
    qint64 cents = 0;
};

// The form the total accepts (blanks, a sign, digits with the locale decimal separator), but
// without an exponent, with at most 13 digits before the separator and at most two decimals
// that are not zero.
ParsedAmount parseCents(const QString &text, QChar separator);

// A VAT rate in hundredths of a percent from its text with a point ("19", "5.5", at most two
// decimals, at most 100); -1 when it is none.
qint64 parseRate(const QString &text);

// The VAT of an amount at a rate, rounded to the cent, halves away from zero.
qint64 vatOf(qint64 cents, qint64 rate);

// For the XML: "4152.00", "-0.50"; rates "19", "5.5".
QString centsText(qint64 cents);
QString rateText(qint64 rate);

// For sentences, in the locale's digits: "4,152.00" (English), "4.152,00" (German); "19",
// "5.5" / "5,5".
QString localeCents(qint64 cents, const QLocale &locale);
QString localeRate(qint64 rate, const QLocale &locale);

} // namespace tv
