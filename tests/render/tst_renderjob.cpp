#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/ProcessProbe.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

// Both types travel through QTest data columns and QFETCH, which need them known to the meta-type
// system.
Q_DECLARE_METATYPE(tv::RenderLimits)
Q_DECLARE_METATYPE(tv::JobStatus)

namespace {

// The exact tag every rendered page must carry right after <head> and a newline; the tests match
// it byte for byte, so its spacing and quoting must equal what the worker writes.
const QByteArray policyMeta =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: "
    "data:; style-src 'unsafe-inline' file:\">";

// A file that cannot be opened reads as an empty array, so a missing page fails the later contains
// checks rather than stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The invoice starts with a UTF-8 byte order mark and uses CRLF line ends; its stylesheet
// instruction points at ../Styles/<sheet>, which from the folder's Data/ resolves to its Styles/
// folder.
QByteArray invoiceWith(const QByteArray &children, const QByteArray &sheet = "S.xsl")
{
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/" +
           sheet + "\"?>\r\n<Invoice>\r\n" + children + "</Invoice>\r\n";
}

// Wraps templates in an XSLT 1.0 sheet with UTF-8 output; output is "html" except where a test
// asks for "xml".
QByteArray sheet(const QByteArray &templates, const QByteArray &output = "html")
{
    return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
           "<xsl:output method=\"" +
           output + "\" encoding=\"UTF-8\"/>\n" + templates + "\n</xsl:stylesheet>\n";
}

// A template that calls itself twice per level: 2^depth calls, each adding an element when
// grow is set, so that memory grows without end, or else only processor time is spent.
QByteArray doublingSheet(int depth, bool grow)
{
    const QByteArray open = grow ? "<b>" : "";
    const QByteArray close = grow ? "</b>" : "";
    // Each level emits this call twice with n one smaller, so depth 34 makes 2^34, about 17
    // billion, leaf calls, and depth 40 about 1.1 trillion, which no limit in the tests lets
    // finish.
    const QByteArray call = "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" "
                            "select=\"$n - 1\"/></xsl:call-template>";
    // The root template starts the recursion inside html and body, so any nested <b> elements end
    // up in the page body.
    return sheet("<xsl:template match=\"/\"><html><body><xsl:call-template name=\"twice\">"
                 "<xsl:with-param name=\"n\" select=\"" +
                 QByteArray::number(depth) +
                 "\"/></xsl:call-template></body></html></xsl:template>\n"
                 "<xsl:template name=\"twice\"><xsl:param name=\"n\"/>"
                 "<xsl:if test=\"$n &gt; 0\">" +
                 open + call + call + close + "</xsl:if></xsl:template>");
}

// A text doubled 26 times: a 64 MiB page from a small sheet.
QByteArray hugePageSheet()
{
    // Each step passes concat($s, $s) and n - 1, starting from 'x' and 26, so the value written at
    // n = 0 is 2^26 = 67,108,864 characters, above the default limit of 50,000,000 page bytes.
    return sheet("<xsl:template match=\"/\"><html><body><xsl:call-template name=\"grow\">"
                 "<xsl:with-param name=\"s\" select=\"'x'\"/><xsl:with-param name=\"n\" "
                 "select=\"26\"/></xsl:call-template></body></html></xsl:template>\n"
                 "<xsl:template name=\"grow\"><xsl:param name=\"s\"/><xsl:param name=\"n\"/>"
                 "<xsl:choose><xsl:when test=\"$n &gt; 0\"><xsl:call-template name=\"grow\">"
                 "<xsl:with-param name=\"s\" select=\"concat($s, $s)\"/><xsl:with-param "
                 "name=\"n\" select=\"$n - 1\"/></xsl:call-template></xsl:when>"
                 "<xsl:otherwise><xsl:value-of select=\"$s\"/></xsl:otherwise></xsl:choose>"
                 "</xsl:template>");
}

// About 400 KB: one 100 KB entity referenced 100,000 times, which an XML parser that
// substitutes entities would blow up to 10 GB.
QByteArray entityBomb()
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\n"
                       "<!DOCTYPE Invoice [<!ENTITY e \"" +
                       QByteArray(100'000, 'X') + "\">]>\n<Invoice><Comment>";
    // Each reference is 3 bytes, so the Comment holds 300,000 bytes while the references stay
    // unexpanded; that is the length the entity bomb row expects.
    for (int i = 0; i < 100'000; ++i)
        bytes += "&e;";
    return bytes + "</Comment></Invoice>\n";
}

// Prints the first 12 characters of the Comment and its string length, so a test can tell whether
// entities were expanded without the page holding the whole text.
const QByteArray showComment =
    sheet("<xsl:template match=\"/\"><html><head><title>t</title></head><body><p>"
          "<xsl:value-of select=\"substring(Invoice/Comment, 1, 12)\"/></p><p>length "
          "<xsl:value-of select=\"string-length(Invoice/Comment)\"/></p></body></html>"
          "</xsl:template>");

// The resident memory of this process, in kB.
qint64 residentKb()
{
    // Reads the Linux /proc status of this process; a line such as "VmRSS:   12345 kB" gives 12345
    // once the six-character label is cut, the rest trimmed and the first space-separated token
    // taken. Without the file or the line the result is -1, which the caller rejects.
    const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Sets all four limits at once; the default page size of 50,000,000 bytes equals the one in
// defaultArguments.
RenderLimits limitsOf(long long memoryBytes, int cpuSeconds, int timeoutMs,
                      long long pageBytes = 50'000'000)
{
    RenderLimits limits;
    limits.memoryBytes = memoryBytes;
    limits.cpuSeconds = cpuSeconds;
    limits.timeoutMs = timeoutMs;
    limits.pageBytes = pageBytes;
    return limits;
}

// Show Invoice of the invoice at path with the built worker and the default limits, waiting
// as the program waits; the page goes to the folder's out/.
JobResult render(const TempProgramFolder &folder, const QString &path,
                 const QStringList &signatureNames = {})
{
    const Installation installation = folder.installation();
    // pagePathIn names the page after the invoice inside out/, so a.xml renders to out/a.html.
    RenderJob job(PageRequest{path, folder.styleDir(),
                              pagePathIn(folder.path(QStringLiteral("out")), path), signatureNames},
                  installation);
    return waitForJob(job);
}

// Makes the installation's render worker a shell script in the program folder, for the
// client's side of the protocol: $dir is the program folder; the script runs beforeRequest,
// reads the request line, sets $page to the page the request names, then runs body.
bool useStandInWorker(Installation &installation, TempProgramFolder &folder, const QByteArray &body,
                      const QByteArray &beforeRequest = QByteArray())
{
    // The script sets dir in single quotes, runs beforeRequest before touching its input, reads
    // exactly one raw line, and takes page with a sed pattern that finds "page":"…" in the JSON; a
    // page path holding a double quote would not be found.
    const QString path = folder.putFile(
        QStringLiteral("bin/tallyvane-render"),
        "#!/bin/sh\ndir='" + QFile::encodeName(folder.programDir()) + "'\n" + beforeRequest +
            "IFS= read -r request\n"
            "page=$(printf '%s\\n' \"$request\" | sed -n "
            "'s/.*\"page\":\"\\([^\"]*\\)\".*/\\1/p')\n" +
            body + "\n");
    installation.renderWorker = path;
    // The script must be executable for the job to start it; the result is what the callers check
    // with QVERIFY.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Stand-in lines that write the page with the worker's arguments in it.
const QByteArray writePage = "mkdir -p \"${page%/*}\" && printf '%s' \"$*\" > \"$page\"\n";

bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// The pages anywhere under folder.
QStringList pagesUnder(const QString &folder)
{
    QStringList pages;
    // Hidden files are included, so a hidden .html page also counts as one left behind.
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.append(it.next());
    return pages;
}

// The arguments a job sends for default RenderLimits: 1073741824 bytes (1 GiB) of memory, 20
// processor seconds and 50,000,000 page bytes, as the default row of requestAsTheWorkerGetsIt
// shows.
const QStringList defaultArguments{"--memory-bytes", "1073741824", "--cpu-seconds", "20",
                                   "--page-bytes",   "50000000"};

} // namespace

class TestRenderJob : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void hostileInputsEndWithinLimits_data();
    void hostileInputsEndWithinLimits();
    void signatureOnlyFromTheList_data();
    void signatureOnlyFromTheList();
    void signatureMatchFollowsTheLocale_data();
    void signatureMatchFollowsTheLocale();
    void policyWhateverTheSheetWrites_data();
    void policyWhateverTheSheetWrites();
    void importsFromTheStyleFolderOnly_data();
    void importsFromTheStyleFolderOnly();
    void workerReadsOneRequest_data();
    void workerReadsOneRequest();

    void pagePathBesideTheOutputFolder_data();
    void pagePathBesideTheOutputFolder();
    void requestAsTheWorkerGetsIt_data();
    void requestAsTheWorkerGetsIt();
    void viewRequestAsTheWorkerGetsIt();
    void noOutputFolderStartsNoWorker();
    void cancelEndsTheWorker();
    void workerAnswers_data();
    void workerAnswers();
    void waitingWorkerTakesTheNextJob_data();
    void waitingWorkerTakesTheNextJob();
    void waitingWorkerOfAnotherProgramIsNotUsed();
    void engineEndsItsWaitingWorker();
};

// Runs once before every other test; if the built worker is not executable, the whole run stops
// here rather than in each test.
void TestRenderJob::initTestCase()
{
    TempProgramFolder folder;
    QVERIFY(QFileInfo(folder.installation().renderWorker).isExecutable());
}

void TestRenderJob::hostileInputsEndWithinLimits_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("expected"); // the error, or a paragraph of the page
    // Bytes the page must not contain; checked only on rows that end Done.
    QTest::addColumn<QByteArray>("absent");

    const QByteArray plain = invoiceWith("<Comment>c</Comment>");
    const RenderLimits defaults;
    // The page must show 300,000 characters and no run of ten X, so the worker keeps the
    // references as text rather than substituting the 100,000-byte entity.
    QTest::newRow("entity bomb in the invoice: shown as Open reads it")
        << entityBomb() << showComment << defaults << JobStatus::Done
        << QStringLiteral("<p>length 300000</p>") << QByteArray("XXXXXXXXXX");
    // 1LL << 30 is 1 GiB of memory, with 120 seconds of both processor and wall-clock time, so
    // only the memory limit can end this sheet.
    QTest::newRow("template calling itself twice per level, 34 deep: 1 GiB")
        << plain << doublingSheet(34, true) << limitsOf(1LL << 30, 120, 120'000)
        << JobStatus::Failed << QStringLiteral("The style sheet used more than 1 GiB of memory.")
        << QByteArray();
    // 256LL << 20 is 268,435,456 bytes, which the message gives as 256 MiB.
    QTest::newRow("the same with 256 MiB")
        << plain << doublingSheet(34, true) << limitsOf(256LL << 20, 120, 120'000)
        << JobStatus::Failed << QStringLiteral("The style sheet used more than 256 MiB of memory.")
        << QByteArray();
    // With grow off, memory stays small; 1 processor second against a 60-second wall clock lets
    // the processor limit end it first.
    QTest::newRow("processor time")
        << plain << doublingSheet(40, false) << limitsOf(1LL << 30, 1, 60'000) << JobStatus::Failed
        << QStringLiteral("The style sheet used more than 1 second of processor time.")
        << QByteArray();
    // The wall clock of 1000 ms falls well before 60 processor seconds; a wall-clock end is
    // TimedOut rather than Failed, and 1000 ms is shown as "1 second".
    QTest::newRow("wall-clock time")
        << plain << doublingSheet(40, false) << limitsOf(1LL << 30, 60, 1000) << JobStatus::TimedOut
        << QStringLiteral("The style sheet took longer than 1 second.") << QByteArray();
    // The default page limit of 50,000,000 bytes is shown in decimal units as "50 MB", against 64
    // MiB of output.
    QTest::newRow("page of 64 MiB")
        << plain << hugePageSheet() << defaults << JobStatus::Failed
        << QStringLiteral("The page would be larger than 50 MB.") << QByteArray();
}

void TestRenderJob::hostileInputsEndWithinLimits()
{
    QFETCH(QByteArray, invoice);
    QFETCH(QByteArray, styleSheet);
    QFETCH(RenderLimits, limits);
    QFETCH(JobStatus, status);
    QFETCH(QString, expected);
    QFETCH(QByteArray, absent);

    TempProgramFolder folder;
    const Installation installation = folder.installation();
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);
    // Taken before the job starts, to show afterwards that the worker's memory use never reaches
    // this process.
    const qint64 residentBefore = residentKb();
    QVERIFY(residentBefore > 0);

    // Each limit shows in its own text; a limit that did not hold would end the rendering
    // with another one, or not at all.
    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path)},
                  installation);
    // The limits must be set before start(), since the worker gets them as its arguments.
    job.setLimits(limits);
    QSignalSpy finished(&job, &RenderJob::finished);
    job.start();
    // Waits for the job's own wall clock plus 10 seconds, for example 120,000 + 10,000 ms, so a
    // job that ignored its clock fails here rather than hanging the run.
    QVERIFY(finished.wait(limits.timeoutMs + 10'000));
    QCOMPARE(finished.size(), 1);
    // The single argument of finished is the JobResult, carried in a QVariant.
    const auto result = finished.first().first().value<JobResult>();
    QCOMPARE(result.status, status);

    if (status == JobStatus::Done) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The page of Data/a.xml is out/a.html in the test folder.
        QCOMPARE(result.value, folder.path(QStringLiteral("out/a.html")));
        const QByteArray html = readFile(result.value);
        QVERIFY2(html.contains(expected.toUtf8()), html.left(2000).constData());
        QVERIFY(!html.contains(absent));
    } else {
        QCOMPARE(result.error, expected);
        QVERIFY(result.value.isEmpty());
        // Neither the page nor a part of it is left behind.
        QCOMPARE(QDir(folder.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // Whatever the worker used, this process stays as it was.
    QVERIFY2(residentKb() - residentBefore < 16 * 1024,
             qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(residentBefore).arg(residentKb())));
}
void TestRenderJob::signatureOnlyFromTheList_data()
{
    // The signature text; PORT becomes the port of a listener on 127.0.0.1.
    QTest::addColumn<QByteArray>("signature"); // PORT: a listener on 127.0.0.1
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("image"); // the <img> of the page; empty: none

    const QStringList list{"sig.png", "Jane Doe.png"};
    QTest::newRow("a file of the list") << QByteArray("../Signatures/sig.png") << list
                                        << QByteArray("<img src=\"../Signatures/sig.png\">");
    // The match ignores case, but the src uses the list's own spelling, with the blank written as
    // %20.
    QTest::newRow("other capitals: as the list spells it")
        << QByteArray("../Signatures/JANE DOE.PNG") << list
        << QByteArray("<img src=\"../Signatures/Jane%20Doe.png\">");
    // Each remaining row must yield no <img> and an empty paragraph: the worker removes the
    // Signature text itself, not only the image.
    QTest::newRow("not in the list")
        << QByteArray("../Signatures/other.png") << list << QByteArray();
    QTest::newRow("empty list") << QByteArray("../Signatures/sig.png") << QStringList()
                                << QByteArray();
    // PORT points at the live listener, so a fetch would show up as a connection at the end of the
    // test.
    QTest::newRow("web address") << QByteArray("http://127.0.0.1:PORT/sig.png")
                                 << QStringList{"sig.png"} << QByteArray();
    QTest::newRow("web address after the folder")
        << QByteArray("../Signatures/http://127.0.0.1:PORT/sig.png") << QStringList{"sig.png"}
        << QByteArray();
    QTest::newRow("up and out") << QByteArray("../../etc/passwd") << QStringList{"passwd"}
                                << QByteArray();
    QTest::newRow("out through the folder")
        << QByteArray("../Signatures/../../etc/passwd") << QStringList{"passwd"} << QByteArray();
    QTest::newRow("file URL") << QByteArray("file:///etc/passwd") << QStringList{"passwd"}
                              << QByteArray();
    QTest::newRow("backslashes") << QByteArray("..\\Signatures\\sig.png") << list << QByteArray();
    QTest::newRow("a bare name") << QByteArray("sig.png") << list << QByteArray();
    // The Signature element's text is split over children; joined, it would form a web address
    // followed by a listed name.
    QTest::newRow("text in child elements")
        << QByteArray("<a>http://127.0.0.1:PORT/</a><b>sig.png</b>") << list << QByteArray();
}

void TestRenderJob::signatureOnlyFromTheList()
{
    QFETCH(QByteArray, signature);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, image);

    QTcpServer listener;
    // Listening on a free port on the loopback address; waitForNewConnection(0) at the end proves
    // the worker never connected.
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    signature.replace("PORT", QByteArray::number(listener.serverPort()));
    TempProgramFolder folder;
    // The sheet makes an <img> from the Signature text whenever it is not empty and also prints it
    // in brackets, so the page shows both the image and what was left of the text.
    folder.putStyle(QStringLiteral("S.xsl"),
                    sheet("<xsl:template match=\"/\"><html><head><title>t</title></head><body>"
                          "<xsl:if test=\"Invoice/Signature != ''\"><img "
                          "src=\"{Invoice/Signature}\"/></xsl:if><p>[<xsl:value-of "
                          "select=\"Invoice/Signature\"/>]</p></body></html></xsl:template>"));
    const QString path = folder.putData(QStringLiteral("a.xml"),
                                        invoiceWith("<Signature>" + signature + "</Signature>"));

    // The listed names go into the request as the signatures the worker may use.
    const JobResult result = render(folder, path, names);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    // The policy must come straight after <head> and a newline on every page, accepted or not.
    QVERIFY2(html.contains("<head>\n" + policyMeta), html.constData());
    // An empty image column means the signature was refused: no image and "[]" for its text.
    if (image.isEmpty()) {
        QVERIFY2(!html.contains("<img"), html.constData());
        QVERIFY2(html.contains("<p>[]</p>"), html.constData());
    } else {
        QVERIFY2(html.contains(image), html.constData());
    }
    // Neither the address nor the path may appear anywhere on the page, not even as text.
    QVERIFY(!html.contains("127.0.0.1"));
    QVERIFY(!html.contains("passwd"));
    QVERIFY(!listener.waitForNewConnection(0));
}

void TestRenderJob::signatureMatchFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("image"); // empty: none
    QTest::newRow("English: I and i are one letter")
        << QByteArray("en_GB.UTF-8") << QByteArray("<img src=\"../Signatures/invoice.png\">");
    // Open does not select this entry either.
    QTest::newRow("Turkish: I is not i") << QByteArray("tr_TR.UTF-8") << QByteArray();
}

// The worker matches the signature as Open matches it: by the user's locale.
void TestRenderJob::signatureMatchFollowsTheLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, image);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"),
                    sheet("<xsl:template match=\"/\"><html><head><title>t</title></head><body>"
                          "<xsl:if test=\"Invoice/Signature != ''\"><img "
                          "src=\"{Invoice/Signature}\"/></xsl:if></body></html></xsl:template>"));
    const QString path = folder.putData(
        QStringLiteral("a.xml"), invoiceWith("<Signature>../Signatures/INVOICE.PNG</Signature>"));

    // The job's worker inherits this process's environment, so LC_ALL is set just around the
    // render and then restored, or unset if it had no value, leaving later tests unaffected.
    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    // The invoice names the signature in capitals and the list holds it in lower case, so only a
    // case-insensitive match in the given locale finds it.
    const JobResult result = render(folder, path, {QStringLiteral("invoice.png")});
    if (before.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", before);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    if (image.isEmpty())
        QVERIFY2(!html.contains("<img"), html.constData());
    else
        QVERIFY2(html.contains(image), html.constData());
}

