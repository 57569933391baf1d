#include "InvoiceRenderer.h"
#include "RenderJob.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace tv;

Q_DECLARE_METATYPE(tv::RenderLimits)

namespace {

const QByteArray policyMeta =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: "
    "data:; style-src 'unsafe-inline' file:\">";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray invoiceWith(const QByteArray &children, const QByteArray &sheet = "S.xsl")
{
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/" +
           sheet + "\"?>\r\n<Invoice>\r\n" + children + "</Invoice>\r\n";
}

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
    const QByteArray call = "<xsl:call-template name=\"twice\"><xsl:with-param name=\"n\" "
                            "select=\"$n - 1\"/></xsl:call-template>";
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
    for (int i = 0; i < 100'000; ++i)
        bytes += "&e;";
    return bytes + "</Comment></Invoice>\n";
}

const QByteArray showComment =
    sheet("<xsl:template match=\"/\"><html><head><title>t</title></head><body><p>"
          "<xsl:value-of select=\"substring(Invoice/Comment, 1, 12)\"/></p><p>length "
          "<xsl:value-of select=\"string-length(Invoice/Comment)\"/></p></body></html>"
          "</xsl:template>");

// The resident memory of this process, in kB.
qint64 residentKb()
{
    const QList<QByteArray> lines = readFile(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

RenderLimits limitsOf(long long memoryBytes, int cpuSeconds, int timeoutMs)
{
    RenderLimits limits;
    limits.memoryBytes = memoryBytes;
    limits.cpuSeconds = cpuSeconds;
    limits.timeoutMs = timeoutMs;
    return limits;
}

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
    void cancelEndsTheWorker();
    void workerFailures_data();
    void workerFailures();

private:
    QString m_worker;
};

void TestRenderJob::initTestCase()
{
    m_worker = QStringLiteral(TALLYVANE_RENDER_WORKER);
    QVERIFY(QFileInfo(m_worker).isExecutable());
    setRenderWorkerPath(m_worker);
}

void TestRenderJob::hostileInputsEndWithinLimits_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<RenderLimits>("limits");
    QTest::addColumn<QString>("expected"); // the error, or a paragraph of the page
    QTest::addColumn<QByteArray>("absent");

    const QByteArray plain = invoiceWith("<Comment>c</Comment>");
    const RenderLimits defaults;
    QTest::newRow("entity bomb in the invoice: shown as Open reads it")
        << entityBomb() << showComment << defaults << QStringLiteral("<p>length 300000</p>")
        << QByteArray("XXXXXXXXXX");
    QTest::newRow("template calling itself twice per level, 34 deep: 1 GiB")
        << plain << doublingSheet(34, true) << limitsOf(1LL << 30, 120, 120'000)
        << QStringLiteral("The style sheet used more than 1 GiB of memory.") << QByteArray();
    QTest::newRow("the same with 256 MiB")
        << plain << doublingSheet(34, true) << limitsOf(256LL << 20, 120, 120'000)
        << QStringLiteral("The style sheet used more than 256 MiB of memory.") << QByteArray();
    QTest::newRow("processor time")
        << plain << doublingSheet(40, false) << limitsOf(1LL << 30, 1, 60'000)
        << QStringLiteral("The style sheet used more than 1 second of processor time.")
        << QByteArray();
    QTest::newRow("wall-clock time")
        << plain << doublingSheet(40, false) << limitsOf(1LL << 30, 60, 1000)
        << QStringLiteral("The style sheet took longer than 1 second.") << QByteArray();
    QTest::newRow("page of 64 MiB")
        << plain << hugePageSheet() << defaults
        << QStringLiteral("The page would be larger than 50 MB.") << QByteArray();
}

void TestRenderJob::hostileInputsEndWithinLimits()
{
    QFETCH(QByteArray, invoice);
    QFETCH(QByteArray, styleSheet);
    QFETCH(RenderLimits, limits);
    QFETCH(QString, expected);
    QFETCH(QByteArray, absent);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);
    const qint64 residentBefore = residentKb();
    QVERIFY(residentBefore > 0);

    RenderJob job(RenderRequest{path, folder.styleDir(), folder.path("out"), {}, QString()});
    job.setLimits(limits);
    QSignalSpy finished(&job, &RenderJob::finished);
    QElapsedTimer clock;
    clock.start();
    job.start();
    QVERIFY(finished.wait(limits.timeoutMs + 10'000));
    QCOMPARE(finished.size(), 1);
    const auto result = finished.first().first().value<RenderResult>();
    QVERIFY(clock.elapsed() < limits.timeoutMs + 5000);

    if (expected.startsWith(QLatin1String("<p>"))) {
        QVERIFY2(result.ok, qPrintable(result.error));
        const QByteArray html = readFile(result.htmlPath);
        QVERIFY2(html.contains(expected.toUtf8()), html.left(2000).constData());
        QVERIFY(!html.contains(absent));
    } else {
        QCOMPARE(result.error, expected);
        QVERIFY(!result.ok);
        // Neither the page nor a part of it is left behind.
        QCOMPARE(QDir(folder.path("out")).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
    // Whatever the worker used, this process stays as it was.
    QVERIFY2(residentKb() - residentBefore < 16 * 1024,
             qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(residentBefore).arg(residentKb())));
}

void TestRenderJob::signatureOnlyFromTheList_data()
{
    QTest::addColumn<QByteArray>("signature"); // PORT: a listener on 127.0.0.1
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("image"); // the <img> of the page; empty: none

    const QStringList list{"sig.png", "Jane Doe.png"};
    QTest::newRow("a file of the list") << QByteArray("../Signatures/sig.png") << list
                                        << QByteArray("<img src=\"../Signatures/sig.png\">");
    QTest::newRow("other capitals: as the list spells it")
        << QByteArray("../Signatures/JANE DOE.PNG") << list
        << QByteArray("<img src=\"../Signatures/Jane%20Doe.png\">");
    QTest::newRow("not in the list")
        << QByteArray("../Signatures/other.png") << list << QByteArray();
    QTest::newRow("empty list") << QByteArray("../Signatures/sig.png") << QStringList()
                                << QByteArray();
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
    QTest::newRow("text in child elements")
        << QByteArray("<a>http://127.0.0.1:PORT/</a><b>sig.png</b>") << list << QByteArray();
}

void TestRenderJob::signatureOnlyFromTheList()
{
    QFETCH(QByteArray, signature);
    QFETCH(QStringList, names);
    QFETCH(QByteArray, image);

    QTcpServer listener;
    QVERIFY(listener.listen(QHostAddress::LocalHost));
    signature.replace("PORT", QByteArray::number(listener.serverPort()));
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"),
                    sheet("<xsl:template match=\"/\"><html><head><title>t</title></head><body>"
                          "<xsl:if test=\"Invoice/Signature != ''\"><img "
                          "src=\"{Invoice/Signature}\"/></xsl:if><p>[<xsl:value-of "
                          "select=\"Invoice/Signature\"/>]</p></body></html></xsl:template>"));
    const QString path = folder.putData(QStringLiteral("a.xml"),
                                        invoiceWith("<Signature>" + signature + "</Signature>"));

    const RenderResult result = renderInvoice(path, folder.styleDir(), folder.path("out"), names);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray html = readFile(result.htmlPath);
    QVERIFY2(html.contains("<head>\n" + policyMeta), html.constData());
    if (image.isEmpty()) {
        QVERIFY2(!html.contains("<img"), html.constData());
        QVERIFY2(html.contains("<p>[]</p>"), html.constData());
    } else {
        QVERIFY2(html.contains(image), html.constData());
    }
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

    const QByteArray before = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale);
    const RenderResult result =
        renderInvoice(path, folder.styleDir(), folder.path("out"), {QStringLiteral("invoice.png")});
    if (before.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", before);
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray html = readFile(result.htmlPath);
    if (image.isEmpty())
        QVERIFY2(!html.contains("<img"), html.constData());
    else
        QVERIFY2(html.contains(image), html.constData());
}

void TestRenderJob::policyWhateverTheSheetWrites_data()
{
    QTest::addColumn<QByteArray>("styleSheet"); // PORT: a listener on 127.0.0.1
    QTest::addColumn<QByteArray>("markup");     // what the sheet wrote, after the policy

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
    QTest::newRow("unescaped text before the html element: written as text")
        << page("<xsl:text disable-output-escaping=\"yes\">&lt;script&gt;alert(1)&lt;/script&gt;"
                "</xsl:text><html><head/><body/></html>")
        << QByteArray("&lt;script&gt;alert(1)&lt;/script&gt;");
    QTest::newRow("a laxer policy of its own")
        << page("<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                "*\"/></head><body/></html>")
        << QByteArray("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src *\">");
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
    styleSheet.replace("PORT", port);
    markup.replace("PORT", port);
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    const RenderResult result = renderInvoice(path, folder.styleDir(), folder.path("out"), {});
    QVERIFY2(result.ok, qPrintable(result.error));
    const QByteArray html = readFile(result.htmlPath);
    // The policy is the first element of the page: the head comes first in <html>, the
    // policy first in the head.
    const qsizetype policy = html.indexOf(policyMeta.chopped(1));
    QVERIFY2(policy > 0, html.constData());
    QCOMPARE(html.count("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'"), 1);
    const QByteArray before = html.left(policy);
    QVERIFY2(QByteArray(before).replace("<html>", "").replace("<head>", "").count('<') ==
                 before.count("<!DOCTYPE") + before.count("<?xml "),
             html.constData());
    const qsizetype wrote = html.indexOf(markup);
    QVERIFY2(wrote > policy, html.constData());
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
    const QString dir = QDir::cleanPath(folder.programDir());
    const QByteArray shows = "<xsl:template match=\"/\"><html><body><p>%1: <xsl:value-of "
                             "select=\"Invoice/Kind\"/></p></body></html></xsl:template>";
    folder.putStyle(QStringLiteral("Other.xsl"),
                    sheet(QByteArray(shows).replace("%1", "imported")));
    folder.putFile(QStringLiteral("Styles/parts/Part.xsl"),
                   sheet(QByteArray(shows).replace("%1", "part")));
    folder.putFile(QStringLiteral("x.xsl"), sheet(QByteArray(shows).replace("%1", "outside")));
    instruction.replace("DIR", QFile::encodeName(dir));
    folder.putStyle(QStringLiteral("S.xsl"),
                    "<xsl:stylesheet version=\"1.0\" "
                    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n" +
                        instruction + "\n</xsl:stylesheet>\n");
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    const RenderResult result = renderInvoice(path, folder.styleDir(), folder.path("out"), {});
    if (expected.startsWith(QLatin1String("<p>"))) {
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(readFile(result.htmlPath).contains(expected.toUtf8()));
    } else {
        QCOMPARE(result.error, QString(expected).replace(QLatin1String("DIR"), dir));
        QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    }
}

void TestRenderJob::cancelEndsTheWorker()
{
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), doublingSheet(40, false));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));

    RenderJob job(RenderRequest{path, folder.styleDir(), folder.path("out"), {}, QString()});
    QSignalSpy finished(&job, &RenderJob::finished);
    QElapsedTimer clock;
    clock.start();
    job.start();
    // start() does not wait for the worker: the event loop runs on while it works.
    QVERIFY(job.isRunning());
    QVERIFY(clock.elapsed() < 2000);
    bool ticked = false;
    QTimer::singleShot(300, &job, [&] {
        ticked = true;
        job.cancel();
    });
    QVERIFY(finished.wait(10'000));
    QVERIFY(ticked);
    QCOMPARE(finished.size(), 1);
    const auto result = finished.first().first().value<RenderResult>();
    QVERIFY(!result.ok);
    QCOMPARE(result.error, RenderJob::cancelledText());
    QVERIFY(!job.isRunning());
    QVERIFY(clock.elapsed() < 10'000);
    QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    // Once is all.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
}

void TestRenderJob::workerFailures_data()
{
    QTest::addColumn<QByteArray>("script"); // a stand-in worker; empty: no such program
    QTest::addColumn<QString>("expected");

    const QString unexpected = QStringLiteral("The renderer stopped unexpectedly.");
    QTest::newRow("killed by a signal") << QByteArray("kill -SEGV $$") << unexpected;
    QTest::newRow("rendered without a page") << QByteArray("exit 0") << unexpected;
    QTest::newRow("refused without a reason") << QByteArray("exit 1") << unexpected;
    QTest::newRow("an exit code of no meaning") << QByteArray("echo x; exit 77") << unexpected;
    QTest::newRow("the reason is one line")
        << QByteArray("printf 'First line.\\nSecond line.\\n'; exit 1")
        << QStringLiteral("First line.");
    QTest::newRow("no such program") << QByteArray()
                                     << QStringLiteral("The renderer \"tallyvane-render\" could "
                                                       "not be started: ");
}

void TestRenderJob::workerFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, expected);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), showComment);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceWith("<Kind>K</Kind>"));
    const QString worker = folder.path(QStringLiteral("bin/tallyvane-render"));
    if (!script.isEmpty()) {
        folder.putFile(QStringLiteral("bin/tallyvane-render"), "#!/bin/sh\n" + script + "\n");
        QVERIFY(QFile::setPermissions(worker, QFile::ReadOwner | QFile::ExeOwner));
    }

    RenderJob job(RenderRequest{path, folder.styleDir(), folder.path("out"), {}, QString()});
    job.setWorkerPath(worker);
    const RenderResult result = job.waitForFinished();
    QVERIFY(!result.ok);
    QVERIFY2(result.error.startsWith(expected), qPrintable(result.error));
    QVERIFY(!job.isRunning());
}

QTEST_GUILESS_MAIN(TestRenderJob)
#include "tst_renderjob.moc"
