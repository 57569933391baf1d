/*
 * Tests epcQrSvg and epcQrDataUri, which turn a payment text into a QR symbol, first as SVG and
 * then as a base64 data URI. outlineOf reads the SVG's root attributes and the order of its
 * elements, so symbolSize and svgForm can check the viewBox and the markup. For decodes, drawn
 * paints the symbol at 8 pixels per module. isDark and quietZoneStains then check the finder
 * corners and the quiet zone before the external zbarimg tool reads the PNG. svgOfUri undoes the
 * data URI so the two entry points can be compared byte for byte.
 */
#include "paymentcode/EpcQrCode.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace tv;

namespace {

// Each module becomes an 8-pixel square, so isDark samples at offset 4, the square's centre, and
// quietZoneStains treats the outer 32 pixels as the quiet zone.
constexpr int PixelsPerModule = 8;
const QString uriPrefix = QStringLiteral("data:image/svg+xml;base64,");

// The SVG's viewBox and element names, in document order.
struct SvgOutline
{
    QString viewBox;
    QStringList elements;
    QStringList sizeAttributes; // width or height on the root element
    // Taken from the reader's error state once reading stops, so a document that breaks off
    // partway leaves this false.
    bool wellFormed = false;
};

SvgOutline outlineOf(const QByteArray &svg)
{
    SvgOutline outline;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        outline.elements << reader.name().toString();
        // Only the first start element, the root, has its viewBox and size attributes recorded;
        // every later element is just listed by name.
        if (outline.elements.size() > 1)
            continue;
        outline.viewBox = reader.attributes().value(QStringLiteral("viewBox")).toString();
        for (const char *size : {"width", "height"}) {
            if (reader.attributes().hasAttribute(QLatin1String(size)))
                outline.sizeAttributes << QLatin1String(size);
        }
        // A root outside the SVG namespace adds a marker entry to elements, so svgForm's
        // comparison of the element list fails on it.
        if (reader.namespaceUri() != QStringLiteral("http://www.w3.org/2000/svg"))
            outline.elements << QStringLiteral("(no SVG namespace)");
    }
    outline.wellFormed = !reader.hasError();
    return outline;
}

// Draws the SVG at 8 pixels per module on white, as a printer would put it on paper.
QImage drawn(const QByteArray &svg, int modules)
{
    // The image side is modules times 8, e.g. 45 modules give 360 pixels; the white fill stands
    // for paper wherever the SVG paints nothing.
    QImage image(modules * PixelsPerModule, modules * PixelsPerModule, QImage::Format_RGB32);
    image.fill(Qt::white);
    QSvgRenderer renderer(svg);
    // An SVG that does not parse yields a null image, which decodes reports as not rendering.
    if (!renderer.isValid())
        return QImage();
    QPainter painter(&image);
    // Rendering into the whole image rect scales the viewBox onto it, so one viewBox unit becomes
    // one 8-pixel square.
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

// Module coordinates count from the image's corner, quiet zone included; the centre pixel is
// sampled and called dark below gray 128, so antialiased edges play no part.
bool isDark(const QImage &image, int moduleX, int moduleY)
{
    const int half = PixelsPerModule / 2;
    return qGray(image.pixel(moduleX * PixelsPerModule + half, moduleY * PixelsPerModule + half)) <
           128;
}

// Pixels of the quiet zone that are not pure white.
int quietZoneStains(const QImage &image, int modules)
{
    const int zone = 4 * PixelsPerModule;
    // With 45 modules, zone is 32 and inner is 328, so any pixel with x or y below 32, or at 328
    // and beyond, is checked; even a grey antialiased pixel there counts as a stain.
    const int inner = (modules - 4) * PixelsPerModule;
    int stains = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inZone = x < zone || y < zone || x >= inner || y >= inner;
            if (inZone && image.pixel(x, y) != qRgb(255, 255, 255))
                ++stains;
        }
    }
    return stains;
}

QByteArray svgOfUri(const QString &uri)
{
    if (!uri.startsWith(uriPrefix))
        return QByteArray();
    // A missing prefix or bad base64 both give an empty array, so the comparison with the SVG
    // fails instead of matching partial bytes.
    return QByteArray::fromBase64(uri.mid(uriPrefix.size()).toLatin1(),
                                  QByteArray::AbortOnBase64DecodingErrors);
}

} // namespace

class TestEpcQrCode : public QObject
{
    Q_OBJECT

private slots:
    void symbolSize_data();
    void symbolSize();

    void noSymbol_data();
    void noSymbol();

    void svgForm();

    void decodes_data();
    void decodes();
};