void TestRenderJob::policyWhateverTheSheetWrites_data()
{
    // A sheet writing its own markup; PORT becomes the listener's port.
    QTest::addColumn<QByteArray>("styleSheet"); // PORT: a listener on 127.0.0.1
    QTest::addColumn<QByteArray>("markup");     // what the sheet wrote, after the policy

    // Wraps a whole page body into one root template, with the output method selectable.
    const auto page = [](const QByteArray &body, const QByteArray &output = "html") {
        return sheet("<xsl:template match=\"/\">" + body + "</xsl:template>", output);
    };
    QTest::newRow("script in the head")
        << page("<html><head><script>alert(1)</script><title>t</title></head><body/></html>")
        << QByteArray("<script>alert(1)</script>");
    QTest::newRow("remote image") << page("<html><body><img src=\"http://127.0.0.1:PORT/x.png\"/>"
                                          "</body></html>")
                                  << QByteArray("<img src=\"http://127.0.0.1:PORT/x.png\">");
    QTest::newRow("no head") << page("<html><body><script>alert(1)</script></body></html>")
                             << QByteArray("<script>alert(1)</script>");
    QTest::newRow("script before the head")
        << page("<html><script>alert(1)</script><head><title>t</title></head></html>")
        << QByteArray("<script>alert(1)</script>");
    QTest::newRow("no html element")
        << page("<script>alert(1)</script><p>x</p>") << QByteArray("<script>alert(1)</script>");
    QTest::newRow("something before the html element")
        << page("<script>alert(1)</script><html><head/><body/></html>")
        << QByteArray("<script>alert(1)</script>");
    // Unescaped text must still come out escaped, so it cannot open a tag before the policy.
    QTest::newRow("unescaped text before the html element: written as text")
        << page("<xsl:text disable-output-escaping=\"yes\">&lt;script&gt;alert(1)&lt;/script&gt;"
                "</xsl:text><html><head/><body/></html>")
        << QByteArray("&lt;script&gt;alert(1)&lt;/script&gt;");
    // The sheet's own, laxer policy stays in the page but after the strict one, which must still
    // appear exactly once.
    QTest::newRow("a laxer policy of its own")
        << page("<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                "*\"/></head><body/></html>")
        << QByteArray("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src *\">");
    // With XML output the sheet's image keeps its self-closing form.
    QTest::newRow("XML output")
        << page("<html><head/><body><img src=\"http://127.0.0.1:PORT/x.png\"/></body></html>",
                "xml")
        << QByteArray("<img src=\"http://127.0.0.1:PORT/x.png\"/>");
}

