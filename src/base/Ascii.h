#pragma once

#include <QChar>

namespace tv {

// ASCII's digits and capital letters alone: QChar::isDigit() takes the fullwidth and the
// Arabic-Indic digits too, which no amount, number or bank code of an invoice may hold.
inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

inline bool isAsciiUpper(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

} // namespace tv
