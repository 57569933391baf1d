// View E-Invoice through the real render worker, as the program runs it: the request's keys
// reach the worker (the stand-in sheets write the parameters they got), a waiting worker
// serves a view as it serves Show Invoice, and the hostile files end with their sentence or
// by the worker's limits, never by the program waiting for ever or going down.
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace tv;

// Registering JobStatus as a metatype lets addColumn<JobStatus> and QFETCH carry the enum through
// the data table.
Q_DECLARE_METATYPE(tv::JobStatus)

namespace {

// The same example is copied into in/ as cii.xml and handed to the PDF-making script, so XML rows
// and Factur-X rows show the same invoice number.
const QString ciiExample = QStringLiteral(TALLYVANE_TEST_DATA "/einvoice/cii-CII_example1.xml");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, so the later contains checks fail instead
    // of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ten entities, each ten of the one before.
QByteArray billionLaughs()
{
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ENTITY lol \"lol\">\n";
    // Level 1 holds ten &lol; references and each later level ten references to the one before, so
    // &lol9; would expand to 10^9 copies of "lol", about 3 GB; the expected sentence names the
    // declaration, so the refusal comes before any expansion.
    for (int level = 1; level <= 9; ++level) {
        bytes += "  <!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bytes += level == 1 ? "&lol;" : "&lol" + QByteArray::number(level - 1) + ";";
        bytes += "\">\n";
    }
    // The root element is the CII invoice root, so apart from its DOCTYPE the file looks like a
    // CII invoice.
    return bytes + "]>\n<rsm:CrossIndustryInvoice "
                   "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
                   "&lol9;</rsm:CrossIndustryInvoice>\n";
}

// A CII view sheet that calls a template twice per level, 2^40 times: processor time without
// end, or memory too when each call adds an element.
QByteArray endlessSheet(bool grow)
{
    // With grow set, each call wraps its two recursive calls in a <b> element, so the output tree
    // gains an element per call.
    const QByteArray open = grow ? "<b>" : "";
    const QByteArray close = grow ? "</b>" : "";
    const QByteArray call = "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" "
                            "select=\"$n - 1\"/></xsl:call-template>";
    // The root template starts at n = 40 and each call with n > 0 makes two calls with n - 1: 2
    // calls at 39, 4 at 38, and 2^40 at 0.
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
           "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body>"
           "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" select=\"40\"/>"
           "</xsl:call-template></body></html></xsl:template>"
           "<xsl:template name=\"twice\"><xsl:param name=\"n\"/><xsl:if test=\"$n &gt; 0\">" +
           open + call + call + close + "</xsl:if></xsl:template></xsl:stylesheet>";
}

} // namespace

class TestViewJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void viewThroughTheWorker_data();
    void viewThroughTheWorker();

private:
    // Shared by every row: initTestCase fills it once, rows read from in/ and write pages to out/.
    TempProgramFolder m_folder;
};

