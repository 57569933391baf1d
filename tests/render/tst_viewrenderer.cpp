// View E-Invoice's page as the render worker makes it (renderView, in this process): the
// view sheet by the received file's root, the parameters the sheet gets, the embedded invoice
// of a PDF, and one sentence for each file that is no e-invoice or that must not be read,
// hostile ones included. The view sheets are small stand-ins in tests/data/render/viewstyles
// that write their own name, the invoice number and the parameters.
#include "render/worker/ViewRenderer.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

namespace {

const QString sheetFolder = QStringLiteral(TALLYVANE_TEST_DATA "/render/viewstyles/");
// Passed to make-view-pdfs.py as the invoice it embeds, which is why every PDF row that is shown
// expects the number 12115118.
const QString ciiExample = QStringLiteral(TALLYVANE_TEST_DATA "/einvoice/cii-CII_example1.xml");

// An unreadable or missing page gives an empty array, so the contains() checks that follow fail
// instead of reading garbage.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the smallest CII document the worker accepts: the CII root in its namespace with the
// document ID. The number goes in unescaped, so callers can pass an entity reference or a CDATA
// section as well as plain text.
QByteArray cii(const QByteArray &number)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rsm:CrossIndustryInvoice "
           "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
           "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
           "ReusableAggregateBusinessInformationEntity:100\">\n"
           "  <rsm:ExchangedDocument><ram:ID>" +
           number + "</ram:ID></rsm:ExchangedDocument>\n</rsm:CrossIndustryInvoice>\n";
}

// The root is used both as the element name and inside the default namespace, so ubl("CreditNote",
// ...) gives the CreditNote-2 namespace and ubl("Invoice", ...) gives Invoice-2; the number goes
// in unescaped.
QByteArray ubl(const QByteArray &root, const QByteArray &number)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root +
           " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + root +
           "-2\" "
           "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
           "<cbc:ID>" +
           number + "</cbc:ID></" + root + ">\n";
}

// The classic: ten entities, each ten of the one before, a thousand million "lol"s.
QByteArray billionLaughs()
{
    // The internal subset opens here; the entities are appended below and the subset is closed in
    // the return statement.
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE rsm:CrossIndustryInvoice [\n"
                       "  <!ENTITY lol \"lol\">\n";
    // Level n is ten references to level n-1, so lol1 expands to 10 "lol"s, lol2 to 100, and lol9
    // to 10^9.
    for (int level = 1; level <= 9; ++level) {
        bytes += "  <!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bytes += level == 1 ? "&lol;" : "&lol" + QByteArray::number(level - 1) + ";";
        bytes += "\">\n";
    }
    // The mid() call drops the XML declaration of cii()'s output, because a declaration may only
    // stand at the very start of a document. The root then follows the DOCTYPE directly, and
    // &lol9; becomes the invoice number.
    return bytes + "]>\n" + cii("&lol9;").mid(cii("").indexOf("<rsm:"));
}

// The SYSTEM entity points at secretPath as a file: URL. If it were resolved, SECRET-CONTENT would
// become the invoice number; the row that uses it expects a refusal instead.
QByteArray externalEntity(const QString &secretPath)
{
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE rsm:CrossIndustryInvoice [\n"
           "  <!ENTITY secret SYSTEM \"" +
           QUrl::fromLocalFile(secretPath).toEncoded() + "\">\n]>\n" +
           cii("&secret;").mid(cii("").indexOf("<rsm:"));
}

// Lists every entry under the folder, hidden and system entries (such as the pipe) included, in
// sorted order. Sorting lets the snapshots taken before and after a render be compared whatever
// order the iterator walks in.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

} // namespace

// Renders the hand-made received files and the PDFs built by make-view-pdfs.py, all kept in one
// temporary folder, and checks each page or refusal against the expected text.
class TestViewRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void receivedFiles_data();
    void receivedFiles();
    void viewSheetsReadTheirFolderOnly_data();
    void viewSheetsReadTheirFolderOnly();

private:
    // Builds a request for a file in the received folder with fixed German settings, so the
    // expected parameter lines read "de|dmy|.|,|.".
    ViewRequest requestFor(const QString &name) const;

    // Holds received/, pages/, secret.txt and, later, work/ and sheets/. Every path the tests
    // compare is built below it.
    QTemporaryDir m_dir;
    QString m_received; // the received files
    // Pages are written outside the received folder, so a written page is the only new entry in
    // the before-and-after listing.
    QString m_pages;
};

