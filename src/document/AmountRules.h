#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tv {

// Every rule takes the locale decimal separator so that tests can cover point and comma.
// Callers pass localeDecimalSeparator(), read at the moment of use.
QChar localeDecimalSeparator();

// Backspace, "+", "-", digits and the separator; codes above 255 are never members.
bool isAmountKey(QChar key, QChar separator);
// The value editors' filter: a member of the key set, and no second separator.
bool acceptAmountKey(QChar key, const QString &currentText, QChar separator);

// The amount text as an extended-precision number; 0 on any failure.
long double SafeStrToFloat(const QString &text, QChar separator);
// The total format: 18 significant digits, then min(10, E + 2), fixed or exponent form.
QString formatTotal(long double sum, QChar separator);
// The five values summed in order and formatted; "Error" on overflow.
QString computeTotal(const QStringList &values, QChar separator);
// Normalises an amount text read from a file.
QString CorrectFloatString(const QString &inString, QChar separator);

} // namespace tv
