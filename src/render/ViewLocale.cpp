#include "render/ViewLocale.h"

namespace tv {

ViewLocale ViewLocale::of(const QLocale &locale)
{
    ViewLocale view;
    view.language =
        locale.language() == QLocale::German ? QStringLiteral("de") : QStringLiteral("en");
    // The order in which day, month and year first appear, and the first character between
    // fields that is neither a letter nor a blank ("yyyy. MM. dd." has ".").
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator;
    for (const QChar c : format) {
        const QChar field = c == u'd' ? u'd' : c == u'M' ? u'm' : c == u'y' ? u'y' : QChar();
        if (!field.isNull()) {
            if (!order.contains(field))
                order += field;
        } else if (separator.isNull() && !order.isEmpty() && !c.isLetter() && !c.isSpace() &&
                   c != u'\'') {
            separator = c;
        }
    }
    if (order == QLatin1String("dmy") || order == QLatin1String("mdy") ||
        order == QLatin1String("ymd"))
        view.dateOrder = order;
    view.dateSeparator = separator.isNull() ? u'.' : separator;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    if (decimal.size() == 1)
        view.decimalSeparator = decimal.at(0);
    if (group.size() == 1)
        view.groupSeparator = group.at(0);
    return view;
}

} // namespace tv