// Builds every received file once, before any row runs. The pipe, the folder and the sparse file
// need system calls that a data row cannot express.
void TestViewRenderer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_received = m_dir.filePath(QStringLiteral("received/"));
    m_pages = m_dir.filePath(QStringLiteral("pages/"));
    QVERIFY(QDir().mkpath(m_received));
    QVERIFY(QDir().mkpath(m_pages));
    // Each pair is a file name and its bytes. All of them go into received/ except secret.txt.
    const QList<std::pair<QString, QByteArray>> files{
        {"cii.xml", cii("R-2026-17")},
        {"invoice.xml", ubl("Invoice", "U-100")},
        {"credit.xml", ubl("CreditNote", "C-7")},
        {"page.xml", "<html><body><p>Hello</p></body></html>"},
        {"plain-invoice.xml", "<Invoice><ID>1</ID></Invoice>"},
        {"other-ns.xml", "<Invoice xmlns=\"urn:example:invoice\"><ID>1</ID></Invoice>"},
        {"text.xml", "Invoice 17, due in 30 days\n"},
        {"empty.xml", ""},
        {"bomb.xml", billionLaughs()},
        {"external.xml", externalEntity(m_dir.filePath(QStringLiteral("secret.txt")))},
        {"script.xml", cii("<![CDATA[<script>alert(1)</script>]]>")},
        {"secret.txt", "SECRET-CONTENT"},
    };
    for (const auto &[name, bytes] : files) {
        // secret.txt sits at the root of the temporary folder, beside received/ and sheets/, so
        // both external.xml's entity and a sheet's document('../secret.txt') point at it.
        QFile file(name == "secret.txt" ? m_dir.filePath(name) : m_received + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    // A folder whose name ends in .xml, for the row that expects "is a folder".
    QVERIFY(QDir().mkpath(m_received + "folder.xml"));
    // Opened for reading, a pipe would wait for a writer for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(m_received + "pipe.xml").constData(), 0600), 0);
    // 100 MB that take no room: an invoice's start, then a hole.
    QFile huge(m_received + "huge.xml");
    QVERIFY(huge.open(QIODevice::WriteOnly));
    // Only the first 200 bytes of a small CII document are written, so the file starts like an
    // invoice but is cut short.
    QVERIFY(huge.write(cii("1").left(200)) > 0);
    // 100LL << 20 is 104,857,600 bytes. The growth is a hole of zeros, so the refusal must come
    // from the size, above 20 MB, before any parsing.
    QVERIFY(huge.resize(100LL << 20));
    huge.close();

    // The script writes the PDFs named in the PDF rows (facturx.pdf, zugferd.pdf, evil.pdf,
    // plain.pdf and the rest) into the received folder. It gets two minutes, and its stderr
    // becomes the failure message.
    QProcess maker;
    maker.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(TALLYVANE_SOURCE_DIR "/tests/render/make-view-pdfs.py"), m_received,
                 ciiExample});
    QVERIFY(maker.waitForFinished(120'000));
    QVERIFY2(maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0,
             maker.readAllStandardError().constData());
}

// The separators are single characters, and the dot serves as both date and group separator, so
// the parameter line cannot tell them apart by value, only by position.
ViewRequest TestViewRenderer::requestFor(const QString &name) const
{
    ViewRequest request;
    request.receivedPath = m_received + name;
    request.viewStyleDir = sheetFolder;
    // The same page path is used for every row; receivedFiles removes the page after each shown
    // row so the next row starts without it.
    request.pagePath = m_pages + QStringLiteral("view.html");
    request.locale.language = QStringLiteral("de");
    request.locale.dateOrder = QStringLiteral("dmy");
    request.locale.dateSeparator = u'.';
    request.locale.decimalSeparator = u',';
    request.locale.groupSeparator = u'.';
    return request;
}

// One row per received file. An empty refusal means a page must be written that holds every listed
// fragment.
void TestViewRenderer::receivedFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");     // empty: a page is written
    QTest::addColumn<QByteArrayList>("page"); // what the page holds

    const auto shown = [](const char *row, const char *file, QByteArrayList page) {
        QTest::newRow(row) << file << QString() << page;
    };
    const auto refused = [](const char *row, const char *file, const char *sentence) {
        QTest::newRow(row) << file << QString::fromUtf8(sentence) << QByteArrayList();
    };
    // The parameter line joins language, date order, date, decimal and group separators, the
    // received file's name and the embedded file's name, which is empty for a plain XML file.
    shown("CII", "cii.xml",
          {"<h1>cii.xsl</h1>", "<p class=\"number\">R-2026-17</p>",
           "<p class=\"parameters\">de|dmy|.|,|.|cii.xml|</p>"});
    shown("UBL invoice", "invoice.xml",
          {"<h1>ubl.xsl</h1>", "<p class=\"root\">Invoice</p>", "<p class=\"number\">U-100</p>",
           "<p class=\"parameters\">de|dmy|.|,|.|invoice.xml|</p>"});
    shown("UBL credit note", "credit.xml",
          {"<h1>ubl.xsl</h1>", "<p class=\"root\">CreditNote</p>", "<p class=\"number\">C-7</p>"});
    // The CDATA section reaches the sheet as text, so the page must carry it escaped.
    shown("a script in the invoice is text", "script.xml",
          {"<p class=\"number\">&lt;script&gt;alert(1)&lt;/script&gt;</p>"});
    refused("an HTML page", "page.xml",
            "The file \"page.xml\" is not an electronic invoice: its root element is \"html\".");
    refused("Invoice without a namespace", "plain-invoice.xml",
            "The file \"plain-invoice.xml\" is not an electronic invoice: its root element is "
            "\"Invoice\" in no namespace.");
    refused("Invoice of another namespace", "other-ns.xml",
            "The file \"other-ns.xml\" is not an electronic invoice: its root element is "
            "\"Invoice\" in the namespace \"urn:example:invoice\".");
    refused("not XML", "text.xml",
            "The file \"text.xml\" is not an electronic invoice: it is not well-formed XML "
            "(line 1).");
    refused("empty", "empty.xml", "The file \"empty.xml\" is empty.");
    // Both DTD rows expect the same sentence: the document type declaration is refused before any
    // entity is expanded or fetched.
    refused("billion laughs", "bomb.xml",
            "The file \"bomb.xml\" is refused: it holds a document type declaration, which an "
            "electronic invoice never has.");
    refused("external entity", "external.xml",
            "The file \"external.xml\" is refused: it holds a document type declaration, which "
            "an electronic invoice never has.");
    refused("100 MB of XML", "huge.xml",
            "The file \"huge.xml\" is refused: it is larger than 20 MB.");
    refused("a folder", "folder.xml", "The file \"folder.xml\" is a folder.");
    refused("a pipe", "pipe.xml", "The file \"pipe.xml\" is not a regular file.");

    // For PDFs the last parameter is the name of the embedded file that was chosen.
    shown("Factur-X", "facturx.pdf",
          {"<h1>cii.xsl</h1>", "<p class=\"number\">12115118</p>",
           "<p class=\"parameters\">de|dmy|.|,|.|facturx.pdf|factur-x.xml</p>"});
    shown("ZUGFeRD name beside another XML", "zugferd.pdf",
          {"<h1>cii.xsl</h1>", "<p class=\"number\">12115118</p>",
           "<p class=\"parameters\">de|dmy|.|,|.|zugferd.pdf|zugferd-invoice.xml</p>"});
    // Found by its root, its name shown as text and never used as a path.
    shown("an invoice named as a path", "evil.pdf",
          {"<h1>cii.xsl</h1>", "<p class=\"number\">12115118</p>",
           "<p class=\"parameters\">de|dmy|.|,|.|evil.pdf|../../evil.xml</p>"});
    refused("a PDF without attachments", "plain.pdf",
            "The file \"plain.pdf\" holds no electronic invoice.");
    refused("a PDF with another XML only", "other.pdf",
            "The file \"other.pdf\" holds no electronic invoice.");
    // Two invoices and neither named as the invoice: the row expects a refusal rather than a
    // guess.
    refused("two unnamed invoices", "two.pdf",
            "The file \"two.pdf\" holds several electronic invoices and names none of them as "
            "its invoice.");
    // The attachment inflates to 200 MB, so the 20 MB limit must apply to the inflated bytes and
    // not only to the PDF's size.
    refused("200 MB of zeros, deflated", "zeros.pdf",
            "The embedded file \"factur-x.xml\" of \"zeros.pdf\" is refused: it is larger than "
            "20 MB.");
    refused("a truncated PDF", "broken.pdf", "The file \"broken.pdf\" cannot be read as a PDF.");
}

