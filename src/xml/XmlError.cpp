/*
 * Shortens text from a file for quoting in an error message, adding an ellipsis only when
 * something was cut off.
 */
#include "xml/XmlError.h"

#include "base/TextCut.h"

namespace tv {

QString quotedInMessage(QStringView text)
{
    constexpr qsizetype QuotedCharacters = 100;
    const QStringView kept = leadingCharacters(text, QuotedCharacters);
    if (kept.size() == text.size())
        return text.toString();
    return kept.toString() + QChar(0x2026);
}

} // namespace tv