void TestRenderJob::policyWhateverTheSheetWrites()
{
    QFETCH(QByteArray, styleSheet);
    QFETCH(QByteArray, markup);

    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    const QByteArray port = QByteArray::number(listener.serverPort());
    // The same port goes into the sheet and into the expected markup, so the comparison matches
    // what the sheet wrote.
    styleSheet.replace("PORT", port);
    markup.replace("PORT", port);
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    const JobResult result = render(folder, path);
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    // The policy is the first element of the page: the head comes first in <html>, the
    // policy first in the head.
    const qsizetype policy = html.indexOf(policyMeta.chopped(1));
    // Greater than zero, because at least <head> must come before the policy.
    QVERIFY2(policy > 0, html.constData());
    // The strict policy appears once; a second copy elsewhere would show that it was added more
    // than once.
    QCOMPARE(html.count("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'"), 1);
    const QByteArray before = html.left(policy);
    // Before the policy, once <html> and <head> are removed, each remaining '<' must open a
    // DOCTYPE or an XML declaration; for "<!DOCTYPE html>\n<html><head>" that is one '<' and one
    // DOCTYPE.
    QVERIFY2(QByteArray(before).replace("<html>", "").replace("<head>", "").count('<') ==
                 before.count("<!DOCTYPE") + before.count("<?xml "),
             html.constData());
    // The sheet's markup is kept but comes after the policy.
    const qsizetype wrote = html.indexOf(markup);
    QVERIFY2(wrote > policy, html.constData());
    // A script may remain only when its first appearance follows the policy.
    QVERIFY(!html.contains("<script>alert(1)</script>") || html.indexOf("<script>") > policy);
    QVERIFY(!listener.waitForNewConnection(0));
}

