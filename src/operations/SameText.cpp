/*
 * Tells whether two texts match under the current locale's collation, ignoring case.
 */
#include "SameText.h"

#include <QCollator>
#include <QLocale>

namespace tv {

bool sameText(const QString &a, const QString &b)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a, b) == 0;
}

} // namespace tv
