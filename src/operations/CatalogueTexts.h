#pragma once

#include <QString>

namespace tv {

// The first entry of the signature list: the invoice names no signature file.
inline QString noSignatureText()
{
    return QStringLiteral("<no signature>");
}

// The one entry of the style-sheet list when the style folder holds no style sheet.
inline QString noStyleSheetText()
{
    return QStringLiteral("<no style sheet>");
}

} // namespace tv