void TestEpcQrCode::symbolSize_data()
{
    // Byte capacities at level M: version 1 holds 14, 2 holds 26, 3 holds 42, 6 holds 106,
    // 40 holds 2331; a version v has 17 + 4v modules a side, plus 8 for the quiet zone.
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("viewBox");

    // Rows sit in pairs on either side of a capacity, e.g. 26 bytes fit version 2 while 27 need
    // version 3, whose 29 modules plus 8 give "0 0 37 37".
    QTest::newRow("14 bytes: version 1")
        << QStringLiteral("abcdefghijklmn") << QStringLiteral("0 0 29 29");
    QTest::newRow("15 bytes: version 2, not 1 as level L would")
        << QStringLiteral("abcdefghijklmno") << QStringLiteral("0 0 33 33");
    QTest::newRow("20 capitals stay bytes: version 2, not 1 as in capital mode")
        << QStringLiteral("ABCDEFGHIJKLMNOPQRST") << QStringLiteral("0 0 33 33");
    // Each of these characters is two bytes in UTF-8, so seven make 14 and sit exactly at version
    // 1's limit; bytes, not characters, choose the version.
    QTest::newRow("7 umlauts are 14 bytes: version 1")
        << QStringLiteral("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF")
        << QStringLiteral("0 0 29 29");
    QTest::newRow("7 umlauts and a letter are 15 bytes: version 2")
        << QStringLiteral("\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DFx")
        << QStringLiteral("0 0 33 33");
    QTest::newRow("26 bytes: version 2")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz") << QStringLiteral("0 0 33 33");
    QTest::newRow("27 bytes: version 3")
        << QStringLiteral("abcdefghijklmnopqrstuvwxyz.") << QStringLiteral("0 0 37 37");
    QTest::newRow("106 bytes: version 6") << QString(106, u'a') << QStringLiteral("0 0 49 49");
    QTest::newRow("107 bytes: version 7") << QString(107, u'a') << QStringLiteral("0 0 53 53");
    QTest::newRow("2331 bytes: version 40") << QString(2331, u'a') << QStringLiteral("0 0 185 185");
}

void TestEpcQrCode::symbolSize()
{
    QFETCH(QString, payload);
    QFETCH(QString, viewBox);

    const SvgOutline outline = outlineOf(epcQrSvg(payload));
    QVERIFY(outline.wellFormed);
    QCOMPARE(outline.viewBox, viewBox);
}

void TestEpcQrCode::noSymbol_data()
{
    QTest::addColumn<QString>("payload");

    QTest::newRow("empty") << QString();
    // 2332 is one past version 40's 2331, the largest symbol; 1166 two-byte characters reach the
    // same byte count.
    QTest::newRow("2332 bytes, past version 40") << QString(2332, u'a');
    QTest::newRow("1166 umlauts, 2332 bytes") << QString(1166, u'\u00FC');
}

void TestEpcQrCode::noSymbol()
{
    QFETCH(QString, payload);

    // Both functions must return empty values, not a partial or fallback symbol.
    QCOMPARE(epcQrSvg(payload), QByteArray());
    QCOMPARE(epcQrDataUri(payload), QString());
}

