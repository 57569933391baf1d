#include "document/DateFormat.h"

namespace tv {

QString withFourDigitYear(const QString &format)
{
    QString result;
    result.reserve(format.size() + 2);
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += c;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('y')) {
            result += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format.at(i + run) == QLatin1Char('y'))
            ++run;
        // "yyy" and "y" are no formats of their own: a year in either is meant whole.
        result += run < 4 ? QStringLiteral("yyyy") : format.mid(i, run);
        i += run;
    }
    return result;
}

QString shortDateFormat(const QLocale &locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

} // namespace tv
