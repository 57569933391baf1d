#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace tv {

// How a received e-invoice's page writes its labels, dates and numbers: the program's locale
// as the view sheets take it.
struct ViewLocale
{
    QString language = QStringLiteral("en");   // "de" for German, else "en"
    QString dateOrder = QStringLiteral("ymd"); // "dmy", "mdy" or "ymd"
    QChar dateSeparator = u'-';
    QChar decimalSeparator = u'.';
    QChar groupSeparator = u',';

    // The order and separator come from the locale's short date format, the separators from
    // its numbers; a format without a separator between its fields gets ".".
    static ViewLocale of(const QLocale &locale);

    bool operator==(const ViewLocale &) const = default;
};

} // namespace tv
