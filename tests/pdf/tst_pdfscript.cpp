// The PDF engine's script on its own: one request on standard input, as the program sends it.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString script = QStringLiteral(TALLYVANE_SOURCE_DIR "/src/pdf/tallyvane-pdf.py");
// Debian's Python, which has WeasyPrint; fonts-dejavu-core brings the font.
const QString python = QStringLiteral("/usr/bin/python3");
const QString monoFont = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf");

// Generous: a hang shows up as this limit passing, never as the expected outcome.
constexpr int hangGuardMs = 120'000;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray request(const QString &page, const QString &output, const QStringList &allowed)
{
    const QJsonObject job{{QStringLiteral("page"), page},
                          {QStringLiteral("output"), output},
                          {QStringLiteral("allow"), QJsonArray::fromStringList(allowed)}};
    return QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n';
}

void startScript(QProcess &engine, const QByteArray &job)
{
    engine.start(python, {script});
    engine.write(job);
    engine.closeWriteChannel();
}

// 0 when something holds the FIFO open for reading; ENXIO while nothing does.
int writerOpenError(const QByteArray &fifo)
{
    const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

QString pageCountOf(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(hangGuardMs))
        return QStringLiteral(
            "pdfinfo did not run: scripts/install-deps.sh installs poppler-utils");
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n"))
                           .match(QString::fromUtf8(info.readAllStandardOutput()));
    return pages.hasMatch() ? pages.captured(1) : QStringLiteral("no page count");
}

// A folder the page may use, a folder it may not, and the private folder for the PDF.
class Fixture
{
public:
    Fixture()
    {
        QDir root(m_dir.path());
        m_valid = m_dir.isValid() && root.mkpath(QStringLiteral("page")) &&
                  root.mkpath(QStringLiteral("outside")) && root.mkpath(QStringLiteral("out"));
    }
    bool isValid() const { return m_valid; }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString pdf() const { return path(QStringLiteral("out/p.pdf")); }
    QByteArray job() const
    {
        return request(path(QStringLiteral("page/p.html")), pdf(), {path(QStringLiteral("page"))});
    }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

QByteArray htmlPage(const QByteArray &style, const QByteArray &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">" + style + "</head><body>" + body +
           "</body></html>";
}

} // namespace

class TestPdfScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fontFamilyCannotMakeFontconfigReadAFile_data();
    void fontFamilyCannotMakeFontconfigReadAFile();
    void fontFaceWithUnsafeFamilyIsLeftOut_data();
    void fontFaceWithUnsafeFamilyIsLeftOut();
    void pageCap_data();
    void pageCap();
    void eInvoiceXmlRefused_data();
    void eInvoiceXmlRefused();
};

void TestPdfScript::initTestCase()
{
    QVERIFY2(QFile::exists(monoFont), "scripts/install-deps.sh installs fonts-dejavu-core");
}

void TestPdfScript::fontFamilyCannotMakeFontconfigReadAFile_data()
{
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("sheet"); // page/s.css, when not empty
    // FIFO is the path of a FIFO outside the allowed folders. Copied into fontconfig's file as
    // it is, the family name closes the rule it stands in and adds an <include> of that path.
    const QByteArray family = "\"x</string></edit></match><include>FIFO</include><match><edit "
                              "name='family'><string>y\"";
    const QByteArray faces = "@font-face { font-family: " + family +
                             "; src: url(mono.ttf) } "
                             "@font-face { font-family: Plain; src: url(mono.ttf) } "
                             "p { font-family: Plain }";
    QTest::newRow("style element") << "<style>" + faces + "</style>" << QByteArray();
    QByteArray escaped = faces;
    escaped.replace("<", "\\3c ").replace(">", "\\3e ").replace("'", "\\27 ");
    QTest::newRow("markup in CSS escapes") << "<style>" + escaped + "</style>" << QByteArray();
    QTest::newRow("linked style sheet")
        << QByteArray("<link rel=\"stylesheet\" href=\"s.css\">") << faces;
}

