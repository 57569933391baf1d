/*
 * Converts the paid-on date between the text typed in the field, the ISO yyyy-MM-dd form stored in
 * the file and the locale's short date shown back. storedPaidOn stores the ISO form when
 * readInvoiceDate accepts the text. paidOnProblem rejects any stored text that is not ISO.
 */
#include "document/PaidOnField.h"

#include "document/DateFormat.h"
#include "document/InvoiceDate.h"

#include <QDate>

namespace tv {
namespace {

QDate isoDate(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString storedPaidOn(const QString &fieldText, const QLocale &locale)
{
    const QString typed = fieldText.trimmed();
    if (typed.isEmpty())
        return QString();
    const DateReading reading = readInvoiceDate(typed, locale);
    if (reading.status == DateReading::Ok)
        return reading.date.toString(QStringLiteral("yyyy-MM-dd"));
    // Text readInvoiceDate refuses is stored as typed, not dropped, so paidOnProblem can name it.
    return typed;
}

QString shownPaidOn(const QString &stored, const QLocale &locale)
{
    const QDate date = isoDate(stored);
    // Stored text that is not an ISO date is shown unchanged.
    if (!date.isValid())
        return stored;
    return locale.toString(date, shortDateFormat(locale));
}

std::optional<QString> paidOnProblem(const QString &stored, const QLocale &locale)
{
    // An empty value or a valid ISO date is never a problem.
    if (stored.isEmpty() || isoDate(stored).isValid())
        return std::nullopt;
    // The stored text is re-read to tell a two-digit year, which comes with a suggestion, from
    // text that is no date at all.
    const DateReading reading = readInvoiceDate(stored, locale);
    if (reading.status == DateReading::TwoDigitYear)
        return QStringLiteral("The paid date \"%1\" has a two-digit year: write %2. The invoice "
                              "was not saved.")
            .arg(stored, reading.suggestion);
    return QStringLiteral("The paid date \"%1\" is not a date (Invoice Details page). The "
                          "invoice was not saved.")
        .arg(stored);
}

} // namespace tv