void TestRenderJob::importsFromTheStyleFolderOnly_data()
{
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("expected"); // a paragraph of the page, or the error; DIR the folder

    QTest::newRow("import of a sibling")
        << QByteArray("<xsl:import href=\"Other.xsl\"/>") << QStringLiteral("<p>imported: K</p>");
    QTest::newRow("include of a sibling")
        << QByteArray("<xsl:include href=\"Other.xsl\"/>") << QStringLiteral("<p>imported: K</p>");
    QTest::newRow("import from a folder in the style folder")
        << QByteArray("<xsl:import href=\"parts/Part.xsl\"/>") << QStringLiteral("<p>part: K</p>");
    QTest::newRow("import from the program folder")
        << QByteArray("<xsl:import href=\"../x.xsl\"/>")
        << QStringLiteral(
               "The style sheet \"S.xsl\" was stopped: it tried to read the file DIR/x.xsl.");
    QTest::newRow("import by absolute path")
        << QByteArray("<xsl:import href=\"DIR/x.xsl\"/>")
        << QStringLiteral(
               "The style sheet \"S.xsl\" was stopped: it tried to read the file DIR/x.xsl.");
    QTest::newRow("include from the program folder")
        << QByteArray("<xsl:include href=\"../x.xsl\"/>")
        << QStringLiteral(
               "The style sheet \"S.xsl\" was stopped: it tried to read the file DIR/x.xsl.");
    QTest::newRow("import from the network")
        << QByteArray("<xsl:import href=\"http://127.0.0.1:9/x.xsl\"/>")
        << QStringLiteral("The style sheet \"S.xsl\" was stopped: it tried to read "
                          "http://127.0.0.1:9/x.xsl from the network.");
}

