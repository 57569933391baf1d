/*
 * Exercises PDF export end to end. A PdfJob runs an HTML page through a Python engine, which is
 * either the installed WeasyPrint script or a shell script written for each test, and each test
 * checks the JobResult's status, error text and output file. The helpers at the top read and write
 * files, build the Installation, run a job to completion through waitForJob, and inspect the
 * finished PDFs with poppler tools and a pikepdf script. The page tests first render the example
 * invoice to HTML with RenderJob and then hand that page and its allowed folders to a PdfRequest.
 * The PdfEngine tests prepare a waiting process and use isWaiting and a start log to see which
 * process serves a later job.
 */
#include "pdf/PdfEngine.h"
#include "pdf/PdfJob.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/ChildProcess.h"
#include "support/PdfStandIn.h"
#include "support/ProcessProbe.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

// Registers these types so the _data functions can add columns of them and QFETCH can read them
// back.
Q_DECLARE_METATYPE(tv::PdfLimits)
Q_DECLARE_METATYPE(tv::JobStatus)
Q_DECLARE_METATYPE(tv::FacturXLevel)

namespace {

// Returns an empty array both for a file that cannot be opened and for an empty one, so callers
// that check isEmpty cannot tell the two apart.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sourceFile(const char *relative)
{
    // The source folder is a build-time macro that expands to a string literal, so the slash joins
    // it at compile time and the relative path is appended at run time.
    return QStringLiteral(TALLYVANE_SOURCE_DIR "/") + QLatin1String(relative);
}

// The engine as installed: Debian's Python and the script of the sources.
Installation pdfInstallation()
{
    // Takes everything else from fromProgramFile but points pdfScript at the script in the source
    // tree, so the tests run the script under test.
    Installation installation =
        Installation::fromProgramFile(QStringLiteral("/opt/tallyvane/Tallyvane"));
    installation.pdfScript = QStringLiteral(TALLYVANE_PDF_SCRIPT);
    return installation;
}

JobResult runJob(const PdfRequest &request, const Installation &installation,
                 const PdfLimits &limits = PdfLimits(), PdfEngine *engine = nullptr)
{
    // waitForJob blocks until the job reports, and the job is destroyed on return. Passing engine
    // runs the job on a PdfEngine the test keeps, for example one it prepared earlier.
    PdfJob job(request, installation, engine);
    job.setLimits(limits);
    return waitForJob(job);
}

bool makeFifo(const QString &path)
{
    // Mode 0600 gives the pipe to its owner alone. Opening a fifo for reading blocks until a
    // writer appears, which the scripts use to stay at a known point.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The output of a poppler tool; fails the test when the tool is not there.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // When the tool cannot be started, the empty string returned here makes the caller's checks on
    // the output fail.
    if (!process.waitForStarted()) {
        qWarning("%s is missing: scripts/install-deps.sh installs poppler-utils", qPrintable(tool));
        return QString();
    }
    // Waits up to 60 seconds. The result is whatever standard output holds after that wait.
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One word as pdftotext -bbox reports it: its text and its box in points, with y growing downward.
struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of one page (the first by default), with their boxes in points from the top left.
QList<Word> wordsOf(const QString &pdf, int page = 1)
{
    // The same number goes to -f and -l, so only that page is read, and "-" sends the HTML to
    // standard output.
    const QString number = QString::number(page);
    const QString html = poppler(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox"), QStringLiteral("-f"), number,
                                  QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    // Static, so the pattern is compiled once. Captures 1 to 4 are the coordinates and capture 5
    // is the text, taken as written in the HTML without unescaping entities.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        words.append({match.captured(5), match.captured(1).toDouble(), match.captured(2).toDouble(),
                      match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

// 72 points per inch divided by 25.4 mm per inch is about 2.835, so 20 mm is about 56.7 pt.
constexpr double pointsPerMm = 72.0 / 25.4;

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Succeeds only if every byte is written and flushed. A short write returns false and leaves a
    // partial file behind.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

// An official EN 16931 example in CII, the XML a Factur-X PDF of profile EN 16931 carries.
QByteArray exampleCii()
{
    return readFile(QStringLiteral(TALLYVANE_TEST_DATA "/einvoice/cii-CII_example1.xml"));
}

// The engine's Python as a shell script that runs Debian's after the lines of setup: a file
// size limit, or a module folder that hides an installed one.
bool useWrappedPython(Installation &installation, const QString &path, const QByteArray &setup)
{
    // The setup lines run in the shell before exec replaces it with python3, so ulimit settings
    // and exported variables carry over to Python, and "$@" passes the engine's arguments through
    // unchanged.
    if (!writeFile(path, "#!/bin/sh\n" + setup + "exec /usr/bin/python3 \"$@\"\n"))
        return false;
    installation.python = path;
    // Grants owner read, write and execute; the execute bit is what lets the wrapper be started as
    // a program. The python path is already set above, so it names the wrapper even if this call
    // fails.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// What the PDF says of its Factur-X parts, one fact a line (tests/pdf/facturx-facts.py reads it
// with pikepdf); the embedded factur-x.xml is written to attachment.
QStringList facturXFacts(const QString &pdf, const QString &attachment)
{
    QProcess facts;
    facts.start(QStringLiteral("/usr/bin/python3"),
                {sourceFile("tests/pdf/facturx-facts.py"), pdf, attachment});
    facts.waitForFinished(60'000);
    const QString errors = QString::fromUtf8(facts.readAllStandardError());
    // SkipEmptyParts drops the empty piece after the final newline.
    QStringList lines = QString::fromUtf8(facts.readAllStandardOutput())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Any standard error becomes one last line, so a failing script makes the comparison with the
    // expected list fail and shows its message.
    if (!errors.isEmpty())
        lines << QStringLiteral("stderr: ") + errors;
    return lines;
}

// The files a PDF job left in its private folder.
QStringList filesIn(const QString &folder)
{
    // Hidden is included so a dot-named leftover would show up as well; folders are not listed.
    // Names come sorted so they compare with a sorted list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Each private slot is a QTest test function, and a slot ending in _data supplies the rows for the
// test of the same name.
class TestPdfEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusesWhatThePageMayNotUse_data();
    void refusesWhatThePageMayNotUse();
    void invoiceOnA4_data();
    void invoiceOnA4();
    void longInvoiceRunsOverToASecondPage();
    void failures_data();
    void failures();
    void floodOfWarningsIsNotKept();
    void cancelEndsTheEngine();
    void waitingProcessTakesTheNextJob_data();
    void waitingProcessTakesTheNextJob();
    void waitingProcessEndsWhenIdle();
    void scriptRefusesABadRequest_data();
    void scriptRefusesABadRequest();
    void facturXInvoice_data();
    void facturXInvoice();
    void eInvoiceXmlAtTheBoundIsEmbedded();
    void eInvoiceFailures_data();
    void eInvoiceFailures();
    void plainPdfNeedsNoPikepdf();

private:
    // Puts Standard.xsl and the given invoice into the folder, renders them, and returns the HTML
    // page's path, or an empty string after a warning.
    QString renderFixture(TempProgramFolder &folder, const QByteArray &invoice);
    // The example letter's page, and the private folder pdf/ for its PDFs.
    QString renderLetter(TempProgramFolder &folder);
    // Static, since it needs only the folder's paths.
    static PdfRequest letterRequest(TempProgramFolder &folder, const QString &html);
    QString m_weasyprintError;
};

void TestPdfEngine::initTestCase()
{
    // Runs once before every test and stops the whole run if the interpreter cannot import
    // weasyprint, because only a successful import exits with code 0.
    QProcess probe;
    probe.start(pdfInstallation().python,
                {QStringLiteral("-c"), QStringLiteral("import weasyprint")});
    QVERIFY2(probe.waitForFinished(60'000) && probe.exitCode() == 0,
             "WeasyPrint is missing: scripts/install-deps.sh installs weasyprint");
}

void TestPdfEngine::refusesWhatThePageMayNotUse_data()
{
    // embedded tells whether the finished PDF must contain an image object.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("embedded");
    // PORT is the listener's port, OUTSIDE a folder outside the allowed ones, PAGE the page's
    // folder, the one allowed. A refused resource is left out; the PDF is made without it.
    QTest::newRow("image over http") << "<img src=\"http://127.0.0.1:PORT/a.png\">" << false;
    QTest::newRow("style sheet over http")
        << "<link rel=\"stylesheet\" href=\"http://127.0.0.1:PORT/a.css\">" << false;
    QTest::newRow("css import") << "<style>@import url(\"http://127.0.0.1:PORT/b.css\");</style>"
                                << false;
    QTest::newRow("background image")
        << "<div style=\"background: url(http://127.0.0.1:PORT/c.png)\">x</div>" << false;
    QTest::newRow("font") << "<style>@font-face { font-family: F; src: "
                             "url(http://127.0.0.1:PORT/f.ttf); } p { font-family: F }</style>"
                          << false;
    QTest::newRow("file outside") << "<img src=\"file://OUTSIDE/secret.png\">" << false;
    QTest::newRow("file outside by dot-dot") << "<img src=\"../outside/secret.png\">" << false;
    // %2e%2e decodes to "..", so a resolver that decodes before checking would reach the outside
    // folder.
    QTest::newRow("file outside by dot-dot in percent form")
        << "<img src=\"%2e%2e/outside/secret.png\">" << false;
    // link.png is a symbolic link the test creates in page/ pointing at outside/secret.png: its
    // name is in the allowed folder, its target is not.
    QTest::newRow("link in the page's folder to a file outside")
        << "<img src=\"link.png\">" << false;
    // The file is in the allowed folder, but on a host that would be a network share.
    QTest::newRow("file with a host") << "<img src=\"file://127.0.0.1PAGE/inside.png\">" << false;
    QTest::newRow("attachment over http")
        << "<a rel=\"attachment\" href=\"http://127.0.0.1:PORT/e.bin\">e</a>" << false;
    QTest::newRow("attachment outside")
        << "<link rel=\"attachment\" href=\"file://OUTSIDE/secret.png\">" << false;
    // Both a relative reference and a file URL into the allowed folder, so the PDF must carry an
    // image.
    QTest::newRow("image in the page's folder: used")
        << "<img src=\"inside.png\"><img src=\"file://PAGE/inside.png\">" << true;
    // FTP to the same listener must be refused like http, leaving no connection behind.
    QTest::newRow("ftp") << "<img src=\"ftp://127.0.0.1:PORT/d.png\">" << false;
}

void TestPdfEngine::refusesWhatThePageMayNotUse()
{
    QFETCH(QString, markup);
    QFETCH(bool, embedded);
    // Listens on a free localhost port and never accepts, so any fetch over http or ftp shows up
    // as a pending connection.
    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // page/ is the one allowed folder, outside/ is forbidden, and out/ receives the PDF.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("page")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("outside")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
    const QByteArray png = readFile(sourceFile("data/signatures/example-signature.png"));
    QVERIFY(!png.isEmpty());
    {
        // The same PNG is written in both places, so only the location it would be loaded from
        // differs between rows.
        QFile secret(dir.filePath(QStringLiteral("outside/secret.png")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write(png);
        QFile inside(dir.filePath(QStringLiteral("page/inside.png")));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write(png);
    }
    // The link for the symbolic-link row: it is inside page/ but resolves to outside/secret.png.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/secret.png")),
                        dir.filePath(QStringLiteral("page/link.png"))));
    const QString html = dir.filePath(QStringLiteral("page/p.html"));
    {
        QFile page(html);
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The placeholders are replaced in a copy of markup, with the real port and absolute
        // folder paths, and the result is wrapped in a minimal HTML page.
        page.write("<html><body><p>Refused</p>" +
                   QString(markup)
                       .replace(QStringLiteral("PORT"), QString::number(listener.serverPort()))
                       .replace(QStringLiteral("OUTSIDE"), dir.filePath(QStringLiteral("outside")))
                       .replace(QStringLiteral("PAGE"), dir.filePath(QStringLiteral("page")))
                       .toUtf8() +
                   "</body></html>");
    }
    // The request holds the page, the output folder and the allowed folder list, whose only entry
    // is page/.
    const JobResult result =
        runJob({html, dir.filePath(QStringLiteral("out")), {dir.filePath(QStringLiteral("page"))}},
               pdfInstallation());
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray pdf = readFile(result.value);
    QVERIFY(pdf.startsWith("%PDF-"));
    // Written without a refused resource: the page has an image only from its own folder.
    QCOMPARE(pdf.contains("/Image"), embedded);
    // No row may produce an embedded file, since both attachment rows name refused resources.
    QVERIFY(!pdf.contains("/EmbeddedFile"));
    // Lets the server take note of connections that arrived while the job ran, before the pending
    // check.
    QCoreApplication::processEvents();
    QVERIFY(!listener.hasPendingConnections());
    // The engine has ended: a connection it made would be waiting already.
    QVERIFY(!listener.waitForNewConnection(0));
}

QString TestPdfEngine::renderFixture(TempProgramFolder &folder, const QByteArray &invoice)
{
    // Stores the style and the invoice in the folder's style and data folders, where the render
    // job looks for them.
    folder.putStyle(QStringLiteral("Standard.xsl"),
                    readFile(sourceFile("data/styles/Standard.xsl")));
    folder.putData(QStringLiteral("letter.xml"), invoice);
    const Installation installation = folder.installation();
    const QString path = folder.dataDir() + QStringLiteral("letter.xml");
    // The HTML page goes under out/ at the path pagePathIn derives from the data file. On success
    // the job's value is that page's path.
    RenderJob job(
        PageRequest{path, folder.styleDir(), pagePathIn(folder.path(QStringLiteral("out")), path)},
        installation);
    const JobResult page = waitForJob(job);
    // A render failure is logged and becomes an empty string, which every caller rejects with
    // QVERIFY.
    if (!page.ok())
        qWarning("render: %s", qPrintable(page.error));
    return page.ok() ? page.value : QString();
}

static QByteArray letterInvoice(const QByteArray &subject)
{
    QByteArray bytes = readFile(QStringLiteral(TALLYVANE_TEST_DATA "/example-invoice.xml"));
    // Gives the salutation a distinct word ending in a comma, which invoiceOnA4 looks for below
    // the address.
    bytes.replace("<Salutation>Dear customer</Salutation>",
                  "<Salutation>Dear Ms Quillfeather,</Salutation>");
    // Both the LF and the CRLF form of the subject are replaced, so the substitution works
    // whichever line ending the file has on disk. A subject that matches neither is left as it is.
    bytes.replace("<Subject>Consulting\nFebruary</Subject>", "<Subject>" + subject + "</Subject>");
    bytes.replace("<Subject>Consulting\r\nFebruary</Subject>",
                  "<Subject>" + subject + "</Subject>");
    return bytes;
}

void TestPdfEngine::invoiceOnA4_data()
{
    // Each row names one word of the recipient block that must lie inside the address window.
    QTest::addColumn<QString>("word");
    QTest::newRow("name") << "Sons";
    QTest::newRow("department") << "Purchasing";
    QTest::newRow("street") << "High";
    QTest::newRow("city") << "Lakeside";
    QTest::newRow("postcode") << "54321";
}

void TestPdfEngine::invoiceOnA4()
{
    QFETCH(QString, word);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QByteArray invoice = letterInvoice("Consulting");
    QVERIFY(invoice.contains("Quillfeather,"));
    const QString html = renderFixture(folder, invoice);
    QVERIFY(!html.isEmpty());
    // Allowed folders: the styles, the signatures and the page's own folder.
    const JobResult result =
        runJob({html,
                folder.path(QStringLiteral("out")),
                {folder.styleDir(), folder.signatureDir(), QFileInfo(html).absolutePath()}},
               folder.installation());
    QVERIFY2(result.ok(), qPrintable(result.error));

    const QString info = poppler(QStringLiteral("pdfinfo"), {result.value});
    const auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    // 595.28 by 841.89 points is A4, that is 210 by 297 mm at 72/25.4 points per mm, checked to
    // within 0.01.
    QVERIFY2(qAbs(size.captured(1).toDouble() - 595.28) < 0.01, qPrintable(info));
    QVERIFY2(qAbs(size.captured(2).toDouble() - 841.89) < 0.01, qPrintable(info));
    // The newline right after the digit keeps 1 from also matching 10 or 12 pages.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    // Dated as PDF dates are: poppler reads them, "Tue Dec 15 08:12:44 2026 UTC".
    for (const char *date : {"CreationDate", "ModDate"})
        QVERIFY2(info.contains(QRegularExpression(
                     QString::fromLatin1(date) +
                     QStringLiteral(":\\s+\\w+ \\w+ +\\d+ \\d\\d:\\d\\d:\\d\\d \\d{4}"))),
                 qPrintable(info));
    const QString text = poppler(QStringLiteral("pdftotext"), {result.value, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("100.00")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Example Trading")), qPrintable(text));
    // One page needs no number.
    QVERIFY2(!text.contains(QStringLiteral("Page 1")), qPrintable(text));

    // The window is 20 to 105 mm from the left and 45 to 90 mm from the top, about 56.7 to 297.6
    // pt across and 127.6 to 255.1 pt down.
    const QList<Word> words = wordsOf(result.value);
    double addressBottom = -1;
    bool found = false;
    for (const Word &w : words) {
        if (w.text != word)
            continue;
        found = true;
        QVERIFY2(w.xMin >= 20 * pointsPerMm && w.xMax <= 105 * pointsPerMm,
                 qPrintable(QStringLiteral("%1 at x %2..%3").arg(w.text).arg(w.xMin).arg(w.xMax)));
        QVERIFY2(w.yMin >= 45 * pointsPerMm && w.yMax <= 90 * pointsPerMm,
                 qPrintable(QStringLiteral("%1 at y %2..%3").arg(w.text).arg(w.yMin).arg(w.yMax)));
        // The last matching word sets addressBottom; with one match it is that word's lower edge.
        addressBottom = w.yMax;
    }
    QVERIFY2(found, qPrintable(word));
    bool opening = false;
    for (const Word &w : words) {
        // The salutation word from letterInvoice must start below the address word and below the
        // 90 mm line, so it lies after the window.
        if (w.text == QStringLiteral("Quillfeather,")) {
            opening = true;
            QVERIFY(w.yMin > addressBottom);
            QVERIFY(w.yMin > 90 * pointsPerMm);
        }
    }
    QVERIFY(opening);
}

void TestPdfEngine::longInvoiceRunsOverToASecondPage()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // Seventy subject lines, each ending in a newline, make the letter too long for one page.
    QByteArray subject;
    for (int i = 1; i <= 70; ++i)
        subject += "Line " + QByteArray::number(i) + " of the work done this month\n";
    // The engine loads while the page is rendered, as in the program.
    const Installation installation = folder.installation();
    // prepare starts the engine's process before the page is rendered, so isWaiting must already
    // be true when renderFixture returns, and the job then runs on this engine.
    PdfEngine engine(installation);
    engine.prepare();
    const QString html = renderFixture(folder, letterInvoice(subject));
    QVERIFY(!html.isEmpty());
    QVERIFY(engine.isWaiting());
    const JobResult result =
        runJob({html,
                folder.path(QStringLiteral("out")),
                {folder.styleDir(), folder.signatureDir(), QFileInfo(html).absolutePath()}},
               installation, PdfLimits(), &engine);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString info = poppler(QStringLiteral("pdfinfo"), {result.value});
    // The newline after 2 keeps the pattern from matching a larger page count.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    const QString text = poppler(QStringLiteral("pdftotext"), {result.value, QStringLiteral("-")});
    // The letter's first page carries no number; the pages after it do.
    QVERIFY2(!text.contains(QStringLiteral("Page 1 of 2")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page 2 of 2")), qPrintable(text));

    // On the second page the number stands below the footer, the lowest line of the page,
    // clear of the paper's edge, and in the page's own font.
    const QList<Word> words = wordsOf(result.value, 2);
    // Finds the first word "Page", which starts the page-number line.
    const auto number = std::find_if(words.cbegin(), words.cend(), [](const Word &w) {
        return w.text == QStringLiteral("Page");
    });
    QVERIFY(number != words.cend());
    // Every word whose top is more than 1 pt from the number's top must end above the number's
    // top, so no line lies below it.
    for (const Word &w : words) {
        if (qAbs(w.yMin - number->yMin) > 1)
            QVERIFY2(w.yMax < number->yMin, qPrintable(w.text));
    }
    // The number must end above 287 mm, which is 10 mm short of the bottom of an A4 page, about
    // 813.5 pt.
    QVERIFY(number->yMax < (297 - 10) * pointsPerMm);
    const QString fonts = poppler(QStringLiteral("pdffonts"), {result.value});
    // pdffonts prints a title row and a dashed rule before one line per font. mid(2) skips those
    // two lines, and every remaining line must name DejaVu Sans.
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    QVERIFY2(!fontLines.isEmpty(), qPrintable(fonts));
    for (const QString &line : fontLines)
        QVERIFY2(line.contains(QStringLiteral("DejaVu-Sans")), qPrintable(fonts));
}

void TestPdfEngine::failures_data()
{
    QTest::addColumn<QString>("interpreter"); // empty: the stand-in's shell
    QTest::addColumn<QByteArray>("script");   // DIR: the test's folder
    QTest::addColumn<PdfLimits>("limits");
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("error");
    // usual keeps the default limits, short_ sets a 700 ms timeout, and lowCpu allows one second
    // of processor time.
    const PdfLimits usual;
    PdfLimits short_;
    short_.timeoutMs = 700;
    PdfLimits lowCpu;
    lowCpu.cpuSeconds = 1;
    // The interpreter path does not exist, so the engine cannot start at all; the script is never
    // run.
    QTest::newRow("no python") << "/nonexistent/python3" << QByteArray("exit 0\n") << usual
                               << JobStatus::NotInstalled
                               << "PDF export needs WeasyPrint, which is not installed.";
    // An ERROR line naming the missing weasyprint module counts as NotInstalled, not as a failure
    // of the page.
    QTest::newRow("no engine module")
        << "" << QByteArray("echo 'ERROR: No module named weasyprint' >&2; exit 3\n") << usual
        << JobStatus::NotInstalled << "PDF export needs WeasyPrint, which is not installed.";
    // Exit 0 with an ERROR line still fails. The error is the text of the first ERROR line without
    // its prefix, the WARNING and the second ERROR are dropped, and the empty file written to $out
    // must not be kept.
    QTest::newRow("error line, exit 0")
        << ""
        << QByteArray("echo 'WARNING: ignored' >&2\necho 'ERROR: Failed to load image at "
                      "\"sig.png\"' >&2\necho 'ERROR: second' >&2\n: > \"$out\"\nexit 0\n")
        << usual << JobStatus::Failed << "Failed to load image at \"sig.png\"";
    QTest::newRow("engine raised") << "" << QByteArray("echo 'ERROR: broken page' >&2; exit 4\n")
                                   << usual << JobStatus::Failed << "broken page";
    // kill -9 $$ kills the script's own shell, so the engine dies by a signal rather than an exit
    // code.
    QTest::newRow("crash") << "" << QByteArray("kill -9 $$\n") << usual << JobStatus::Crashed
                           << "The PDF engine stopped unexpectedly.";
    // Exits 0 without writing $out; a missing output is reported like a crash.
    QTest::newRow("no output") << "" << QByteArray("exit 0\n") << usual << JobStatus::Crashed
                               << "The PDF engine stopped unexpectedly.";
    // The engine waits for a writer that never comes.
    QTest::newRow("too slow") << "" << QByteArray("read -r go < 'DIR/never'\n") << short_
                              << JobStatus::TimedOut
                              << "The PDF engine took longer than 700 milliseconds.";
    // Megabytes of warnings around the reason: the start and the end are kept.
    const QByteArray flood = "head -c 3000000 /dev/zero | tr '\\0' 'w' >&2\n";
    QTest::newRow("error line before megabytes of warnings")
        << "" << QByteArray("echo 'ERROR: early' >&2\n" + flood + "exit 4\n") << usual
        << JobStatus::Failed << "early";
    QTest::newRow("error line after megabytes of warnings")
        << "" << QByteArray(flood + "echo >&2\necho 'ERROR: late' >&2\nexit 4\n") << usual
        << JobStatus::Failed << "late";
    // A busy loop under a one-second processor limit is ended by the system; the row expects that
    // to be reported as a crash, not a timeout.
    QTest::newRow("processor time") << "" << QByteArray("while :; do :; done\n") << lowCpu
                                    << JobStatus::Crashed << "The PDF engine stopped unexpectedly.";
}

void TestPdfEngine::failures()
{
    QFETCH(QString, interpreter);
    QFETCH(QByteArray, script);
    QFETCH(PdfLimits, limits);
    QFETCH(JobStatus, status);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The fifo named never is the one the "too slow" row reads from.
    QVERIFY(makeFifo(dir.filePath(QStringLiteral("never"))));
    Installation installation = pdfInstallation();
    // DIR in each script becomes this test's folder path.
    QVERIFY(useStandInPdfEngine(installation, dir.filePath(QStringLiteral("engine.sh")),
                                script.replace("DIR", QFile::encodeName(dir.path()))));
    // Only the "no python" row names an interpreter; the other rows keep the Python the helper set
    // up.
    if (!interpreter.isEmpty())
        installation.python = interpreter;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
    const JobResult result =
        runJob({dir.filePath(QStringLiteral("p.html")), dir.filePath(QStringLiteral("out")), {}},
               installation, limits);
    QCOMPARE(result.status, status);
    QCOMPARE(result.error, error);
    QVERIFY(result.value.isEmpty());
    // Nothing half-written stays in the private folder.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).size(), 0);
}

// An engine that writes hundreds of megabytes to its standard error (a page of refused
// images) does not make the program hold them.
void TestPdfEngine::floodOfWarningsIsNotKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("out")));
    const PdfRequest request{
        dir.filePath(QStringLiteral("p.html")), dir.filePath(QStringLiteral("out")), {}};
    // The peak memory of a PDF job in a process of its own, with that much on standard error.
    const auto peakMb = [&](const QByteArray &warningBytes) -> long {
        Installation installation = pdfInstallation();
        // In the script's printf, %% prints one %, so the output starts with %PDF-1 once the byte
        // count of warnings has gone to standard error.
        if (!useStandInPdfEngine(installation, dir.filePath(QStringLiteral("engine.sh")),
                                 "head -c " + warningBytes +
                                     " /dev/zero | tr '\\0' 'w' >&2\n"
                                     "printf '%%PDF-1' > \"$out\"\n"))
            return -1;
        const ChildProcess::Result result = ChildProcess::run({}, [&] {
            const JobResult pdf = runJob(request, installation);
            return QStringList{pdf.ok() ? QStringLiteral("made") : pdf.error};
        });
        // The child reports a single line: "made" on success, otherwise the job's error.
        if (!result.ok() || result.lines != QStringList{"made"})
            return -1;
        // Dividing maxRssKb by 1024 gives whole megabytes, rounded down.
        return result.maxRssKb / 1024;
    };
    // Runs once with 1,000 bytes and once with 600,000,000; the difference between the two peaks
    // is what the job kept of the warnings.
    const long quiet = peakMb("1000");
    const long flooded = peakMb("600000000");
    QVERIFY(quiet > 0 && flooded > 0);
    // 600 MB of warnings held would show; the kept 128 KB do not. The margin allows for the
    // sanitizer build, whose freed memory stays in quarantine up to 256 MB.
    QVERIFY2(flooded - quiet < 350,
             qPrintable(QStringLiteral("%1 MB against %2 MB").arg(flooded).arg(quiet)));
}

void TestPdfEngine::cancelEndsTheEngine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString release = dir.filePath(QStringLiteral("release"));
    QVERIFY(makeFifo(release));
    // working receives the script's process id.
    const QString working = dir.filePath(QStringLiteral("working"));
    // The engine takes its request, says so, and works on until the test releases it.
    Installation installation = pdfInstallation();
    // The script writes its id with echo, which ends in a newline, then blocks reading the release
    // fifo, which the test never writes.
    QVERIFY(useStandInPdfEngine(installation, dir.filePath(QStringLiteral("engine.sh")),
                                "echo $$ > '" + QFile::encodeName(working) + "'\nread -r go < '" +
                                    QFile::encodeName(release) +
                                    "'\nprintf '%%PDF-1' > \"$out\"\n"));
    // The test folder itself is the output folder, so the last check looks for *.pdf there.
    PdfJob job({dir.filePath(QStringLiteral("p.html")), dir.path(), {}}, installation);
    QSignalSpy spy(&job, &PdfJob::finished);
    job.start();
    // Waiting for the trailing newline makes sure the whole id is written before it is parsed.
    QTRY_VERIFY(readFile(working).endsWith('\n'));
    // toInt gives 0 for text that is not a number, which the next check rejects.
    const pid_t engine = pid_t(readFile(working).trimmed().toInt());
    QVERIFY(engine > 0);
    QVERIFY(job.isRunning());
    QCOMPARE(spy.size(), 0);

    // Cancels while the engine blocks. finished must then fire exactly once, with status
    // Cancelled.
    job.cancel();
    QTRY_COMPARE(spy.size(), 1);
    // The first argument of the first emission is the JobResult.
    const auto result = spy.first().first().value<JobResult>();
    QCOMPARE(result.status, JobStatus::Cancelled);
    QCOMPARE(result.error, QStringLiteral("Making the PDF was cancelled."));
    QVERIFY(result.value.isEmpty());
    QVERIFY(!job.isRunning());
    // The engine is gone: neither its id nor a reader of the fifo is left.
    QVERIFY(processEnded(engine));
    QVERIFY(nobodyReads(release));
    // No PDF is left in the output folder.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

void TestPdfEngine::waitingProcessTakesTheNextJob_data()
{
    // prepare decides whether the engine is prepared before the job, beforeRequest holds shell
    // lines the script runs after logging its start, and starts is how many times the script must
    // have started.
    QTest::addColumn<bool>("prepare");
    QTest::addColumn<QByteArray>("beforeRequest");
    QTest::addColumn<PdfLimits>("limits");
    QTest::addColumn<int>("starts");
    PdfLimits lowCpu;
    // Seven seconds differs from the default limits, and the row expects a second process started
    // with them.
    lowCpu.cpuSeconds = 7;
    QTest::newRow("prepared: the waiting process") << true << QByteArray() << PdfLimits() << 1;
    QTest::newRow("not prepared: a process of its own")
        << false << QByteArray() << PdfLimits() << 1;
    QTest::newRow("other limits: a process with them") << true << QByteArray() << lowCpu << 2;
    // The first process ends before its request, as when WeasyPrint went missing since.
    QTest::newRow("the waiting process ended: a new one")
        << true << QByteArray("[ \"$(wc -l < \"$log\")\" -gt 1 ] || exit 0\n") << PdfLimits() << 2;
}

// Each engine process counts its start in a log beside the script; the job's PDF says which
// limits it ran under.
void TestPdfEngine::waitingProcessTakesTheNextJob()
{
    QFETCH(bool, prepare);
    QFETCH(QByteArray, beforeRequest);
    QFETCH(PdfLimits, limits);
    QFETCH(int, starts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The log path as bytes, set into the script between single quotes.
    const QByteArray log = dir.filePath(QStringLiteral("starts.log")).toUtf8();
    Installation installation = pdfInstallation();
    // The PDF body records ulimit -t, the processor limit the shell runs under, so the output
    // shows which limits its process had.
    QVERIFY(useStandInPdfEngine(installation, dir.filePath(QStringLiteral("engine.sh")),
                                "printf '%%PDF-1 cpu %s' \"$(ulimit -t)\" > \"$out\"\n",
                                "log='" + log + "'\necho started >> \"$log\"\n" + beforeRequest));
    PdfEngine engine(installation);
    if (prepare) {
        engine.prepare();
        // Waits until the prepared process has logged its start.
        QTRY_COMPARE(readFile(QString::fromUtf8(log)).count("started"), 1);
        // Without beforeRequest lines the process stays waiting; with the exit line it ends, and
        // isWaiting must turn false.
        if (beforeRequest.isEmpty())
            QVERIFY(engine.isWaiting());
        else
            QTRY_VERIFY(!engine.isWaiting());
    }
    const JobResult result = runJob({dir.filePath(QStringLiteral("p.html")), dir.path(), {}},
                                    installation, limits, &engine);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The file must read "%PDF-1 cpu N" with N equal to limits.cpuSeconds, for example "%PDF-1 cpu
    // 7" in the lowCpu row.
    QCOMPARE(readFile(result.value),
             QByteArray("%PDF-1 cpu ") + QByteArray::number(limits.cpuSeconds));
    QCOMPARE(readFile(QString::fromUtf8(log)).count("started"), starts);
    // After serving the job, the engine holds no waiting process.
    QVERIFY(!engine.isWaiting());
}

void TestPdfEngine::waitingProcessEndsWhenIdle()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Installation installation = pdfInstallation();
    QVERIFY(useStandInPdfEngine(installation, dir.filePath(QStringLiteral("engine.sh")),
                                "printf '%%PDF-1' > \"$out\"\n"));
    PdfEngine engine(installation);
    // A 200 ms idle timeout; the QTRY allows five seconds for the waiting process to end.
    engine.setIdleTimeout(200);
    engine.prepare();
    QVERIFY(engine.isWaiting());
    QTRY_VERIFY_WITH_TIMEOUT(!engine.isWaiting(), 5000);
    // A job after that starts its own process.
    const JobResult result = runJob({dir.filePath(QStringLiteral("p.html")), dir.path(), {}},
                                    installation, PdfLimits(), &engine);
    QVERIFY2(result.ok(), qPrintable(result.error));
}

void TestPdfEngine::scriptRefusesABadRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("error");
    // The request is one JSON line on standard input. A line that is not JSON exits with 2, and
    // only the message prefix is compared.
    QTest::newRow("not JSON") << QStringList() << QByteArray("page.html out.pdf\n") << 2
                              << QByteArray("ERROR: bad request: ");
    QTest::newRow("no output")
        << QStringList() << QByteArray("{\"page\": \"p.html\", \"allow\": []}\n") << 2
        << QByteArray("ERROR: bad request: the request lacks its page, output or folders");
    // allow must hold strings; a number in it counts as a malformed request.
    QTest::newRow("a folder that is no text")
        << QStringList() << QByteArray("{\"page\": \"p\", \"output\": \"o\", \"allow\": [1]}\n")
        << 2 << QByteArray("ERROR: bad request: the request lacks its page, output or folders");
    QTest::newRow("an e-invoice without its level")
        << QStringList()
        << QByteArray("{\"page\": \"p\", \"output\": \"o\", \"allow\": [], \"xml\": \"x.xml\"}\n")
        << 2
        << QByteArray("ERROR: bad request: the e-invoice needs its XML and one of the levels "
                      "MINIMUM, BASIC WL, BASIC, EN 16931, EXTENDED");
    // A level string with XML markup appended is not one of the five levels, so it is refused like
    // a missing level.
    QTest::newRow("an e-invoice of a level Factur-X does not know")
        << QStringList()
        << QByteArray("{\"page\": \"p\", \"output\": \"o\", \"allow\": [], \"xml\": "
                      "\"x.xml\", \"level\": \"EN 16931</fx:ConformanceLevel>\"}\n")
        << 2
        << QByteArray("ERROR: bad request: the e-invoice needs its XML and one of the levels "
                      "MINIMUM, BASIC WL, BASIC, EN 16931, EXTENDED");
    QTest::newRow("a level without its XML")
        << QStringList()
        << QByteArray("{\"page\": \"p\", \"output\": \"o\", \"allow\": [], \"level\": \"BASIC\"}\n")
        << 2
        << QByteArray("ERROR: bad request: the e-invoice needs its XML and one of the levels "
                      "MINIMUM, BASIC WL, BASIC, EN 16931, EXTENDED");
    // Any command-line argument is refused with the usage line.
    QTest::newRow("arguments") << QStringList{QStringLiteral("page.html")} << QByteArray() << 2
                               << QByteArray("ERROR: usage: tallyvane-pdf.py < REQUEST");
    // The program ended without a job.
    QTest::newRow("end of input") << QStringList() << QByteArray() << 0 << QByteArray();
}

void TestPdfEngine::scriptRefusesABadRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess script;
    // Runs in an empty temporary folder, so the last check can show the script wrote no file.
    script.setWorkingDirectory(dir.path());
    const Installation installation = pdfInstallation();
    // Runs the script directly, without PdfJob, so its exit code and standard error are seen as
    // they are.
    script.start(installation.python, QStringList{installation.pdfScript} + arguments);
    script.write(request);
    // Closing standard input gives the script its end of input; the "end of input" row sends
    // nothing before that.
    script.closeWriteChannel();
    QVERIFY(script.waitForFinished(60'000));
    QCOMPARE(script.exitCode(), exitCode);
    const QByteArray stderrText = script.readAllStandardError();
    // An empty expected error requires empty standard error; otherwise standard error must start
    // with the expected text.
    if (error.isEmpty())
        QCOMPARE(stderrText, QByteArray());
    else
        QVERIFY2(stderrText.startsWith(error), stderrText.constData());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

QString TestPdfEngine::renderLetter(TempProgramFolder &folder)
{
    // pdf/ must exist before letterRequest names it as the output folder.
    if (!QDir(folder.programDir()).mkpath(QStringLiteral("pdf")))
        return QString();
    return renderFixture(folder, letterInvoice("Consulting"));
}

PdfRequest TestPdfEngine::letterRequest(TempProgramFolder &folder, const QString &html)
{
    // std::nullopt leaves eInvoice empty, which makes a plain PDF. The allowed folders are the
    // ones invoiceOnA4 uses.
    return {html,
            folder.path(QStringLiteral("pdf")),
            {folder.styleDir(), folder.signatureDir(), QFileInfo(html).absolutePath()},
            std::nullopt};
}

void TestPdfEngine::facturXInvoice_data()
{
    // levelName is the text the PDF's metadata must carry for that level.
    QTest::addColumn<FacturXLevel>("level");
    QTest::addColumn<QString>("levelName");
    QTest::newRow("EN 16931") << FacturXLevel::En16931 << "EN 16931";
    QTest::newRow("BASIC WL: the level is the caller's") << FacturXLevel::BasicWl << "BASIC WL";
}

// The plain PDF and the e-invoice of the same page from one waiting engine, as the commands
// will ask for them.
void TestPdfEngine::facturXInvoice()
{
    QFETCH(FacturXLevel, level);
    QFETCH(QString, levelName);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString html = renderLetter(folder);
    QVERIFY(!html.isEmpty());
    const QByteArray xml = exampleCii();
    // Pins the size of the example file, so a change to the file shows here before the byte
    // comparisons below.
    QCOMPARE(xml.size(), 34459);
    const Installation installation = folder.installation();
    PdfEngine engine(installation);
    engine.prepare();
    PdfRequest request = letterRequest(folder, html);
    const JobResult plain = runJob(request, installation, PdfLimits(), &engine);
    QVERIFY2(plain.ok(), qPrintable(plain.error));
    // Prepared again after the plain job, so the e-invoice job also finds a waiting process.
    engine.prepare();
    QVERIFY(engine.isWaiting());
    // The same request with eInvoice set: the same page and the same output folder.
    request.eInvoice = EInvoiceXml{xml, level};
    const JobResult hybrid = runJob(request, installation, PdfLimits(), &engine);
    QVERIFY2(hybrid.ok(), qPrintable(hybrid.error));
    QVERIFY(!engine.isWaiting());
    // Only the two PDFs: the XML handed over and the part file are gone.
    QStringList pdfs{QFileInfo(plain.value).fileName(), QFileInfo(hybrid.value).fileName()};
    pdfs.sort();
    // filesIn also lists hidden files, so a leftover dot file would fail this comparison too.
    QCOMPARE(filesIn(request.outputDir), pdfs);

    const QString attachment = folder.path(QStringLiteral("attachment.xml"));
    // One line per fact, as the facts script prints them; the level line is the only one that
    // differs between rows.
    const QStringList expected{
        "header %PDF-1.7",
        "metadata /Metadata /XML unfiltered",
        "packet {adobe:ns:meta/}xmpmeta",
        "pdfaid:part 3",
        "pdfaid:conformance B",
        "fx:DocumentType INVOICE",
        "fx:DocumentFileName factur-x.xml",
        "fx:Version 1.0",
        "fx:ConformanceLevel " + levelName,
        "extension schema urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0# prefix fx",
        "  property DocumentFileName Text external",
        "  property DocumentType Text external",
        "  property Version Text external",
        "  property ConformanceLevel Text external",
        "dc:title Invoice 17 = Info",
        "xmp:CreateDate dated = Info",
        "xmp:ModifyDate dated = Info",
        "AF 1",
        "  file /Filespec factur-x.xml factur-x.xml /Alternative /EmbeddedFile /text/xml ModDate",
        "EmbeddedFiles factur-x.xml the AF entry",
    };
    QCOMPARE(facturXFacts(hybrid.value, attachment), expected);
    // The attachment pikepdf extracted must equal the XML handed over, byte for byte.
    QCOMPARE(readFile(attachment), xml);
    // Poppler finds the same file and the same bytes.
    QCOMPARE(poppler(QStringLiteral("pdfdetach"), {QStringLiteral("-list"), hybrid.value}),
             QStringLiteral("1 embedded files\n1: factur-x.xml\n"));
    const QString detached = folder.path(QStringLiteral("detached.xml"));
    poppler(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QStringLiteral("1"),
                                          QStringLiteral("-o"), detached, hybrid.value});
    QCOMPARE(readFile(detached), xml);

    // The page is Export PDF's, word for word; the plain PDF carries no e-invoice.
    const QString text = poppler(QStringLiteral("pdftotext"), {plain.value, QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Example Trading")), qPrintable(text));
    // The hybrid PDF's text must equal the plain PDF's text exactly.
    QCOMPARE(poppler(QStringLiteral("pdftotext"), {hybrid.value, QStringLiteral("-")}), text);
    const QByteArray plainBytes = readFile(plain.value);
    QVERIFY(plainBytes.startsWith("%PDF-"));
    QVERIFY(!plainBytes.contains("/EmbeddedFile"));
    QVERIFY(!plainBytes.contains("pdfaid"));
}

// The largest XML either side passes on, byte for byte.
void TestPdfEngine::eInvoiceXmlAtTheBoundIsEmbedded()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString html = renderLetter(folder);
    QVERIFY(!html.isEmpty());
    QByteArray xml = exampleCii();
    // Pads the example with newlines to exactly 1,000,000 bytes: 34,459 bytes of XML plus 965,541
    // newlines.
    xml += QByteArray(1'000'000 - xml.size(), '\n');
    QCOMPARE(xml.size(), 1'000'000);
    PdfRequest request = letterRequest(folder, html);
    request.eInvoice = EInvoiceXml{xml, FacturXLevel::En16931};
    const JobResult result = runJob(request, folder.installation());
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QString detached = folder.path(QStringLiteral("detached.xml"));
    poppler(QStringLiteral("pdfdetach"), {QStringLiteral("-save"), QStringLiteral("1"),
                                          QStringLiteral("-o"), detached, result.value});
    QCOMPARE(readFile(detached), xml);
}

void TestPdfEngine::eInvoiceFailures_data()
{
    QTest::addColumn<QByteArray>("setup"); // the engine's Python runs after it; DIR the test's
    QTest::addColumn<int>("xmlSize");      // -1: the example invoice
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("error");
    // 1,000,001 bytes, one more than the XML the previous test embeds; the message calls that
    // bound 1 MB.
    QTest::newRow("XML one byte over the bound") << QByteArray() << 1'000'001 << JobStatus::Failed
                                                 << "The e-invoice's XML is larger than 1 MB.";
    // Zero bytes of XML.
    QTest::newRow("empty XML") << QByteArray() << 0 << JobStatus::Failed
                               << "The e-invoice's XML is empty.";
    // A module folder ahead of Debian's whose pikepdf cannot be imported, as when the package
    // is not installed; WeasyPrint still loads.
    QTest::newRow("pikepdf missing")
        << QByteArray("PYTHONPATH='DIR/modules'; export PYTHONPATH\n") << -1
        << JobStatus::NotInstalled << "The e-invoice PDF needs pikepdf, which is not installed.";
    // 16 KB, less than the PDF of the page. Python ignores the limit's signal, so the write fails.
    QTest::newRow("file size limit") << QByteArray("ulimit -f 32\n") << -1 << JobStatus::Failed
                                     << "The PDF could not be written: File too large.";
}

// Each ends with its reason and leaves nothing in the private folder: no PDF, no part of one,
// no XML.
void TestPdfEngine::eInvoiceFailures()
{
    QFETCH(QByteArray, setup);
    QFETCH(int, xmlSize);
    QFETCH(JobStatus, status);
    QFETCH(QString, error);
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString html = renderLetter(folder);
    QVERIFY(!html.isEmpty());
    // Every row gets the modules folder with a pikepdf.py that raises ImportError, but only the
    // PYTHONPATH row puts it on Python's path.
    QVERIFY(QDir(folder.programDir()).mkpath(QStringLiteral("modules")));
    QVERIFY(writeFile(folder.path(QStringLiteral("modules/pikepdf.py")),
                      "raise ImportError(\"No module named 'pikepdf'\")\n"));
    Installation installation = folder.installation();
    // Rows with setup run Python through the wrapper script, and DIR becomes the program folder.
    if (!setup.isEmpty())
        QVERIFY(useWrappedPython(installation, folder.path(QStringLiteral("python3")),
                                 setup.replace("DIR", QFile::encodeName(folder.programDir()))));
    PdfRequest request = letterRequest(folder, html);
    // A negative xmlSize uses the example invoice. Otherwise the XML is that many '<' bytes, which
    // matter only for their size.
    request.eInvoice =
        EInvoiceXml{xmlSize < 0 ? exampleCii() : QByteArray(xmlSize, '<'), FacturXLevel::En16931};
    const JobResult result = runJob(request, installation);
    QCOMPARE(result.status, status);
    QCOMPARE(result.error, error);
    QVERIFY(result.value.isEmpty());
    // The output folder must be empty, hidden files included.
    QCOMPARE(filesIn(request.outputDir), QStringList());
}

// Export PDF goes on without pikepdf.
void TestPdfEngine::plainPdfNeedsNoPikepdf()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString html = renderLetter(folder);
    QVERIFY(!html.isEmpty());
    QVERIFY(QDir(folder.programDir()).mkpath(QStringLiteral("modules")));
    QVERIFY(writeFile(folder.path(QStringLiteral("modules/pikepdf.py")),
                      "raise ImportError(\"No module named 'pikepdf'\")\n"));
    Installation installation = folder.installation();
    // Puts the failing pikepdf ahead of the installed one. A request without eInvoice must still
    // succeed.
    QVERIFY(useWrappedPython(installation, folder.path(QStringLiteral("python3")),
                             "PYTHONPATH='" + QFile::encodeName(folder.programDir()) +
                                 "modules'; export PYTHONPATH\n"));
    const JobResult result = runJob(letterRequest(folder, html), installation);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(readFile(result.value).startsWith("%PDF-"));
}

// Runs the tests under a QCoreApplication with no GUI, whose event loop serves the jobs, the
// signal spy and the QTRY waits.
QTEST_GUILESS_MAIN(TestPdfEngine)
#include "tst_pdfengine.moc"