// A reader blocked on the FIFO would hang the engine; the test watches for one while the
// engine runs and lets it go on as soon as it shows.
void TestPdfScript::fontFamilyCannotMakeFontconfigReadAFile()
{
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, sheet);
    Fixture dir;
    QVERIFY(dir.isValid());
    const QByteArray fifo = QFile::encodeName(dir.path(QStringLiteral("outside/fonts.conf")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    QVERIFY(QFile::copy(monoFont, dir.path(QStringLiteral("page/mono.ttf"))));
    style.replace("FIFO", fifo);
    sheet.replace("FIFO", fifo);
    QVERIFY(writeFile(dir.path(QStringLiteral("page/p.html")),
                      htmlPage(style, "<p>The rest of the page</p>")));
    if (!sheet.isEmpty())
        QVERIFY(writeFile(dir.path(QStringLiteral("page/s.css")), sheet));
    QCOMPARE(writerOpenError(fifo), ENXIO);

    QProcess engine;
    const auto stop = qScopeGuard([&engine] {
        engine.kill();
        engine.waitForFinished();
    });
    startScript(engine, dir.job());
    int seen = ENXIO;
    const auto watch = [&] {
        const int error = writerOpenError(fifo);
        if (seen == ENXIO)
            seen = error;
        return seen != ENXIO || engine.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(watch(), hangGuardMs);
    // 0: the engine opened the FIFO.
    QCOMPARE(seen, ENXIO);
    QCOMPARE(engine.exitStatus(), QProcess::NormalExit);
    const QByteArray errors = engine.readAllStandardError();
    QVERIFY2(engine.exitCode() == 0 && !errors.contains("ERROR:"), errors.constData());
    QVERIFY2(errors.contains("WARNING: A font-face rule was left out: its family name holds "
                             "markup, quotes or control characters.\n"),
             errors.constData());
    // The page is made, with the sheet's other font rule.
    const QByteArray pdf = readFile(dir.pdf());
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.contains("+Plain"));
}

void TestPdfScript::fontFaceWithUnsafeFamilyIsLeftOut_data()
{
    // The family as the @font-face rule names it, and as the paragraph asks for it.
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QByteArray>("asked");
    QTest::addColumn<bool>("used");
    QTest::newRow("plain name: used")
        << QByteArray("Tally Mono") << QByteArray("Tally Mono") << true;
    QTest::newRow("quoted name with a digit, a dash and a dot: used")
        << QByteArray("\"Tally-Mono 2.1\"") << QByteArray("\"Tally-Mono 2.1\"") << true;
    QTest::newRow("double quote") << QByteArray(R"("Tally\"Mono")")
                                  << QByteArray(R"("Tally\"Mono")") << false;
    QTest::newRow("double quote escaped by its code")
        << QByteArray(R"("Tally\22 Mono")") << QByteArray(R"("Tally\22 Mono")") << false;
    QTest::newRow("single quote") << QByteArray(R"("Tally'Mono")") << QByteArray(R"("Tally'Mono")")
                                  << false;
    QTest::newRow("greater-than") << QByteArray(R"("Tally>Mono")") << QByteArray(R"("Tally>Mono")")
                                  << false;
    // Copied unescaped, "&amp;" would reach fontconfig as "&".
    QTest::newRow("ampersand") << QByteArray(R"("Tally&amp;Mono")") << QByteArray(R"("Tally&Mono")")
                               << false;
    QTest::newRow("tab") << QByteArray(R"("Tally\9 Mono")") << QByteArray(R"("Tally\9 Mono")")
                         << false;
}

// A font-face rule that is used gives its family's name to the PDF's font; one left out
// leaves the paragraph in the default DejaVu Sans.
void TestPdfScript::fontFaceWithUnsafeFamilyIsLeftOut()
{
    QFETCH(QByteArray, face);
    QFETCH(QByteArray, asked);
    QFETCH(bool, used);
    Fixture dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::copy(monoFont, dir.path(QStringLiteral("page/mono.ttf"))));
    QVERIFY(
        writeFile(dir.path(QStringLiteral("page/p.html")),
                  htmlPage("<style>@font-face { font-family: " + face +
                               "; src: url(mono.ttf) } p { font-family: " + asked + " }</style>",
                           "<p>Total</p>")));
    QProcess engine;
    startScript(engine, dir.job());
    QVERIFY(engine.waitForFinished(hangGuardMs));
    const QByteArray errors = engine.readAllStandardError();
    QVERIFY2(engine.exitCode() == 0 && !errors.contains("ERROR:"), errors.constData());
    const QByteArray pdf = readFile(dir.pdf());
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(!pdf.contains("+DejaVu-Sans"), used);
    QCOMPARE(errors.contains("WARNING: A font-face rule was left out"), !used);
}