// Runs one row with the working folder moved two levels below the temporary folder, so a relative
// name such as "../../evil.xml" would land inside the folder that is listed before and after.
void TestViewRenderer::receivedFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    QFETCH(QByteArrayList, page);

    // "../../evil.xml" taken as a path from here would land in the test's folder.
    const QString here = m_dir.filePath(QStringLiteral("work/deeper"));
    QVERIFY(QDir().mkpath(here));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here));
    // The snapshot is taken after requestFor and the folder change, so only what renderView does
    // shows up as a difference.
    const QStringList filesBefore = filesUnder(m_dir.path());
    const ViewRequest request = requestFor(file);
    const PageOutcome outcome = renderView(request);
    const QStringList filesAfter = filesUnder(m_dir.path());
    // The working folder is restored before any comparison, because a failing QCOMPARE returns
    // from the function and would otherwise leave later rows in work/deeper.
    QVERIFY(QDir::setCurrent(before));

    // A refusal must give the sentence, the Refused status and no file at all, not even a partial
    // page.
    if (!refusal.isEmpty()) {
        QCOMPARE(outcome.text, refusal);
        QCOMPARE(int(outcome.status), int(PageOutcome::Status::Refused));
        QCOMPARE(filesAfter, filesBefore);
        return;
    }
    QCOMPARE(outcome.text, request.pagePath);
    QCOMPARE(int(outcome.status), int(PageOutcome::Status::Written));
    // A written page must be the only change: the listing from before, plus the page path if it
    // was not already there.
    QStringList expected = filesBefore;
    if (!expected.contains(request.pagePath))
        expected.append(request.pagePath);
    expected.sort();
    QCOMPARE(filesAfter, expected);
    const QByteArray html = readFile(request.pagePath);
    // The page must carry a Content-Security-Policy, and no script element may appear in it.
    QVERIFY(html.contains("Content-Security-Policy"));
    QVERIFY2(!html.contains("<script"), html.constData());
    for (const QByteArray &part : page)
        QVERIFY2(html.contains(part), (part + "\n--- in ---\n" + html).constData());
    // Removing the page keeps the next row's listing free of it.
    QVERIFY(QFile::remove(request.pagePath));
}