void TestEpcQrCode::svgForm()
{
    const QString payload = QStringLiteral("BCD\n002\n1\nSCT\n\nHofer Software GmbH\n"
                                           "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");
    const QByteArray svg = epcQrSvg(payload);

    QVERIFY(svg.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
    const SvgOutline outline = outlineOf(svg);
    QVERIFY(outline.wellFormed);
    // Exactly one background rect and one path may follow the root, with nothing nested or extra.
    QCOMPARE(outline.elements,
             (QStringList{QStringLiteral("svg"), QStringLiteral("rect"), QStringLiteral("path")}));
    // Without width or height on the root, the symbol scales to whatever box the page gives it.
    QCOMPARE(outline.sizeAttributes, QStringList());
    // 66 bytes: version 5, 37 modules and the quiet zone.
    QCOMPARE(outline.viewBox, QStringLiteral("0 0 45 45"));
    QVERIFY(svg.contains("<rect width=\"45\" height=\"45\" fill=\"#ffffff\"/>"));
    // The path starts at module 4,4, just inside the quiet zone, with a run of 7 dark modules: the
    // top edge of the top-left finder pattern.
    QVERIFY(svg.contains("<path fill=\"#000000\" d=\"M4 4h7v1h-7z"));
    // None of these markers may appear, so the SVG cannot refer to outside content, run script, or
    // carry a doctype or comment.
    for (const char *outside : {"href", "url(", "<image", "<script", "<style", "<!"})
        QVERIFY2(!svg.contains(outside), outside);

    const QString uri = epcQrDataUri(payload);
    QVERIFY2(uri.startsWith(uriPrefix), qPrintable(uri.left(40)));
    // The data URI must decode to exactly the bytes epcQrSvg returned.
    QCOMPARE(svgOfUri(uri), svg);
}

void TestEpcQrCode::decodes_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QByteArray>("expected");

    // expected holds the payload's UTF-8 bytes; for ASCII rows they spell the same text.
    QTest::newRow("full") << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                            "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17")
                          << QByteArray("BCD\n002\n1\nSCT\nBKAUATWW\nHofer Software GmbH\n"
                                        "AT611904300234573201\nEUR1254.50\n\n\nInvoice 17");
    QTest::newRow("no BIC, no remittance")
        << QStringLiteral("BCD\n002\n1\nSCT\n\nHofer Software GmbH\n"
                          "AT611904300234573201\nEUR0.01")
        << QByteArray("BCD\n002\n1\nSCT\n\nHofer Software GmbH\nAT611904300234573201\nEUR0.01");
    QTest::newRow("umlauts as UTF-8")
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWW\nM\u00FCller & S\u00F6hne\n"
                          "AT611904300234573201\nEUR12.50\n\n\nGutschrift 2024/\u00C4-3")
        << QByteArray("BCD\n002\n1\nSCT\nBKAUATWW\nM\xC3\xBCller & S\xC3\xB6hne\n"
                      "AT611904300234573201\nEUR12.50\n\n\nGutschrift 2024/\xC3\x84-3");
    QTest::newRow("longest name and remittance")
        << QStringLiteral("BCD\n002\n1\nSCT\nBKAUATWWXXX\n"
                          "A234567890B234567890C234567890D234567890E234567890F234567890G234567890\n"
                          "XY41123456789012345678901234567890\nEUR999999999.99\n\n\n"
                          "Rechnung N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N234567890N234567890"
                          "N234567890N234567890N234567890N")
        << QByteArray("BCD\n002\n1\nSCT\nBKAUATWWXXX\n"
                      "A234567890B234567890C234567890D234567890E234567890F234567890G234567890\n"
                      "XY41123456789012345678901234567890\nEUR999999999.99\n\n\n"
                      "Rechnung N234567890N234567890N234567890N234567890N234567890"
                      "N234567890N234567890N234567890N234567890N234567890"
                      "N234567890N234567890N234567890N");
}

void TestEpcQrCode::decodes()
{
    QFETCH(QString, payload);
    QFETCH(QByteArray, expected);

    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    // The test fails rather than skips, so a machine without zbarimg cannot pass silently.
    if (zbarimg.isEmpty())
        QFAIL("zbarimg not found: the symbol cannot be decoded; install zbar-tools "
              "(scripts/install-deps.sh)");

    const QByteArray svg = svgOfUri(epcQrDataUri(payload));
    const SvgOutline outline = outlineOf(svg);
    // A viewBox "0 0 N N" splits into four parts with the side at index 2; more than 8 means there
    // are modules beyond the 8 quiet-zone ones.
    const QStringList box = outline.viewBox.split(u' ');
    QCOMPARE(box.size(), 4);
    const int modules = box.at(2).toInt();
    QVERIFY(modules > 8);

    const QImage image = drawn(svg, modules);
    QVERIFY2(!image.isNull(), "the SVG does not render");
    QCOMPARE(quietZoneStains(image, modules), 0);
    // The finder patterns' outer rings start right after the quiet zone; the light ring
    // inside and the light separator beside them.
    QVERIFY(isDark(image, 4, 4));
    // modules - 5 is the last module before the 4-module quiet zone on the far side, the outer
    // corner of the top-right and bottom-left finders.
    QVERIFY(isDark(image, modules - 5, 4));
    QVERIFY(isDark(image, 4, modules - 5));
    QVERIFY(!isDark(image, 5, 5));
    // The finder spans modules 4 to 10, so column 11 is the separator.
    QVERIFY(!isDark(image, 11, 4));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("symbol.png"));
    QVERIFY(image.save(png, "PNG"));

    QProcess zbar;
    // The data as bytes, without zbar's guess at their character set.
    zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"),
                         QStringLiteral("--nodbus"), png});
    QVERIFY2(zbar.waitForStarted(), qPrintable(zbar.errorString()));
    // Waits up to 60 seconds; a nonzero exit, such as when no symbol is found, fails with zbar's
    // stderr as the message.
    QVERIFY(zbar.waitForFinished(60000));
    QVERIFY2(zbar.exitStatus() == QProcess::NormalExit && zbar.exitCode() == 0,
             zbar.readAllStandardError().constData());

    // The raw output is compared byte for byte with expected.
    QCOMPARE(zbar.readAllStandardOutput(), expected);
}

QTEST_MAIN(TestEpcQrCode)
#include "tst_epcqrcode.moc"
