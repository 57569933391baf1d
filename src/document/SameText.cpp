#include "document/SameText.h"

#include <QCollator>
#include <QLocale>

#include <optional>

namespace tv {

bool sameText(const QString &a, const QString &b)
{
    // One collator per thread, made again only when the default locale changes: loading and
    // a list match compare many names.
    thread_local std::optional<QCollator> collator;
    const QLocale locale;
    if (!collator || collator->locale() != locale) {
        collator.emplace(locale);
        collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    return collator->compare(a, b) == 0;
}

} // namespace tv
