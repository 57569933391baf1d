/*
 * Checks an address in two steps: first the position of its only '@', then each character against
 * the refused set.
 */
#include "document/EmailAddress.h"

namespace tv {

bool isPlainEmailAddress(const QString &address)
{
    const qsizetype at = address.indexOf(u'@');
    if (at <= 0 || at == address.size() - 1 || address.indexOf(u'@', at + 1) >= 0)
        return false;
    for (const QChar c : address) {
        if (c == u':' || c == u'?' || c == u'&' || c.isSpace() ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace tv