void TestViewJob::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir().mkpath(m_folder.path(QStringLiteral("ViewStyles"))));
    for (const char *sheet : {"cii.xsl", "ubl.xsl", "common.xsl"})
        QVERIFY(QFile::copy(QStringLiteral(TALLYVANE_TEST_DATA "/render/viewstyles/") + sheet,
                            m_folder.path(QStringLiteral("ViewStyles/")) + sheet));
    // Looping and Growing hold only cii.xsl, which is enough because only rows reading cii.xml use
    // them.
    m_folder.putFile(QStringLiteral("Looping/cii.xsl"), endlessSheet(false));
    m_folder.putFile(QStringLiteral("Growing/cii.xsl"), endlessSheet(true));
    m_folder.putFile(QStringLiteral("in/bomb.xml"), billionLaughs());
    QVERIFY(QFile::copy(ciiExample, m_folder.path(QStringLiteral("in/cii.xml"))));
    // The rows naming facturx.pdf, zeros.pdf and broken.pdf rely on this script having written
    // them into in/.
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(TALLYVANE_SOURCE_DIR "/tests/render/make-view-pdfs.py"),
                 m_folder.path(QStringLiteral("in")), ciiExample});
    // The wait is at most 120 000 ms; on a non-zero exit the script's standard error becomes the
    // failure message.
    QVERIFY(maker.waitForFinished(120'000));
    QVERIFY2(maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0,
             maker.readAllStandardError().constData());
}

void TestViewJob::viewThroughTheWorker_data()
{
    QTest::addColumn<QString>("file");   // in in/
    QTest::addColumn<QString>("sheets"); // the view sheet folder
    QTest::addColumn<bool>("warm");      // a waiting worker takes the job
    QTest::addColumn<JobStatus>("status");
    // For Done rows this is the page's file name under out/; for Failed rows it must equal the
    // error sentence exactly.
    QTest::addColumn<QString>("text"); // the page's name, or the sentence

    QTest::newRow("CII XML") << "cii.xml"
                             << "ViewStyles" << false << JobStatus::Done << "cii.html";
    QTest::newRow("CII XML, waiting worker")
        << "cii.xml"
        << "ViewStyles" << true << JobStatus::Done << "cii.html";
    QTest::newRow("Factur-X PDF") << "facturx.pdf"
                                  << "ViewStyles" << false << JobStatus::Done << "facturx.html";
    QTest::newRow("billion laughs")
        << "bomb.xml"
        << "ViewStyles" << false << JobStatus::Failed
        << "The file \"bomb.xml\" is refused: it holds a document type declaration, which an "
           "electronic invoice never has.";
    QTest::newRow("200 MB of zeros, deflated")
        << "zeros.pdf"
        << "ViewStyles" << true << JobStatus::Failed
        << "The embedded file \"factur-x.xml\" of \"zeros.pdf\" is refused: it is larger than "
           "20 MB.";
    QTest::newRow("a truncated PDF") << "broken.pdf"
                                     << "ViewStyles" << false << JobStatus::Failed
                                     << "The file \"broken.pdf\" cannot be read as a PDF.";
    QTest::newRow("a sheet without end, processor time")
        << "cii.xml"
        << "Looping" << false << JobStatus::Failed
        << "Viewing the e-invoice used more than 1 second of processor time.";
    QTest::newRow("a sheet without end, memory")
        << "cii.xml"
        << "Growing" << false << JobStatus::Failed
        << "Viewing the e-invoice used more than 256 MiB of memory.";
}

void TestViewJob::viewThroughTheWorker()
{
    QFETCH(QString, file);
    QFETCH(QString, sheets);
    QFETCH(bool, warm);
    QFETCH(JobStatus, status);
    QFETCH(QString, text);

    // A copy of the installation, pointed at the row's sheet folder, so the engine and the request
    // see the same sheets.
    Installation installation = m_folder.installation();
    installation.viewStyleDir = m_folder.path(sheets + QLatin1Char('/'));
    const QString outputDir = m_folder.path(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(outputDir));
    ViewRequest request;
    request.receivedPath = m_folder.path(QStringLiteral("in/") + file);
    request.viewStyleDir = installation.viewStyleDir;
    request.pagePath = pagePathIn(outputDir, request.receivedPath);
    // These five values come back, joined by "|", in the parameters paragraph the sheets write,
    // checked below.
    request.locale.language = QStringLiteral("en");
    request.locale.dateOrder = QStringLiteral("mdy");
    request.locale.dateSeparator = u'/';
    request.locale.decimalSeparator = u'.';
    request.locale.groupSeparator = u',';

    RenderEngine engine(installation);
    if (warm) {
        // prepare leaves a worker waiting before the job exists, so the job has to take that
        // worker rather than start its own.
        engine.prepare();
        QVERIFY(engine.isWaiting());
    }
    RenderJob job(request, installation, &engine);
    // Each limit alone: the endless sheet gets a second, the growing one more than it needs
    // to fill 256 MiB.
    if (sheets != QLatin1String("ViewStyles")) {
        RenderLimits limits;
        // 256LL << 20 is 268 435 456 bytes; with 120 seconds of processor time, only that memory
        // limit can stop the growing sheet.
        limits.cpuSeconds = sheets == QLatin1String("Looping") ? 1 : 120;
        limits.timeoutMs = 120'000;
        limits.memoryBytes = 256LL << 20;
        job.setLimits(limits);
    }
    const JobResult result = waitForJob(job);
    // Whether the row was warm or not, no worker is left waiting once the job has ended.
    QVERIFY(!engine.isWaiting());
    QCOMPARE(result.status, status);
    if (status != JobStatus::Done) {
        QCOMPARE(result.error, text);
        // A failed job must leave no page file behind at the path it would have written.
        QVERIFY(!QFileInfo::exists(job.pagePath()));
        return;
    }
    QCOMPARE(result.value, outputDir + QLatin1Char('/') + text);
    const QByteArray page = readFile(result.value);
    // The heading names the sheet that ran, and the invoice number comes from the shared CII
    // example.
    QVERIFY(page.contains("<h1>cii.xsl</h1>"));
    QVERIFY(page.contains("<p class=\"number\">12115118</p>"));
    // Only PDF rows name an embedded file; an XML row ends with an empty field, as in
    // "en|mdy|/|.|,|cii.xml|".
    const QByteArray embedded = file.endsWith(QLatin1String(".pdf")) ? "factur-x.xml" : "";
    QVERIFY2(page.contains("<p class=\"parameters\">en|mdy|/|.|,|" + file.toUtf8() + '|' +
                           embedded + "</p>"),
             page.constData());
    // Removing the page keeps out/ empty, since every row writes into the same folder.
    QVERIFY(QFile::remove(result.value));
}

// No GUI is needed, so the test runs under a core application only.
QTEST_GUILESS_MAIN(TestViewJob)
#include "tst_viewjob.moc"
