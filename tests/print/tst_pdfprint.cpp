#include "print/PdfPrint.h"

#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

namespace {

// A PDF of A4 pages, each with a black bar and its number, drawn with QPdfWriter.
bool writePdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(200, 200 + page * 300, 1500, 400), Qt::black);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 40));
        painter.drawText(QPoint(300, 1200), QStringLiteral("Page %1").arg(page + 1));
    }
    return painter.end();
}

// The dark pixels of a page drawn at 50 dpi.
int darkPixels(QPdfDocument &document, int page)
{
    const QSize size((document.pagePointSize(page) * 50 / 72).toSize());
    const QImage image = document.render(page, size).convertToFormat(QImage::Format_ARGB32);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Transparent counts as paper.
            if (pixel.alpha() > 128 && qGray(pixel.rgb()) < 128)
                ++dark;
        }
    }
    return dark;
}

} // namespace

class TestPdfPrint : public QObject
{
    Q_OBJECT

private slots:
    void printsEveryPage_data();
    void printsEveryPage();
    void unreadablePdf_data();
    void unreadablePdf();
};

void TestPdfPrint::printsEveryPage_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("one page") << 1;
    QTest::newRow("two pages") << 2;
    QTest::newRow("three pages") << 3;
}

// Printed to a PDF file, as "Print to File" does: as many pages, none blank, the bar where it
// was.
void TestPdfPrint::printsEveryPage()
{
    QFETCH(int, pages);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    QVERIFY(writePdf(source, pages));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    QCOMPARE(printPdfFile(source, printer), QString());

    QPdfDocument printed;
    QCOMPARE(printed.load(dir.filePath(QStringLiteral("out.pdf"))), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), pages);
    QPdfDocument original;
    QCOMPARE(original.load(source), QPdfDocument::Error::None);
    for (int page = 0; page < pages; ++page) {
        const int expected = darkPixels(original, page);
        const int got = darkPixels(printed, page);
        // The bar alone is 1500 x 400 dots at 300 dpi: some 5,000 pixels at 50 dpi.
        QVERIFY2(expected > 4000, qPrintable(QString::number(expected)));
        QVERIFY2(qAbs(got - expected) < expected / 10,
                 qPrintable(QStringLiteral("page %1: %2 dark pixels, expected %3")
                                .arg(page + 1)
                                .arg(got)
                                .arg(expected)));
    }
}

void TestPdfPrint::unreadablePdf_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a PDF") << QByteArray("hello") << true;
}

void TestPdfPrint::unreadablePdf()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("in.pdf"));
    if (exists) {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
    QCOMPARE(printPdfFile(source, printer), QStringLiteral("The PDF could not be read."));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

QTEST_MAIN(TestPdfPrint)
#include "tst_pdfprint.moc"
