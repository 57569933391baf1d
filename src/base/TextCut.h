#pragma once

#include <QStringView>

namespace tv {

// The first count characters of text: a surrogate pair is one character and is never split,
// so the cut never ends in half a character. Looks at no more of the text than it keeps.
inline QStringView leadingCharacters(QStringView text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.first(end);
}

} // namespace tv