// The body goes into the one template of a cii.xsl written for the test. In a refusal, %1 is
// filled with the temporary folder's path and a slash.
void TestViewRenderer::viewSheetsReadTheirFolderOnly_data()
{
    QTest::addColumn<QByteArray>("body"); // in the CII view sheet's template
    QTest::addColumn<QString>("refusal");

    // From sheets/, "../secret.txt" is the file that initTestCase put at the root of the temporary
    // folder.
    QTest::newRow("a file beside the sheets' folder")
        << QByteArray("<xsl:value-of select=\"document('../secret.txt')\"/>")
        << "The style sheet \"cii.xsl\" was stopped: it tried to read the file %1secret.txt.";
    QTest::newRow("the received file")
        << QByteArray("<xsl:value-of select=\"document('../received/cii.xml')\"/>")
        << "The style sheet \"cii.xsl\" was stopped: it tried to read the file "
           "%1received/cii.xml.";
    // Reading a file from the sheets' own folder is allowed: the row expects the page to carry
    // shared.xml's text.
    QTest::newRow("a file of its own folder")
        << QByteArray("<xsl:copy-of select=\"document('shared."
                      "xml')/shared/text()\"/>")
        << QString();
}

// Writes shared.xml and a cii.xsl into sheets/ and renders cii.xml with that folder, so the
// received root selects the written sheet. Each row truncates and rewrites cii.xsl.
void TestViewRenderer::viewSheetsReadTheirFolderOnly()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, refusal);

    const QString folder = m_dir.filePath(QStringLiteral("sheets/"));
    QVERIFY(QDir().mkpath(folder));
    QFile shared(folder + "shared.xml");
    QVERIFY(shared.open(QIODevice::WriteOnly));
    QVERIFY(shared.write("<shared>from the folder</shared>") > 0);
    shared.close();
    QFile sheet(folder + "cii.xsl");
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    QVERIFY(sheet.write("<xsl:stylesheet version=\"1.0\" "
                        "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                        "<xsl:output method=\"html\"/><xsl:template match=\"/\"><html><body><p>" +
                        body + "</p></body></html></xsl:template></xsl:stylesheet>") > 0);
    sheet.close();

    ViewRequest request = requestFor(QStringLiteral("cii.xml"));
    request.viewStyleDir = folder;
    const PageOutcome outcome = renderView(request);
    if (!refusal.isEmpty()) {
        // The refusal names the absolute path the sheet tried to read, and no page may be left
        // behind.
        QCOMPARE(outcome.text, refusal.arg(m_dir.path() + QLatin1Char('/')));
        QVERIFY(!QFileInfo::exists(request.pagePath));
        return;
    }
    QCOMPARE(outcome.text, request.pagePath);
    // xsl:copy-of of the text node puts "from the folder" inside the sheet's paragraph.
    QVERIFY(readFile(request.pagePath).contains("<p>from the folder</p>"));
    QVERIFY(QFile::remove(request.pagePath));
}

QTEST_GUILESS_MAIN(TestViewRenderer)
#include "tst_viewrenderer.moc"
