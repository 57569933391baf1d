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

// The longest start of text whose UTF-8 form has at most maxBytes bytes, again in whole
// characters. A lone surrogate counts as the three bytes of a replacement character, more
// than Qt writes for it, so the real form never exceeds the limit.
inline QStringView leadingUtf8Bytes(QStringView text, qsizetype maxBytes)
{
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < text.size()) {
        const char16_t c = text[end].unicode();
        const bool pair = QChar::isHighSurrogate(c) && end + 1 < text.size() &&
                          QChar::isLowSurrogate(text[end + 1].unicode());
        const int size = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += pair ? 2 : 1;
    }
    return text.first(end);
}

} // namespace tv
