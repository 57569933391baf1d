/*
 * Builds the shared window font, sized in pixels rather than points, with a sans serif style hint.
 */
#include "ui/WindowFont.h"

namespace tv {

QFont windowFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

} // namespace tv
