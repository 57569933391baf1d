#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace tv {

// The invoice date field read as a date: the locale's short date with a four-digit year,
// dd.MM.yyyy and d.M.yyyy, yyyy-MM-dd, and in English locales MM/dd/yyyy and d MMM yyyy.
// A two-digit year is refused, not guessed; suggestion then holds the text with the year
// written out (14.12.26 gives 14.12.2026).
struct DateReading
{
    enum Status
    {
        Ok,
        Empty,
        TwoDigitYear,
        NotADate
    };
    Status status = Empty;
    QDate date;
    QString suggestion;
};

DateReading readInvoiceDate(const QString &text, const QLocale &locale);

} // namespace tv
