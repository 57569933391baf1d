/*
 * Turns the text of the invoice date field into a date. The locale's own short format is tried
 * first, then fixed numeric and English patterns in order. The first pattern that matches decides
 * the result. A matched two-digit year gives a suggestion instead of a date.
 */
#include "document/InvoiceDate.h"

#include "document/DateFormat.h"

#include <QRegularExpression>

#include <array>

namespace tv {
namespace {

// Gives the month number for a three-letter English abbreviation in any case, so "Dec" and "DEC"
// both give 12. Anything else gives 0, and a QDate built with month 0 is invalid.
int englishMonth(const QString &name)
{
    static constexpr std::array<const char16_t *, 12> months{u"jan", u"feb", u"mar", u"apr",
                                                             u"may", u"jun", u"jul", u"aug",
                                                             u"sep", u"oct", u"nov", u"dec"};
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (name.compare(QStringView(months[i]), Qt::CaseInsensitive) == 0)
            return int(i) + 1;
    }
    return 0;
}

struct Pattern
{
    const char *expression;
    int day;   // capture numbers
    int month; // 0 for an English month name in the day's capture + 1
    int year;
    bool englishOnly;
};

} // namespace

DateReading readInvoiceDate(const QString &text, const QLocale &locale)
{
    DateReading reading;
    const QString given = text.trimmed();
    if (given.isEmpty())
        return reading;

    // A text the locale reads wins over every fixed pattern below.
    const QDate localeDate = locale.toDate(given, shortDateFormat(locale));
    if (localeDate.isValid()) {
        reading.status = DateReading::Ok;
        reading.date = localeDate;
        return reading;
    }

    static const std::array<Pattern, 4> patterns{{
        {R"(^(\d{1,2})\.(\d{1,2})\.(\d+)$)", 1, 2, 3, false},
        {R"(^(\d+)-(\d{1,2})-(\d{1,2})$)", 3, 2, 1, false},
        {R"(^(\d{1,2})/(\d{1,2})/(\d+)$)", 2, 1, 3, true},
        {R"(^(\d{1,2}) ([A-Za-z]{3}) (\d+)$)", 1, 0, 3, true},
    }};
    const bool english = locale.language() == QLocale::English;
    // Set before the loop, so every later return without a valid date reports NotADate.
    reading.status = DateReading::NotADate;
    for (const Pattern &pattern : patterns) {
        // The slash and month-name patterns are skipped outside English locales, so "12/14/2026"
        // is NotADate there.
        if (pattern.englishOnly && !english)
            continue;
        const QRegularExpression expression(QString::fromLatin1(pattern.expression));
        const QRegularExpressionMatch match = expression.match(given);
        if (!match.hasMatch())
            continue;
        const QString year = match.captured(pattern.year);
        // For example, "26-12-14" matches the ISO pattern with year "26", and the year's two
        // characters are replaced where they start, giving "2026-12-14".
        if (year.size() == 2) {
            reading.status = DateReading::TwoDigitYear;
            reading.suggestion = given;
            reading.suggestion.replace(match.capturedStart(pattern.year), 2,
                                       QStringLiteral("20") + year);
            return reading;
        }
        // Years of one, three, or five or more digits end the reading as NotADate.
        if (year.size() != 4)
            return reading;
        // Only the month-name pattern has month 0; its name is in capture 2.
        const int month = pattern.month != 0 ? match.captured(pattern.month).toInt()
                                             : englishMonth(match.captured(2));
        const QDate date(year.toInt(), month, match.captured(pattern.day).toInt());
        // A match with an impossible day, such as 31.02.2026, stays NotADate, and no later pattern
        // is tried.
        if (date.isValid()) {
            reading.status = DateReading::Ok;
            reading.date = date;
        }
        return reading;
    }
    return reading;
}

} // namespace tv