void TestRenderJob::importsFromTheStyleFolderOnly()
{
    QFETCH(QByteArray, instruction);
    QFETCH(QString, expected);

    TempProgramFolder folder;
    // The same cleaned spelling of the folder fills the absolute href and the expected error text,
    // so the two compare equal.
    const QString dir = QDir::cleanPath(folder.programDir());
    // Each sheet prints its own word before the Kind value, so the paragraph on the page tells
    // which file was read: imported, part or outside.
    const QByteArray shows = "<xsl:template match=\"/\"><html><body><p>%1: <xsl:value-of "
                             "select=\"Invoice/Kind\"/></p></body></html></xsl:template>";
    folder.putStyle(QStringLiteral("Other.xsl"),
                    sheet(QByteArray(shows).replace("%1", "imported")));
    folder.putFile(QStringLiteral("Styles/parts/Part.xsl"),
                   sheet(QByteArray(shows).replace("%1", "part")));
    // A sheet in the program folder, outside Styles/; a page saying "outside" would show it had
    // been read.
    folder.putFile(QStringLiteral("x.xsl"), sheet(QByteArray(shows).replace("%1", "outside")));
    instruction.replace("DIR", QFile::encodeName(dir));
    // S.xsl holds nothing but the instruction, so all its output comes from the sheet it imports
    // or includes.
    folder.putStyle(QStringLiteral("S.xsl"),
                    "<xsl:stylesheet version=\"1.0\" "
                    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n" +
                        instruction + "\n</xsl:stylesheet>\n");
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    const JobResult result = render(folder, path);
    // Rows whose expectation starts with <p> must render; the others must fail with that exact
    // error.
    if (expected.startsWith(QLatin1String("<p>"))) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(readFile(result.value).contains(expected.toUtf8()));
    } else {
        QCOMPARE(result.error, QString(expected).replace(QLatin1String("DIR"), dir));
        // A refused import leaves no page.
        QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    }
}

void TestRenderJob::workerReadsOneRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request"); // DIR/ the program folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("page"); // in the program folder; empty: no page anywhere

    // A complete request whose page lies in elsewhere/, outside out/, to show that the worker
    // writes exactly where the request says.
    const QByteArray full = "{\"invoice\":\"DIR/Data/a.xml\",\"styles\":\"DIR/Styles/\","
                            "\"page\":\"DIR/elsewhere/b.html\",\"signatures\":[],"
                            "\"decimalSeparator\":\".\"}\n";
    // As a worker started ahead of its page ends when the program ends first.
    QTest::newRow("end of input: no page") << defaultArguments << QByteArray() << 6 << QString();
    QTest::newRow("a blank line") << defaultArguments << QByteArray("\n") << 6 << QString();
    QTest::newRow("not JSON") << defaultArguments << QByteArray("Data/a.xml\n") << 5 << QString();
    QTest::newRow("no page named")
        << defaultArguments
        << QByteArray("{\"invoice\":\"DIR/Data/a.xml\",\"styles\":\"DIR/Styles/\","
                      "\"decimalSeparator\":\".\"}\n")
        << 5 << QString();
    QTest::newRow("no decimal separator")
        << defaultArguments
        << QByteArray("{\"invoice\":\"DIR/Data/a.xml\",\"styles\":\"DIR/Styles/\","
                      "\"page\":\"DIR/elsewhere/b.html\"}\n")
        << 5 << QString();
    // Besides the value "x", this row also leaves out --page-bytes.
    QTest::newRow("a limit that is no number")
        << QStringList{"--memory-bytes", "1073741824", "--cpu-seconds", "x"} << full << 5
        << QString();
    QTest::newRow("an option of no meaning")
        << QStringList(defaultArguments) + QStringList{"--verbose", "1"} << full << 5 << QString();
    QTest::newRow("an option without its value")
        << QStringList(defaultArguments) + QStringList{"--page-bytes"} << full << 5 << QString();
    QTest::newRow("the page where the request says")
        << defaultArguments << full << 0 << QStringLiteral("elsewhere/b.html");
    // Dropping the final newline must still be accepted as a whole request line.
    QTest::newRow("input ending without the line break")
        << defaultArguments << full.chopped(1) << 0 << QStringLiteral("elsewhere/b.html");
}

