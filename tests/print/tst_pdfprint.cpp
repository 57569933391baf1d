// Printing hands the engine's PDF to the print system as it is: the print dialog's choices
// become the job's options, the page keeps its true size, and "Print to File" is the PDF
// itself.
#include "print/PdfPrint.h"

#include <QFile>
#include <QPageRanges>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;

using Options = QList<QPair<QByteArray, QByteArray>>;
// Makes DuplexMode a known metatype, so addColumn and QFETCH can carry it in the data table.
Q_DECLARE_METATYPE(QPrinter::DuplexMode)

namespace {

// True only when the file opened and every byte was written; a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which the comparison with the PDF then
// rejects.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPdfPrint : public QObject
{
    Q_OBJECT

private slots:
    void dialogChoicesBecomeOptions_data();
    void dialogChoicesBecomeOptions();
    void printToFileIsThePdfItself();
    void failures_data();
    void failures();
};

void TestPdfPrint::dialogChoicesBecomeOptions_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QPrinter::DuplexMode>("duplex");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("pages"); // "from-to,..."; empty: all
    QTest::addColumn<Options>("options");

    // Every expected list starts with these two options, which keep the page at its true size.
    // Each row then adds the options that depend on the dialog. QCOMPARE on a list also checks
    // order, so printJobFor must add them in this same order.
    const Options trueSize{{"print-scaling", "none"}, {"fit-to-page", "false"}};
    // With one copy no collate option appears. Rows with two or more copies add collate as "true"
    // or "false" from the choice.
    QTest::newRow("one copy, one-sided, all pages")
        << 1 << false << QPrinter::DuplexNone << false << QString()
        << trueSize + Options{{"copies", "1"}, {"sides", "one-sided"}};
    QTest::newRow("three collated copies")
        << 3 << true << QPrinter::DuplexNone << false << QString()
        << trueSize + Options{{"copies", "3"}, {"sides", "one-sided"}, {"collate", "true"}};
    QTest::newRow("two copies not collated, long edge")
        << 2 << false << QPrinter::DuplexLongSide << false << QString()
        << trueSize +
               Options{{"copies", "2"}, {"sides", "two-sided-long-edge"}, {"collate", "false"}};
    QTest::newRow("short edge") << 1 << false << QPrinter::DuplexShortSide << false << QString()
                                << trueSize +
                                       Options{{"copies", "1"}, {"sides", "two-sided-short-edge"}};
    // DuplexAuto takes its edge from the orientation: portrait gives the long edge and landscape
    // gives the short edge.
    QTest::newRow("automatic duplex, portrait: long edge")
        << 1 << false << QPrinter::DuplexAuto << false << QString()
        << trueSize + Options{{"copies", "1"}, {"sides", "two-sided-long-edge"}};
    QTest::newRow("automatic duplex, landscape: short edge")
        << 1 << false << QPrinter::DuplexAuto << true << QString()
        << trueSize + Options{{"copies", "1"}, {"sides", "two-sided-short-edge"}};
    // The ranges reach the job as the text QPageRanges writes back, here "2-3,5", unchanged from
    // the dialog's string.
    QTest::newRow("a page range") << 1 << false << QPrinter::DuplexNone << false
                                  << QStringLiteral("2-3,5")
                                  << trueSize + Options{{"copies", "1"},
                                                        {"sides", "one-sided"},
                                                        {"page-ranges", "2-3,5"}};
}

void TestPdfPrint::dialogChoicesBecomeOptions()
{
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QPrinter::DuplexMode, duplex);
    QFETCH(bool, landscape);
    QFETCH(QString, pages);
    QFETCH(Options, options);

    PrintChoices choices;
    choices.copies = copies;
    choices.collate = collate;
    choices.duplex = duplex;
    choices.landscape = landscape;
    // An empty string leaves choices.pages at its default, which adds no page-ranges option, so
    // all pages print.
    if (!pages.isEmpty())
        choices.pages = QPageRanges::fromString(pages);

    const PrintJob job = printJobFor(choices, QStringLiteral("R-17"));
    // The second argument of printJobFor becomes the job's title unchanged.
    QCOMPARE(job.title, QStringLiteral("R-17"));
    QCOMPARE(job.options, options);
}

// What "Print to File" writes is the engine's PDF byte for byte: its pages, text and
// positions are the exported PDF's.
void TestPdfPrint::printToFileIsThePdfItself()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray pdf = "%PDF-1.7\n% the engine's bytes, never read by the program\n%%EOF\n";
    const QString source = dir.filePath(QStringLiteral("made.pdf"));
    QVERIFY(writeFile(source, pdf));
    const QString target = dir.filePath(QStringLiteral("printed.pdf"));
    // The target already holds other bytes, so the comparison below shows that submitPdf replaced
    // the file as a whole.
    QVERIFY(writeFile(target, "an earlier file"));

    // As the print dialog leaves it for "Print to File".
    QPrinter printer(QPrinter::HighResolution);
    // Setting an output file name is how QPrinter records "Print to File". printChoicesOf reads it
    // back into the choices, and an empty string returned from submitPdf means success.
    printer.setOutputFileName(target);
    QCOMPARE(submitPdf(source, printJobFor(printChoicesOf(printer), QStringLiteral("x"))),
             QString());
    // The printed file must equal the source byte for byte, so nothing is parsed, rewritten or
    // appended.
    QCOMPARE(readFile(target), pdf);
}

void TestPdfPrint::failures_data()
{
    QTest::addColumn<bool>("pdfThere");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("outputFile"); // DIR: the test's folder
    QTest::addColumn<QString>("error");      // its start, where the print system's text follows

    QTest::newRow("no PDF") << false << QString() << "DIR/out.pdf"
                            << "The PDF could not be read.";
    QTest::newRow("a file in a missing folder")
        << true << QString() << "DIR/missing/out.pdf"
        << "The PDF could not be written to \"DIR/missing/out.pdf\".";
    // With neither a printer nor an output file there is nowhere to send the job.
    QTest::newRow("no printer chosen")
        << true << QString() << QString() << "No printer was chosen.";
    // This message ends in ": ", and the print system's own text follows it; that text's wording
    // is not checked.
    QTest::newRow("a queue the print system does not have")
        << true << QStringLiteral("tallyvane-no-such-queue") << QString()
        << "The print system refused the job: ";
}

void TestPdfPrint::failures()
{
    QFETCH(bool, pdfThere);
    QFETCH(QString, printer);
    QFETCH(QString, outputFile);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("made.pdf"));
    if (pdfThere)
        QVERIFY(writeFile(source, "%PDF-1.7\n"));
    PrintJob job;
    job.printer = printer;
    // DIR is replaced in both the job's target and the expected message, so a message that quotes
    // the path is compared against the real temporary path.
    job.outputFile = QString(outputFile).replace(QStringLiteral("DIR"), dir.path());

    const QString result = submitPdf(source, job);
    const QString expected = QString(error).replace(QStringLiteral("DIR"), dir.path());
    // Every row must begin with the expected text. A row ending in ": " must also have something
    // after it, and any other row must match exactly.
    QVERIFY2(result.startsWith(expected) && result.size() >= expected.size(), qPrintable(result));
    if (!expected.endsWith(QLatin1String(": ")))
        QCOMPARE(result, expected);
    else
        QVERIFY2(result.size() > expected.size(), qPrintable(result));
}

QTEST_MAIN(TestPdfPrint)
#include "tst_pdfprint.moc"
