/*
 * Turns free-text country and currency fields into ISO codes by looking them up in tables that are
 * built once, on the first call, from the ISO lists. Country lookups ignore case and extra blanks.
 * Currency lookups ignore surrounding blanks and case, and map €, Euro, $ and £ before the table
 * is consulted.
 */
#include "einvoice/Countries.h"

#include "einvoice/IsoTables.h"

#include <QHash>
#include <QSet>

namespace tv {
namespace {

QString key(const QString &text)
{
    // Table keys and queries both pass through here, so "  new   ZEALAND" gives the same key as
    // "New Zealand".
    return text.simplified().toCaseFolded();
}

} // namespace

QString countryCode(const QString &text)
{
    static const QHash<QString, QString> codes = [] {
        QHash<QString, QString> table;
        for (const iso::CountryName &entry : iso::countryNames())
            table.insert(key(QString::fromUtf8(entry.name)), QString::fromLatin1(entry.code));
        return table;
    }();
    return codes.value(key(text));
}

QString currencyCode(const QString &text)
{
    static const QSet<QString> codes = [] {
        QSet<QString> set;
        for (const char *code : iso::currencyCodes())
            set.insert(QString::fromLatin1(code));
        return set;
    }();
    const QString given = text.trimmed();
    if (given == u"€" || given.compare(u"Euro", Qt::CaseInsensitive) == 0)
        return QStringLiteral("EUR");
    if (given == u"$")
        return QStringLiteral("USD");
    if (given == u"£")
        return QStringLiteral("GBP");
    const QString upper = given.toUpper();
    return codes.contains(upper) ? upper : QString();
}

} // namespace tv