// The worker's side of the protocol: limits as arguments, then one request line.
void TestRenderJob::workerReadsOneRequest()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(int, exitCode);
    QFETCH(QString, page);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"));
    folder.putData(QStringLiteral("a.xml"), invoiceWith("<InvoiceNumber>42</InvoiceNumber>"));
    // Every DIR/ becomes the encoded program folder, giving absolute paths in the request.
    request.replace("DIR/", QFile::encodeName(folder.programDir()));

    QProcess worker;
    // The built worker is run directly, with no RenderJob in between, so the test sees only its
    // own handling of arguments and input.
    worker.start(folder.installation().renderWorker, arguments);
    worker.write(request);
    // Closing its input gives the worker end of input; without it the rows that send nothing, or
    // no line break, would keep it waiting for more.
    worker.closeWriteChannel();
    QVERIFY(worker.waitForFinished(60'000));
    QCOMPARE(worker.exitStatus(), QProcess::NormalExit);
    QCOMPARE(worker.exitCode(), exitCode);
    // Whether it renders or refuses, the worker prints nothing on standard output in these rows.
    QCOMPARE(worker.readAllStandardOutput(), QByteArray());
    if (page.isEmpty()) {
        // No page may exist anywhere under the folder, not even one in another place.
        QCOMPARE(pagesUnder(folder.programDir()), QStringList());
    } else {
        QCOMPARE(pagesUnder(folder.programDir()), QStringList{folder.path(page)});
        QVERIFY(readFile(folder.path(page)).contains("<p>42</p>"));
    }
}

void TestRenderJob::pagePathBesideTheOutputFolder_data()
{
    QTest::addColumn<QString>("invoicePath");
    QTest::addColumn<QString>("outputDir");
    QTest::addColumn<QString>("page");

    QTest::newRow("plain") << "/home/u/Tallyvane/Data/a.xml"
                           << "/tmp/Tallyvane-x"
                           << "/tmp/Tallyvane-x/a.html";
    QTest::newRow("folder with its slash") << "/home/u/Tallyvane/Data/a.xml"
                                           << "/tmp/Tallyvane-x/"
                                           << "/tmp/Tallyvane-x/a.html";
    QTest::newRow("blank in the name") << "/home/u/Tallyvane/Data/March 2024.xml"
                                       << "/tmp/p"
                                       << "/tmp/p/March 2024.html";
    // Only ".xml" is replaced, so v1.2.xml becomes v1.2.html.
    QTest::newRow("only the last extension goes") << "/home/u/Tallyvane/Data/v1.2.xml"
                                                  << "/tmp/p"
                                                  << "/tmp/p/v1.2.html";
    QTest::newRow("no extension") << "/home/u/Tallyvane/Data/README"
                                  << "/tmp/p"
                                  << "/tmp/p/README.html";
    QTest::newRow("a received PDF") << "/home/u/Downloads/bill.pdf"
                                    << "/tmp/p"
                                    << "/tmp/p/bill.html";
    // Not the current folder: the job refuses the request (noOutputFolderStartsNoWorker).
    QTest::newRow("no output folder") << "/home/u/Tallyvane/Data/a.xml"
                                      << ""
                                      << "";
}

void TestRenderJob::pagePathBesideTheOutputFolder()
{
    QFETCH(QString, invoicePath);
    QFETCH(QString, outputDir);
    QFETCH(QString, page);

    // pagePathIn is checked on its own, without starting a worker.
    QCOMPARE(pagePathIn(outputDir, invoicePath), page);
}

void TestRenderJob::requestAsTheWorkerGetsIt_data()
{
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<QByteArray>("seen"); // its arguments and its request line; DIR/ the folder

    // The JSON keys arrive sorted byte by byte, no styleSheet key is sent when none is chosen, and
    // signatures is an empty array.
    QTest::newRow("the defaults")
        << QStringList() << QString() << QChar(u'.') << RenderLimits()
        << QByteArray(
               "--memory-bytes 1073741824 --cpu-seconds 20 --page-bytes 50000000\n"
               "{\"decimalSeparator\":\".\",\"invoice\":\"DIR/Data/a.xml\","
               "\"page\":\"DIR/out/a.html\",\"signatures\":[],\"styles\":\"DIR/Styles/\"}\n");
    // The wall clock is the program's own: the worker never hears of it.
    QTest::newRow("a chosen sheet, signatures, a comma and other limits")
        << QStringList{"Jane Doe.png", "sig.png"} << QStringLiteral("T.xsl") << QChar(u',')
        << limitsOf(256LL << 20, 5, 7000, 1000)
        << QByteArray("--memory-bytes 268435456 --cpu-seconds 5 --page-bytes 1000\n"
                      "{\"decimalSeparator\":\",\",\"invoice\":\"DIR/Data/a.xml\","
                      "\"page\":\"DIR/out/a.html\",\"signatures\":[\"Jane Doe.png\",\"sig.png\"],"
                      "\"styleSheet\":\"T.xsl\",\"styles\":\"DIR/Styles/\"}\n");
}

void TestRenderJob::requestAsTheWorkerGetsIt()
{
    QFETCH(QStringList, signatures);
    QFETCH(QString, styleSheet);
    QFETCH(QChar, separator);
    QFETCH(RenderLimits, limits);
    QFETCH(QByteArray, seen);

    TempProgramFolder folder;
    Installation installation = folder.installation();
    QVERIFY(useStandInWorker(installation, folder,
                             "printf '%s\\n%s\\n' \"$*\" \"$request\" > \"$dir/seen\"\n" +
                                 writePage + "exit 0"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    // The fields are, in order, the invoice, the style folder, the page, the signatures and the
    // chosen sheet; the decimal separator is set on its own.
    PageRequest request{path, folder.styleDir(), pagePathIn(folder.path("out"), path), signatures,
                        styleSheet};
    request.decimalSeparator = separator;
    RenderJob job(request, installation);
    job.setLimits(limits);
    const JobResult result = waitForJob(job);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The comparison is exact, so both the argument order and the JSON spelling are fixed.
    QCOMPARE(folder.read(QStringLiteral("seen")),
             seen.replace("DIR/", QFile::encodeName(folder.programDir())));
}

// View E-Invoice's request: the received file and the view sheets in place of the invoice,
// the style folder and the signatures; the page is named after the received file.
void TestRenderJob::viewRequestAsTheWorkerGetsIt()
{
    TempProgramFolder folder;
    Installation installation = folder.installation();
    QVERIFY(useStandInWorker(installation, folder,
                             "printf '%s\\n%s\\n' \"$*\" \"$request\" > \"$dir/seen\"\n" +
                                 writePage + "exit 0"));
    // The request names the received file, the view sheets and the page; the locale fields go into
    // the JSON one by one.
    ViewRequest request;
    request.receivedPath = folder.path(QStringLiteral("in/bill.pdf"));
    request.viewStyleDir = folder.path(QStringLiteral("ViewStyles/"));
    request.pagePath = pagePathIn(folder.path(QStringLiteral("out")), request.receivedPath);
    request.locale.language = QStringLiteral("de");
    request.locale.dateOrder = QStringLiteral("dmy");
    request.locale.dateSeparator = u'.';
    request.locale.decimalSeparator = u',';
    request.locale.groupSeparator = u'\u00a0';
    RenderJob job(request, installation);
    const JobResult result = waitForJob(job);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value, folder.path(QStringLiteral("out/bill.html")));
    // Again the keys are sorted; a view request sends lang and the locale fields in place of
    // invoice, styles and signatures.
    QCOMPARE(
        folder.read(QStringLiteral("seen")),
        QByteArray("--memory-bytes 1073741824 --cpu-seconds 20 --page-bytes 50000000\n"
                   "{\"dateOrder\":\"dmy\",\"dateSeparator\":\".\",\"decimalSeparator\":\",\","
                   "\"groupSeparator\":\"\xC2\xA0\",\"lang\":\"de\",\"page\":\"DIR/out/bill.html\","
                   "\"received\":\"DIR/in/bill.pdf\",\"viewStyles\":\"DIR/ViewStyles/\"}\n")
            .replace("DIR/", QFile::encodeName(folder.programDir())));
}

void TestRenderJob::noOutputFolderStartsNoWorker()
{
    TempProgramFolder folder;
    Installation installation = folder.installation();
    QVERIFY(useStandInWorker(installation, folder, writePage + "exit 0",
                             "echo started > \"$dir/started\"\n"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    // An empty output folder gives an empty page path, as the last row of
    // pagePathBesideTheOutputFolder shows.
    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(QString(), path)}, installation);
    const JobResult result = waitForJob(job);
    QCOMPARE(result.status, JobStatus::Failed);
    QCOMPARE(result.error, QStringLiteral("There is no folder for the rendered invoice."));
    QVERIFY(result.value.isEmpty());
    // The job fails without running, so it is not running once the result is known.
    QVERIFY(!job.isRunning());
    QVERIFY(!folder.exists(QStringLiteral("started")));
}

void TestRenderJob::cancelEndsTheWorker()
{
    TempProgramFolder folder;
    Installation installation = folder.installation();
    const QString release = folder.path(QStringLiteral("release"));
    QVERIFY(makeFifo(release));
    // The worker takes its request, says so, and works on until the test releases it.
    QVERIFY(useStandInWorker(installation, folder,
                             "echo $$ > \"$dir/working\"\nread -r go < \"$dir/release\"\n" +
                                 writePage + "exit 0"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path)},
                  installation);
    QSignalSpy finished(&job, &RenderJob::finished);
    job.start();
    // start() does not wait for the worker: the event loop runs on while it works.
    QVERIFY(job.isRunning());
    // Waiting for the newline ensures the whole PID has been written before it is read.
    QTRY_VERIFY(folder.read(QStringLiteral("working")).endsWith('\n'));
    const pid_t worker = pid_t(folder.read(QStringLiteral("working")).trimmed().toInt());
    QVERIFY(worker > 0);
    QVERIFY(job.isRunning());
    // The worker is still blocked on the fifo, so no result may have arrived yet.
    QCOMPARE(finished.size(), 0);

    job.cancel();
    // Cancelling delivers finished through the event loop, which QTRY_COMPARE keeps running while
    // it waits.
    QTRY_COMPARE(finished.size(), 1);
    const auto result = finished.first().first().value<JobResult>();
    QCOMPARE(result.status, JobStatus::Cancelled);
    QCOMPARE(result.error, QStringLiteral("Rendering was cancelled."));
    QVERIFY(result.value.isEmpty());
    QVERIFY(!job.isRunning());
    // The worker is gone: neither its id nor a reader of the fifo is left.
    QVERIFY(processEnded(worker));
    QVERIFY(nobodyReads(release));
    QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    // Once is all.
    job.cancel();
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
}

void TestRenderJob::workerAnswers_data()
{
    QTest::addColumn<QByteArray>("script"); // the stand-in's body; empty: no such program
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<JobStatus>("status");
    QTest::addColumn<QString>("expected"); // the start of the error; when done, the page

    const RenderLimits defaults;
    // Every exit the job does not understand is reported as Crashed with this same text.
    const QString unexpected = QStringLiteral("The renderer stopped unexpectedly.");
    const QString page = QStringLiteral("out/a.html");
    // The page is where the job said; the worker's output is no path.
    QTest::newRow("rendered") << writePage + "exit 0" << defaults << JobStatus::Done << page;
    // Whatever the worker prints, the job's own page path stands.
    QTest::newRow("rendered, naming another page")
        << writePage + "echo \"$dir/out/b.html\"; exit 0" << defaults << JobStatus::Done << page;
    // An exit code of 0 with no page file counts as a crash.
    QTest::newRow("rendered without a page")
        << QByteArray("exit 0") << defaults << JobStatus::Crashed << unexpected;
    QTest::newRow("killed by a signal")
        << QByteArray("kill -SEGV $$") << defaults << JobStatus::Crashed << unexpected;
    QTest::newRow("refused without a reason")
        << QByteArray("exit 1") << defaults << JobStatus::Crashed << unexpected;
    QTest::newRow("an exit code of no meaning")
        << QByteArray("echo x; exit 77") << defaults << JobStatus::Crashed << unexpected;
    // On exit code 1 the first line of the worker's output becomes the error, and the rest is
    // dropped.
    QTest::newRow("the reason is one line")
        << QByteArray("printf 'First line.\\nSecond line.\\n'; exit 1") << defaults
        << JobStatus::Failed << QStringLiteral("First line.");
    // Exit codes 2, 3 and 4 name the exceeded limit, phrased from the job's own limits: 256LL <<
    // 20 as 256 MiB, 1000 page bytes as "1000 bytes", 20 seconds as "20 seconds".
    QTest::newRow("out of memory, in the job's limit")
        << QByteArray("exit 2") << limitsOf(256LL << 20, 20, 30'000) << JobStatus::Failed
        << QStringLiteral("The style sheet used more than 256 MiB of memory.");
    QTest::newRow("page too large, in the job's limit")
        << QByteArray("exit 3") << limitsOf(1LL << 30, 20, 30'000, 1000) << JobStatus::Failed
        << QStringLiteral("The page would be larger than 1000 bytes.");
    QTest::newRow("processor time, in the job's limit")
        << QByteArray("exit 4") << limitsOf(1LL << 30, 20, 30'000) << JobStatus::Failed
        << QStringLiteral("The style sheet used more than 20 seconds of processor time.");
    QTest::newRow("bad arguments")
        << QByteArray("exit 5") << defaults << JobStatus::Crashed << unexpected;
    QTest::newRow("no request") << QByteArray("exit 6") << defaults << JobStatus::Crashed
                                << unexpected;
    // Reading the never fifo blocks for good, so only the 500 ms wall clock ends this worker,
    // reported as "500 milliseconds".
    QTest::newRow("past the wall clock")
        << QByteArray("read -r go < \"$dir/never\"") << limitsOf(1LL << 30, 20, 500)
        << JobStatus::TimedOut
        << QStringLiteral("The style sheet took longer than 500 milliseconds.");
    // Only the start of the message is fixed; the reason the start failed follows it.
    QTest::newRow("no such program")
        << QByteArray() << defaults << JobStatus::NotInstalled
        << QStringLiteral("The renderer \"tallyvane-render\" could not be started: ");
}

// The client's reading of the worker's answer, with stand-in workers.
void TestRenderJob::workerAnswers()
{
    QFETCH(QByteArray, script);
    QFETCH(RenderLimits, limits);
    QFETCH(JobStatus, status);
    QFETCH(QString, expected);

    TempProgramFolder folder;
    Installation installation = folder.installation();
    // Made for every row, though only the wall-clock row reads it.
    QVERIFY(makeFifo(folder.path(QStringLiteral("never"))));
    if (script.isEmpty())
        installation.renderWorker = folder.path(QStringLiteral("bin/tallyvane-render"));
    else
        QVERIFY(useStandInWorker(installation, folder, script));
    folder.putStyle(QStringLiteral("S.xsl"), showComment);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path)},
                  installation);
    job.setLimits(limits);
    const JobResult result = waitForJob(job);
    QCOMPARE(result.status, status);
    QVERIFY(!job.isRunning());
    if (status == JobStatus::Done) {
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.value, folder.path(expected));
        // The page of a Done result is the job's own pagePath.
        QCOMPARE(result.value, job.pagePath());
    } else {
        QVERIFY2(result.error.startsWith(expected), qPrintable(result.error));
        QVERIFY(result.value.isEmpty());
    }
}

