/*
 * Turns a payment code's text into a QR symbol with libqrencode and draws it as an SVG path, which
 * epcQrDataUri then wraps as a base64 data URI. An empty result from epcQrSvg passes straight
 * through epcQrDataUri, so empty always means no code. The encoded symbol is owned by a unique_ptr
 * with QrCodeFree, so it is freed on every return.
 */
#include "paymentcode/EpcQrCode.h"

#include <qrencode.h>

#include <memory>

namespace tv {
namespace {

// Every coordinate is shifted by this, and the side adds it twice: a symbol 33 modules wide gives
// a viewBox of 41.
constexpr int QuietZone = 4;

struct QrCodeFree
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QByteArray epcQrSvg(const QString &payload)
{
    const QByteArray bytes = payload.toUtf8();
    if (bytes.isEmpty())
        return QByteArray();
    // One 8-bit segment of the bytes as they are; the string encoder would split off digit
    // and capital runs into other modes.
    const std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.data()), 0, QR_ECLEVEL_M));
    // Null when encoding fails, for instance when the bytes exceed the capacity at level M.
    if (!code)
        return QByteArray();

    const int width = code->width;
    const QByteArray side = QByteArray::number(width + 2 * QuietZone);
    QByteArray path;
    // One rectangle per horizontal run of dark modules keeps the path short.
    for (int y = 0; y < width; ++y) {
        // The modules are width × width bytes, row after row.
        const unsigned char *row = code->data + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width;) {
            // Bit 0 of a module byte is its darkness; libqrencode's other bits are ignored.
            if (!(row[x] & 1)) {
                ++x;
                continue;
            }
            // The run extends to the first light module or to the end of the row.
            int end = x;
            while (end < width && (row[end] & 1))
                ++end;
            const QByteArray run = QByteArray::number(end - x);
            // Dark modules at x 3 to 5 of row 0 give "M7 4h3v1h-3z", a 3×1 rectangle shifted by
            // the quiet zone.
            path += 'M' + QByteArray::number(x + QuietZone) + ' ' +
                    QByteArray::number(y + QuietZone) + 'h' + run + "v1h-" + run + 'z';
            x = end;
        }
    }

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
           side + ' ' + side + "\" shape-rendering=\"crispEdges\">" + "<rect width=\"" + side +
           "\" height=\"" + side + "\" fill=\"#ffffff\"/>" + "<path fill=\"#000000\" d=\"" + path +
           "\"/></svg>\n";
}

QString epcQrDataUri(const QString &payload)
{
    const QByteArray svg = epcQrSvg(payload);
    if (svg.isEmpty())
        return QString();
    // Base64 is plain ASCII, so Latin-1 decoding keeps it as it is.
    return QStringLiteral("data:image/svg+xml;base64,") + QString::fromLatin1(svg.toBase64());
}

} // namespace tv