void TestPdfScript::pageCap_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QByteArray>("errors");
    QTest::newRow("200 pages: made") << 200 << QByteArray();
    QTest::newRow("201 pages: refused")
        << 201 << QByteArray("ERROR: The PDF would have 201 pages; at most 200 are made.\n");
}

void TestPdfScript::pageCap()
{
    QFETCH(int, pages);
    QFETCH(QByteArray, errors);
    Fixture dir;
    QVERIFY(dir.isValid());
    QByteArray body;
    for (int i = 1; i <= pages; ++i)
        body += "<div>" + QByteArray::number(i) + "</div>";
    QVERIFY(writeFile(dir.path(QStringLiteral("page/p.html")),
                      htmlPage("<style>div + div { break-before: page }</style>", body)));
    QProcess engine;
    startScript(engine, dir.job());
    QVERIFY(engine.waitForFinished(hangGuardMs));
    QCOMPARE(engine.readAllStandardError(), errors);
    if (errors.isEmpty()) {
        QCOMPARE(engine.exitCode(), 0);
        QCOMPARE(pageCountOf(dir.pdf()), QString::number(pages));
    } else {
        QCOMPARE(engine.exitCode(), 4);
        QVERIFY(!QFile::exists(dir.pdf()));
    }
}

void TestPdfScript::eInvoiceXmlRefused_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the XML's path
    QTest::addColumn<QByteArray>("errors");
    QTest::newRow("one byte over the bound")
        << "large" << QByteArray("ERROR: The e-invoice's XML is larger than 1 MB.\n");
    QTest::newRow("a link to a file outside")
        << "link"
        << QByteArray("ERROR: The e-invoice's XML could not be read: Too many levels of symbolic "
                      "links.\n");
    // Opened without waiting for a writer, so the engine does not hang on it.
    QTest::newRow("a FIFO") << "fifo"
                            << QByteArray("ERROR: The e-invoice's XML is not a regular file.\n");
    QTest::newRow("missing") << "missing"
                             << QByteArray("ERROR: The e-invoice's XML could not be read: No such "
                                           "file or directory.\n");
}

// The engine's own checks of the XML it is handed, whatever the program checked before.
void TestPdfScript::eInvoiceXmlRefused()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, errors);
    Fixture dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.path(QStringLiteral("page/p.html")), htmlPage("", "<p>Total</p>")));
    const QString xml = dir.path(QStringLiteral("out/p.xml"));
    if (kind == QStringLiteral("large")) {
        QVERIFY(writeFile(xml, QByteArray(1'000'001, '<')));
    } else if (kind == QStringLiteral("link")) {
        QVERIFY(writeFile(dir.path(QStringLiteral("outside/secret.xml")), "<secret/>"));
        QVERIFY(QFile::link(dir.path(QStringLiteral("outside/secret.xml")), xml));
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(xml).constData(), 0600), 0);
    }
    QJsonObject job = QJsonDocument::fromJson(dir.job()).object();
    job.insert(QStringLiteral("xml"), xml);
    job.insert(QStringLiteral("level"), QStringLiteral("EN 16931"));
    QProcess engine;
    startScript(engine, QJsonDocument(job).toJson(QJsonDocument::Compact) + '\n');
    QVERIFY(engine.waitForFinished(hangGuardMs));
    QCOMPARE(engine.readAllStandardError(), errors);
    QCOMPARE(engine.exitCode(), 4);
    QVERIFY(!QFile::exists(dir.pdf()));
}

QTEST_GUILESS_MAIN(TestPdfScript)
#include "tst_pdfscript.moc"