void TestRenderJob::waitingWorkerTakesTheNextJob_data()
{
    QTest::addColumn<bool>("prepare");
    QTest::addColumn<QByteArray>("beforeRequest");
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<QByteArray>("arguments"); // the job's worker's
    QTest::addColumn<int>("starts");

    const QByteArray usual = "--memory-bytes 1073741824 --cpu-seconds 20 --page-bytes 50000000";
    QTest::newRow("prepared: the waiting worker")
        << true << QByteArray() << RenderLimits() << usual << 1;
    QTest::newRow("not prepared: a worker of its own")
        << false << QByteArray() << RenderLimits() << usual << 1;
    // A worker waits with the limits it was started with, so a job with other processor, memory or
    // page limits needs a second start.
    QTest::newRow("other processor time: a worker with it")
        << true << QByteArray() << limitsOf(1LL << 30, 7, 30'000)
        << QByteArray("--memory-bytes 1073741824 --cpu-seconds 7 --page-bytes 50000000") << 2;
    QTest::newRow("other memory: a worker with it")
        << true << QByteArray() << limitsOf(256LL << 20, 20, 30'000)
        << QByteArray("--memory-bytes 268435456 --cpu-seconds 20 --page-bytes 50000000") << 2;
    QTest::newRow("other page size: a worker with it")
        << true << QByteArray() << limitsOf(1LL << 30, 20, 30'000, 1000)
        << QByteArray("--memory-bytes 1073741824 --cpu-seconds 20 --page-bytes 1000") << 2;
    // The worker does not know the wall clock.
    QTest::newRow("another wall clock only: the waiting worker")
        << true << QByteArray() << limitsOf(1LL << 30, 20, 7000) << usual << 1;
    // The first worker ends before its request, as when the installation changed since.
    QTest::newRow("the waiting worker ended: a new one")
        << true << QByteArray("[ \"$(wc -l < \"$dir/starts\")\" -gt 1 ] || exit 0\n")
        << RenderLimits() << usual << 2;
}

// Each stand-in worker counts its start; the job's page holds the arguments of the worker
// that wrote it.
void TestRenderJob::waitingWorkerTakesTheNextJob()
{
    QFETCH(bool, prepare);
    QFETCH(QByteArray, beforeRequest);
    QFETCH(RenderLimits, limits);
    QFETCH(QByteArray, arguments);
    QFETCH(int, starts);

    TempProgramFolder folder;
    Installation installation = folder.installation();
    // Each start appends a line to starts before running the row's beforeRequest.
    QVERIFY(useStandInWorker(installation, folder, writePage + "exit 0",
                             "echo started >> \"$dir/starts\"\n" + beforeRequest));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    RenderEngine engine(installation);
    if (prepare) {
        engine.prepare();
        // Waits until the prepared worker has started.
        QTRY_COMPARE(folder.read(QStringLiteral("starts")).count("started"), 1);
        // In the early-exit row the engine notices that its worker has ended and stops counting it
        // as waiting.
        if (beforeRequest.isEmpty())
            QVERIFY(engine.isWaiting());
        else
            QTRY_VERIFY(!engine.isWaiting());
    }
    // Given the engine, the job may take its waiting worker instead of starting one.
    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path)},
                  installation, &engine);
    job.setLimits(limits);
    const JobResult result = waitForJob(job);
    QVERIFY2(result.ok(), qPrintable(result.error));
    // The page holds the arguments of the worker that wrote it, which shows which worker and which
    // limits served the job.
    QCOMPARE(readFile(result.value), arguments);
    QCOMPARE(folder.read(QStringLiteral("starts")).count("started"), starts);
    // Once the job has ended, the engine holds no waiting worker; none was started to replace the
    // one used.
    QVERIFY(!engine.isWaiting());
}

