#pragma once

#include <QLocale>
#include <QString>

namespace tv {

// format with every year shorter than four digits ("y", "yy") widened to "yyyy"; text in
// single quotes is left alone. Qt's short date formats often print a two-digit year where
// an invoice needs all four.
QString withFourDigitYear(const QString &format);

// The short date format of locale, with a four-digit year.
QString shortDateFormat(const QLocale &locale);

} // namespace tv
