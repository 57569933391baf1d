#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// The QR symbol of a payment code's text: error correction level M, the text's UTF-8 bytes
// in 8-bit mode. An SVG document of one path of black modules on a white square with a quiet
// zone of 4 modules, its viewBox in modules and no size of its own, so that the style sheet
// sizes it; it refers to nothing outside itself. Empty when the text is empty or too long.
QByteArray epcQrSvg(const QString &payload);

// The same SVG as "data:image/svg+xml;base64,...", for the style sheet; empty on failure.
QString epcQrDataUri(const QString &payload);

} // namespace tv