// A worker started for one program file does not serve a job for another.
void TestRenderJob::waitingWorkerOfAnotherProgramIsNotUsed()
{
    TempProgramFolder folder;
    Installation installation = folder.installation();
    QVERIFY(useStandInWorker(installation, folder, "printf 'first' > \"$page\""));
    const QString first = installation.renderWorker;
    QVERIFY(QFile::rename(first, folder.path(QStringLiteral("bin/first"))));
    installation.renderWorker = folder.path(QStringLiteral("bin/first"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));
    QVERIFY(QDir().mkpath(folder.path(QStringLiteral("out"))));

    RenderEngine engine(installation);
    engine.prepare();
    QVERIFY(engine.isWaiting());
    QVERIFY(useStandInWorker(installation, folder, "printf 'second' > \"$page\""));
    RenderJob job(PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path)},
                  installation, &engine);
    const JobResult result = waitForJob(job);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(readFile(result.value), QByteArray("second"));
}

void TestRenderJob::engineEndsItsWaitingWorker()
{
    TempProgramFolder folder;
    Installation installation = folder.installation();
    QVERIFY(useStandInWorker(installation, folder, writePage + "exit 0",
                             "echo $$ > \"$dir/waiting\"\n"));
    pid_t worker = 0;
    {
        RenderEngine engine(installation);
        engine.prepare();
        QTRY_VERIFY(folder.read(QStringLiteral("waiting")).endsWith('\n'));
        worker = pid_t(folder.read(QStringLiteral("waiting")).trimmed().toInt());
        QVERIFY(worker > 0);
        QVERIFY(engine.isWaiting());
        // Asked again, it keeps the one it has.
        engine.prepare();
        QVERIFY(engine.isWaiting());
        // Signal 0 only checks that the process exists.
        QCOMPARE(::kill(worker, 0), 0);
    }
    // ESRCH means the process is gone and reaped; a child that had ended but not been waited for
    // would still answer signal 0.
    QCOMPARE(::kill(worker, 0), -1);
    QCOMPARE(errno, ESRCH);
    // The worker ended without a request, so it wrote no page.
    QCOMPARE(pagesUnder(folder.programDir()), QStringList());
}

// Runs the tests with a QCoreApplication and no GUI; the included moc file supplies the class's
// meta-object for its slots.
QTEST_GUILESS_MAIN(TestRenderJob)
#include "tst_renderjob.moc"
