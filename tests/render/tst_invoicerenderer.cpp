/*
 * Runs Show Invoice end to end. Each test lays out a program folder with TempProgramFolder, puts
 * invoices and XSLT sheets in it, and runs a RenderJob on a PageRequest, waiting with waitForJob
 * as the program does. A JobResult holds the page's path in value and the message in error, so
 * tests check page text or the exact refusal. initTestCase renders one full invoice with the
 * bundled Standard.xsl once and keeps the page for the per-value rows. Several tests also read the
 * same bytes with readInvoiceFields, so Open and Show must agree.
 */
#include "document/InvoiceXml.h"
#include "platform/WaitForJob.h"
#include "render/RenderJob.h"
#include "support/TempProgramFolder.h"
#include "xml/XmlReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QUrl>
#include <sys/stat.h>

using namespace tv;

namespace {

// Returns an empty array when the file cannot be opened, and callers treat that as a missing or
// failed page.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Builds a path in the source tree, whose root the build passes in; it is used to read the bundled
// Standard.xsl and the default template.
QString sourceFile(const char *relativePath)
{
    return QStringLiteral(TALLYVANE_SOURCE_DIR "/") + QLatin1String(relativePath);
}

// Show Invoice with the built worker and the default limits, waiting as the program waits.
JobResult render(const TempProgramFolder &folder, const QString &invoicePath,
                 const QString &styleDir, const QString &outputDir,
                 const QStringList &signatureNames = {})
{
    const Installation installation = folder.installation();
    // pagePathIn names the page after the invoice inside outputDir, so Data/full.xml becomes
    // out/full.html.
    RenderJob job(
        PageRequest{invoicePath, styleDir, pagePathIn(outputDir, invoicePath), signatureNames},
        installation);
    return waitForJob(job);
}

// An invoice file in the writer's form around the given children of <Invoice>.
QByteArray invoiceNaming(const QByteArray &href,
                         const QByteArray &children = "  <Kind>K</Kind>\r\n")
{
    // The file starts with a UTF-8 byte-order mark and uses CRLF line ends. href is inserted
    // unescaped, so rows can put references such as &amp; in it for the reader to decode.
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"" +
           href + "\"?>\r\n<Invoice>\r\n" + children + "</Invoice>\r\n";
}

// A style sheet whose page shows marker, so a test can tell which sheet was applied.
QByteArray sheetShowing(const QByteArray &marker)
{
    return "<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
           "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
           "<xsl:template match=\"/\"><html><head><title>t</title></head>"
           "<body><p>" +
           marker + "</p></body></html></xsl:template>\n</xsl:stylesheet>\n";
}

// A style sheet whose page shows marker and the invoice's Comment: "<p>marker: comment</p>".
QByteArray sheetShowingComment(const QByteArray &marker)
{
    // The Comment goes through xsl:value-of, so the page shows it escaped for HTML; the tree and
    // encoding tests depend on that.
    return "<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
           "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
           "<xsl:template match=\"/\"><html><body><p>" +
           marker +
           ": <xsl:value-of select=\"Invoice/Comment\"/></p></body></html></xsl:template>\n"
           "</xsl:stylesheet>\n";
}

// The file's bytes in UTF-16, with or without byte-order mark.
QByteArray utf16(const QString &text, bool bigEndian, bool mark)
{
    // Writes each UTF-16 code unit as two bytes, high byte first for big-endian. The mark, when
    // asked for, is FE FF or FF FE. Iterating a QString yields code units, so a character outside
    // the basic plane comes out as two units.
    QByteArray bytes;
    if (mark)
        bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

// A style sheet whose template body is body, with extra namespace declarations.
QByteArray sheetDoing(const QByteArray &body, const QByteArray &declarations = QByteArray(),
                      const QByteArray &version = "1.0")
{
    // Every page built this way ends with <p>rendered</p>, so a success can be told apart from an
    // empty page. version lets a row ask for 1.1, where xsl:document is defined.
    return "<xsl:stylesheet version=\"" + version +
           "\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" " + declarations +
           ">\n<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
           "<xsl:template match=\"/\"><html><body>" +
           body + "<p>rendered</p></body></html></xsl:template>\n</xsl:stylesheet>\n";
}

} // namespace

class TestInvoiceRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fullInvoiceShowsEveryValue_data();
    void fullInvoiceShowsEveryValue();
    void fullInvoicePage();
    void templateRenders();

    void styleSheetTakenFromStyleFolderOnly_data();
    void styleSheetTakenFromStyleFolderOnly();
    void usersFolderBeforeTheBundledOne_data();
    void usersFolderBeforeTheBundledOne();
    void signatureFromTheBundledFolder();
    void refusedFiles_data();
    void refusedFiles();
    void missingInvoiceFile();

    void externalEntitiesNotLoaded_data();
    void externalEntitiesNotLoaded();
    void writingRefused_data();
    void writingRefused();
    void readingRefused_data();
    void readingRefused();
    void styleSheetMayReadItself_data();
    void styleSheetMayReadItself();

    void openAndShowAgree_data();
    void openAndShowAgree();
    void chosenStyleSheet_data();
    void chosenStyleSheet();
    void treeAsOpenReadsIt_data();
    void treeAsOpenReadsIt();
    void baseOfTheDataFolder_data();
    void baseOfTheDataFolder();
    void outputFolderMadeWhenMissing();
    void pageOfTheInvoiceNamed_data();
    void pageOfTheInvoiceNamed();

private:
    // Shared by initTestCase and the full-invoice tests; other tests build their own folder, so
    // their files cannot change these results.
    TempProgramFolder m_folder;
    // The result of rendering full.xml once; value is the path of its page.
    JobResult m_full;
    // The bytes of that page, searched by fullInvoiceShowsEveryValue.
    QByteArray m_fullHtml;
    // The invoice's bytes before rendering, kept to show that rendering never changes the file.
    QByteArray m_fullInvoiceBytes;
};

void TestInvoiceRenderer::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_folder.putStyle(QStringLiteral("Standard.xsl"),
                      readFile(sourceFile("data/styles/Standard.xsl")));
    m_folder.copyToData(QStringLiteral(TALLYVANE_TEST_DATA "/render/full.xml"),
                        QStringLiteral("full.xml"));
    m_fullInvoiceBytes = m_folder.readData(QStringLiteral("full.xml"));
    QVERIFY(!m_fullInvoiceBytes.isEmpty());

    // Only one signature name is offered here, so the page's img can name it, relative to Data and
    // with its blank percent-encoded.
    m_full = render(m_folder, m_folder.dataDir() + QStringLiteral("full.xml"), m_folder.styleDir(),
                    m_folder.path(QStringLiteral("out")), {QStringLiteral("Jane Doe.png")});
    QVERIFY2(m_full.ok(), qPrintable(m_full.error));
    m_fullHtml = readFile(m_full.value);
    QVERIFY(!m_fullHtml.isEmpty());
}

void TestInvoiceRenderer::fullInvoiceShowsEveryValue_data()
{
    QTest::addColumn<QByteArray>("html");

    // Issuer
    QTest::newRow("Me/Name 1") << QByteArray("<div class=\"name\">Brightwater Studio</div>");
    QTest::newRow("Me/Name 2") << QByteArray("<div>Jane Doe</div>");
    QTest::newRow("Me/Street 1") << QByteArray("<div>Harbour Lane 3</div>");
    QTest::newRow("Me/Street 2") << QByteArray("<div>Building B</div>");
    QTest::newRow("Me/ZIP City") << QByteArray("<div>4020 Linz</div>");
    QTest::newRow("Me/State") << QByteArray("<div>Upper Austria</div>");
    QTest::newRow("Me/Country") << QByteArray("<div>Austria</div>");
    // Longer than the information block's column holds at the body's size: set smaller.
    QTest::newRow("Me/Email") << QByteArray(
        "<td class=\"label\">Email</td>\n<td class=\"long\">jane@brightwater.example</td>");
    QTest::newRow("Me/Phone") << QByteArray(
        "<td class=\"label\">Phone</td>\n<td>+43 732 555 0100</td>");
    QTest::newRow("Me/Fax") << QByteArray(
        "<td class=\"label\">Fax</td>\n<td>+43 732 555 0101</td>");
    QTest::newRow("Me/Mobile") << QByteArray(
        "<td class=\"label\">Mobile</td>\n<td>+43 664 555 0102</td>");
    QTest::newRow("Me/BankName") << QByteArray(
        "<td class=\"label\">Bank</td>\n<td>Danube Credit Union</td>");
    QTest::newRow("Me/IBAN") << QByteArray(
        "<td class=\"label\">IBAN</td>\n<td>AT61 3400 0987 6543 2100</td>");
    QTest::newRow("Me/BIC") << QByteArray("<td class=\"label\">BIC</td>\n<td>DANUATW1XXX</td>");
    QTest::newRow("Me/AccountNumber") << QByteArray("<div>Account no.: 98765432100</div>");
    QTest::newRow("Me/BankCode") << QByteArray("<div>Bank code: 34000</div>");
    QTest::newRow("Me/ATU") << QByteArray("<div>VAT ID: ATU87654321</div>");
    // Customer, escaped again for HTML
    QTest::newRow("Customer/Salutation") << QByteArray(">Dear Mr Smith</div>");
    // The invoice stores this name with XML escapes. The page must escape it again, so the
    // ampersand and the angle brackets stay text.
    QTest::newRow("Customer/Name 1") << QByteArray("<div>Smith &amp; Sons &lt;North&gt;</div>");
    QTest::newRow("Customer/Name 2") << QByteArray("<div>Purchasing</div>");
    QTest::newRow("Customer/Street 1") << QByteArray("<div>2 High Street</div>");
    QTest::newRow("Customer/Street 2") << QByteArray("<div>Unit 7</div>");
    QTest::newRow("Customer/ZIP City") << QByteArray("<div>54321 Lakeside</div>");
    QTest::newRow("Customer/State") << QByteArray("<div>Carinthia</div>");
    QTest::newRow("Customer/Country") << QByteArray("<div>Slovenia</div>");
    QTest::newRow("Customer/ATU") << QByteArray(
        "<td class=\"label\">Your VAT ID</td>\n<td>SI12345678</td>");
    // Invoice
    QTest::newRow("Kind") << QByteArray("<h1>Invoice 2024-017</h1>");
    QTest::newRow("InvoiceNumber")
        << QByteArray("<td class=\"label\">Number</td>\n<td>2024-017</td>");
    QTest::newRow("InvoiceDate") << QByteArray(
        "<td class=\"label\">Date</td>\n<td>01.02.2024</td>");
    // The line break inside Subject becomes a <br> element in the page.
    QTest::newRow("Subject with its line break") << QByteArray("Consulting<br>February 2024");
    QTest::newRow("Pos 1") << QByteArray("<td class=\"text\">Analysis</td>\n"
                                         "<td class=\"amount\">100.00</td>\n"
                                         "<td class=\"currency\">EUR</td>");
    QTest::newRow("Pos 2") << QByteArray("<td class=\"text\">Workshop</td>\n"
                                         "<td class=\"amount\">250.50</td>");
    QTest::newRow("Pos 3") << QByteArray("<td class=\"text\">Travel</td>\n"
                                         "<td class=\"amount\">42.00</td>");
    QTest::newRow("Pos 4") << QByteArray("<td class=\"text\">Report</td>\n"
                                         "<td class=\"amount\">300.00</td>");
    QTest::newRow("Pos 5") << QByteArray("<td class=\"text\">Follow-up call</td>\n"
                                         "<td class=\"amount\">80.00</td>");
    // 772.50 equals the sum of the five positions: 100.00 + 250.50 + 42.00 + 300.00 + 80.00.
    QTest::newRow("TotalName and Total") << QByteArray("<td class=\"text\">Total due</td>\n"
                                                       "<td class=\"amount\">772.50</td>\n"
                                                       "<td class=\"currency\">EUR</td>");
    QTest::newRow("amounts right-aligned")
        << QByteArray("table.items td.amount { text-align: right;");
    QTest::newRow("PleasePayHere") << QByteArray(">Please pay within 14 days.</p>");
    QTest::newRow("Comment") << QByteArray(">Thank you for the pleasant cooperation.</p>");
    QTest::newRow("Greetings") << QByteArray(">Best regards</p>");
    // The signature is linked relative to the page's base, the Data folder, with the blank in its
    // name percent-encoded.
    QTest::newRow("Signature") << QByteArray("<img src=\"../Signatures/Jane%20Doe.png\"");
    QTest::newRow("A4 page") << QByteArray("size: A4;");
}

void TestInvoiceRenderer::fullInvoiceShowsEveryValue()
{
    QFETCH(QByteArray, html);
    // Each row is one substring of the single page rendered in initTestCase; a failure prints the
    // missing HTML.
    QVERIFY2(m_fullHtml.contains(html), html.constData());
}

void TestInvoiceRenderer::fullInvoicePage()
{
    // The page takes the invoice's base name and lies in the output folder the request gave.
    QCOMPARE(m_full.value, m_folder.path(QStringLiteral("out/full.html")));
    QVERIFY(m_full.error.isEmpty());
    // The page opens with an HTML5 doctype and an English lang attribute before the head.
    QVERIFY(m_fullHtml.startsWith("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"));
    // The base is the Data folder as a file URL, so the invoice's relative paths such as
    // signatures resolve from there and not from the output folder.
    const QByteArray base =
        "<base href=\"" + QUrl::fromLocalFile(m_folder.dataDir()).toEncoded() + "\">";
    QVERIFY2(m_fullHtml.contains(base), base.constData());
    QVERIFY(base.startsWith("<base href=\"file:///"));
    QVERIFY(base.endsWith("/Data/\">"));
    // The invoice file is only read.
    QCOMPARE(m_folder.readData(QStringLiteral("full.xml")), m_fullInvoiceBytes);
    // Nothing is written beside the invoice.
    QCOMPARE(QDir(m_folder.dataDir()).entryList(QDir::Files), QStringList{"full.xml"});
}

void TestInvoiceRenderer::templateRenders()
{
    // A fresh folder, because the shared one already holds full.xml and its page.
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("Standard.xsl"),
                    readFile(sourceFile("data/styles/Standard.xsl")));
    folder.copyToData(sourceFile("data/template/Default.xml"), QStringLiteral("Default.xml"));

    const JobResult result =
        render(folder, folder.dataDir() + QStringLiteral("Default.xml"), folder.styleDir(),
               folder.path("out"), {QStringLiteral("signature.png")});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value, folder.path(QStringLiteral("out/Default.html")));
    const QByteArray html = readFile(result.value);
    QVERIFY(html.contains("<h1>Invoice</h1>"));
    QVERIFY(html.contains("<p class=\"pay\">Please transfer the total within 14 days to the "
                          "account below.</p>"));
    QVERIFY(html.contains("<p class=\"greetings\">Kind regards</p>"));
    // A neutral template: no issuer, no signature, and empty elements leave no label behind.
    QVERIFY(!html.contains("<img"));
    QVERIFY(!html.contains("class=\"name\""));
    QVERIFY(!html.contains("class=\"footer\""));
    QVERIFY(!html.contains("class=\"label\""));
    QVERIFY(!html.contains("class=\"items\""));
    QVERIFY(!html.contains(">Date<"));
    QVERIFY(!html.contains(">Number<"));
    QVERIFY(!html.contains("class=\"subject\""));
    QVERIFY(!html.contains("VAT ID"));
}

void TestInvoiceRenderer::styleSheetTakenFromStyleFolderOnly_data()
{
    QTest::addColumn<QByteArray>("href");
    QTest::addColumn<QString>("expectedError");

    // Every href is reduced to its file name and looked up only in the style folder. So rows with
    // an empty error load Mark.xsl, A&B.xsl or Alias.xsl from there, whatever folder or URL the
    // href names.
    QTest::newRow("relative, as written") << QByteArray("../Styles/Mark.xsl") << QString();
    QTest::newRow("backslashes") << QByteArray("..\\Styles\\Mark.xsl") << QString();
    QTest::newRow("bare name") << QByteArray("Mark.xsl") << QString();
    QTest::newRow("another folder holding the same name")
        << QByteArray("../Elsewhere/Mark.xsl") << QString();
    QTest::newRow("absolute path elsewhere") << QByteArray("/tmp/Elsewhere/Mark.xsl") << QString();
    QTest::newRow("file URL") << QByteArray("file:///etc/Mark.xsl") << QString();
    // References in the instruction are decoded before the lookup. &amp; gives A&B.xsl, and the
    // numeric reference must give the M of Mark.xsl, as the expected success shows.
    QTest::newRow("ampersand decoded") << QByteArray("../Styles/A&amp;B.xsl") << QString();
    QTest::newRow("numeric reference decoded") << QByteArray("../Styles/&#77;ark.xsl") << QString();
    // x.xsl is a real file, but it lies outside the style folder, so it is not found, and the
    // message names only the file name.
    QTest::newRow("outside the style folder")
        << QByteArray("../../etc/x.xsl")
        << QStringLiteral("The style sheet \"x.xsl\" was not found in the style sheet folder.");
    QTest::newRow("only outside")
        << QByteArray("../Elsewhere/Only.xsl")
        << QStringLiteral("The style sheet \"Only.xsl\" was not found in the style sheet folder.");
    QTest::newRow("web address")
        << QByteArray("http://example.com/Remote.xsl")
        << QStringLiteral(
               "The style sheet \"Remote.xsl\" was not found in the style sheet folder.");
    // A reference the reader does not know is kept as written. The name looked up then contains
    // "&nbsp;" literally, and it is not found.
    QTest::newRow("unknown reference kept")
        << QByteArray("../Styles/A&nbsp;B.xsl")
        << QStringLiteral(
               "The style sheet \"A&nbsp;B.xsl\" was not found in the style sheet folder.");
    // An href whose last part is empty, "." or ".." names no file at all, and that message quotes
    // the whole href.
    QTest::newRow("folder only")
        << QByteArray("../Styles/")
        << QStringLiteral("The invoice file \"a.xml\" names no style sheet file (\"../Styles/\").");
    QTest::newRow("empty href")
        << QByteArray("")
        << QStringLiteral("The invoice file \"a.xml\" names no style sheet file (\"\").");
    QTest::newRow("dot dot")
        << QByteArray("..")
        << QStringLiteral("The invoice file \"a.xml\" names no style sheet file (\"..\").");
    QTest::newRow("dot")
        << QByteArray("../Styles/.")
        << QStringLiteral(
               "The invoice file \"a.xml\" names no style sheet file (\"../Styles/.\").");
    // Sub.xsl exists in the style folder but is a folder, so it counts as not found.
    QTest::newRow("a folder in the style folder")
        << QByteArray("../Styles/Sub.xsl")
        << QStringLiteral("The style sheet \"Sub.xsl\" was not found in the style sheet folder.");
    // Linked.xsl is a symbolic link in the style folder to a sheet outside it and is refused with
    // its own message. Alias.xsl links to Mark.xsl in the same folder and is accepted.
    QTest::newRow("a link in the style folder to a sheet outside")
        << QByteArray("../Styles/Linked.xsl")
        << QStringLiteral("The style sheet \"Linked.xsl\" lies outside the style sheet folder.");
    QTest::newRow("a link in the style folder to a sheet inside")
        << QByteArray("../Styles/Alias.xsl") << QString();
}

void TestInvoiceRenderer::usersFolderBeforeTheBundledOne_data()
{
    // Files under the user's workspace "home/" and the installed folder "lib/"; a content
    // starting with "->" makes a link to that path under the test folder.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<QString>("page");  // in the page when rendered
    QTest::addColumn<QString>("error"); // the start of the refusal, else empty

    // A sheet that only imports Base.xsl by its bare name, so these rows show which folder an
    // import is resolved from.
    const QByteArray importsBase = "<xsl:stylesheet version=\"1.0\" "
                                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                   "<xsl:import href=\"Base.xsl\"/></xsl:stylesheet>";
    QTest::newRow("the user's sheet of the same name wins")
        << QStringList{"home/Styles/Mark.xsl", "lib/Styles/Mark.xsl"}
        << QStringList{sheetShowing("user's"), sheetShowing("bundled")} << "<p>user's</p>"
        << "";
    QTest::newRow("the bundled sheet when the user has none")
        << QStringList{"lib/Styles/Mark.xsl"} << QStringList{sheetShowing("bundled")}
        << "<p>bundled</p>"
        << "";
    QTest::newRow("a user's copy finds the bundled sheet it imports")
        << QStringList{"home/Styles/Mark.xsl", "lib/Styles/Base.xsl"}
        << QStringList{importsBase, sheetShowing("bundled base")} << "<p>bundled base</p>"
        << "";
    QTest::newRow("what the user's folder has is imported from there")
        << QStringList{"home/Styles/Mark.xsl", "home/Styles/Base.xsl", "lib/Styles/Base.xsl"}
        << QStringList{importsBase, sheetShowing("user's base"), sheetShowing("bundled base")}
        << "<p>user's base</p>"
        << "";
    QTest::newRow("in neither") << QStringList{"lib/Styles/Other.xsl"}
                                << QStringList{sheetShowing("bundled")} << ""
                                << "The style sheet \"Mark.xsl\" was not found in the style "
                                   "sheet folder.";
    // A user's sheet that links out of the folder is refused, and the bundled sheet of the same
    // name is not used in its place.
    QTest::newRow("the user's link out of the folder is refused, not passed over")
        << QStringList{"elsewhere/Mark.xsl", "home/Styles/Mark.xsl", "lib/Styles/Mark.xsl"}
        << QStringList{sheetShowing("elsewhere"), "->elsewhere/Mark.xsl", sheetShowing("bundled")}
        << ""
        << "The style sheet \"Mark.xsl\" lies outside the style sheet folder.";
    // The changed href climbs out of both Styles folders to elsewhere/, so the import is stopped
    // as an attempt to read a file.
    QTest::newRow("an import from outside both folders is refused")
        << QStringList{"home/Styles/Mark.xsl", "elsewhere/Base.xsl"}
        << QStringList{QString::fromUtf8(importsBase)
                           .replace("Base.xsl", "../../elsewhere/Base.xsl"),
                       sheetShowing("elsewhere")}
        << ""
        << "The style sheet \"Mark.xsl\" was stopped: it tried to read the file";
}

void TestInvoiceRenderer::usersFolderBeforeTheBundledOne()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, contents);
    QFETCH(QString, page);
    QFETCH(QString, error);

    TempProgramFolder folder;
    // Files and contents pair by index. A content starting "->" makes a symbolic link to that path
    // under the test folder instead of a file, after creating the link's folder.
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (contents.at(i).startsWith(QLatin1String("->"))) {
            QVERIFY(QDir().mkpath(QFileInfo(folder.path(files.at(i))).absolutePath()));
            QVERIFY(QFile::link(folder.path(contents.at(i).mid(2)), folder.path(files.at(i))));
        } else {
            folder.putFile(files.at(i), contents.at(i).toUtf8());
        }
    }
    // home/Styles must exist even when a row puts no user sheet in it, because it is the request's
    // main style folder.
    QVERIFY(QDir().mkpath(folder.path("home/Styles")));
    const QString invoice =
        folder.putFile(QStringLiteral("home/Data/a.xml"), invoiceNaming("../Styles/Mark.xsl"));

    // The user's folder is the main style folder; bundledStyleDir is searched after it.
    PageRequest request{invoice, folder.path("home/Styles/"),
                        pagePathIn(folder.path("out"), invoice)};
    request.bundledStyleDir = folder.path("lib/Styles/");
    const Installation installation = folder.installation();
    RenderJob job(request, installation);
    const JobResult result = waitForJob(job);
    if (error.isEmpty()) {
        QCOMPARE(result.error, QString());
        QVERIFY2(readFile(result.value).contains(page.toUtf8()),
                 readFile(result.value).constData());
    } else {
        // For refusals only the start is compared, because the import row's message goes on to
        // name the file.
        QVERIFY2(result.error.startsWith(error), qPrintable(result.error));
    }
}

void TestInvoiceRenderer::signatureFromTheBundledFolder()
{
    // The page's base is the user's Data/: a bundled signature is named by its full URL, the
    // user's own as written.
    TempProgramFolder folder;
    folder.putFile("home/Styles/Sig.xsl",
                   sheetDoing("<p><xsl:value-of select=\"Invoice/Signature\"/></p>"));
    folder.putFile("lib/Signatures/bundled.png", "png");
    folder.putFile("lib/Signatures/both.png", "png");
    folder.putFile("home/Signatures/both.png", "png");
    // Three cases: a file only in the bundled folder, a file in both folders where the user's copy
    // wins, and a file in neither, which is left as written.
    const QStringList names{"bundled.png", "both.png", "missing.png"};
    const QStringList expected{"<p>file://" + folder.path("lib/Signatures/bundled.png") + "</p>",
                               "<p>../Signatures/both.png</p>", "<p>../Signatures/missing.png</p>"};
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Each turn rewrites the same invoice file, naming one signature in it.
        const QString invoice = folder.putFile(
            "home/Data/a.xml",
            invoiceNaming("../Styles/Sig.xsl", "  <Signature>../Signatures/" +
                                                   names.at(i).toUtf8() + "</Signature>\r\n"));
        // All three names are offered each time, so the differences in the output come only from
        // where each file lies.
        PageRequest request{invoice, folder.path("home/Styles/"),
                            pagePathIn(folder.path("out"), invoice), names};
        request.bundledSignatureDir = folder.path("lib/Signatures/");
        const Installation installation = folder.installation();
        RenderJob job(request, installation);
        const JobResult result = waitForJob(job);
        QCOMPARE(result.error, QString());
        QVERIFY2(readFile(result.value).contains(expected.at(i).toUtf8()),
                 readFile(result.value).constData());
    }
}

void TestInvoiceRenderer::styleSheetTakenFromStyleFolderOnly()
{
    QFETCH(QByteArray, href);
    QFETCH(QString, expectedError);

    // The program sits one level down, so that "../../etc/x.xsl" from its Data/ still lands
    // inside the temporary folder.
    TempProgramFolder folder;
    const QString good = "from the style folder";
    // Mark.xsl and A&B.xsl in the style folder show the same marker, so every accepted row passes
    // the same check on the page.
    folder.putFile(QStringLiteral("prog/Styles/Mark.xsl"), sheetShowing(good.toUtf8()));
    folder.putFile(QStringLiteral("prog/Styles/A&B.xsl"), sheetShowing(good.toUtf8()));
    // Putting a file inside Sub.xsl makes Sub.xsl a folder within the style folder.
    folder.putFile(QStringLiteral("prog/Styles/Sub.xsl/Inner.xsl"), sheetShowing("subfolder"));
    folder.putFile(QStringLiteral("prog/Elsewhere/Mark.xsl"), sheetShowing("elsewhere"));
    folder.putFile(QStringLiteral("prog/Elsewhere/Only.xsl"), sheetShowing("elsewhere"));
    folder.putFile(QStringLiteral("etc/x.xsl"), sheetShowing("elsewhere"));
    QVERIFY(QFile::link(folder.path(QStringLiteral("prog/Elsewhere/Only.xsl")),
                        folder.path(QStringLiteral("prog/Styles/Linked.xsl"))));
    // The link's target is the relative name Mark.xsl, so it resolves inside the style folder
    // itself.
    QVERIFY(QFile::link(QStringLiteral("Mark.xsl"),
                        folder.path(QStringLiteral("prog/Styles/Alias.xsl"))));
    const QString invoice = folder.putFile(QStringLiteral("prog/Data/a.xml"), invoiceNaming(href));

    const JobResult result = render(folder, invoice, folder.path(QStringLiteral("prog/Styles/")),
                                    folder.path("out"), {});
    // Both the exact message and ok() are compared, and a refusal must also leave value empty.
    QCOMPARE(result.error, expectedError);
    QCOMPARE(result.ok(), expectedError.isEmpty());
    if (result.ok())
        QVERIFY(readFile(result.value).contains("<p>" + good.toUtf8() + "</p>"));
    else
        QVERIFY(result.value.isEmpty());
}

void TestInvoiceRenderer::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<QString>("expectedError"); // the start, where a library message follows

    const QByteArray good = sheetShowing("ok");
    const QByteArray namesSheet = invoiceNaming("../Styles/S.xsl");

    // Without an xml-stylesheet instruction before the root there is no sheet to apply. An
    // instruction without href, or one placed inside the root, counts the same.
    QTest::newRow("no instruction")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<Invoice>\r\n  <Kind>K</Kind>\r\n</Invoice>\r\n")
        << good << QStringLiteral("The invoice file \"a.xml\" names no style sheet.");
    QTest::newRow("instruction without href")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<?xml-stylesheet type=\"text/xsl\"?>\r\n<Invoice/>\r\n")
        << good << QStringLiteral("The invoice file \"a.xml\" names no style sheet.");
    QTest::newRow("instruction inside the root only")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<Invoice><?xml-stylesheet type=\"text/xsl\" href=\"S.xsl\"?></Invoice>\r\n")
        << good << QStringLiteral("The invoice file \"a.xml\" names no style sheet.");
    // The reader judges the file first, with the texts Open shows.
    QTest::newRow("invoice not well-formed")
        << invoiceNaming("../Styles/S.xsl", "  <Me>\r\n  </Invoice>\r\n") << good
        << QStringLiteral("The invoice file \"a.xml\" is not well-formed XML: Incorrect close tag "
                          "in element Me.");
    // An empty file already fails in the reader's encoding step, before any element is parsed.
    QTest::newRow("invoice empty")
        << QByteArray() << good
        << QStringLiteral("The invoice file \"a.xml\" is not well-formed XML: Unsupported string "
                          "encoding.");
    QTest::newRow("style sheet not well-formed")
        << namesSheet << QByteArray("<xsl:stylesheet version=\"1.0\">\n<oops>\n</xsl:stylesheet>\n")
        << QStringLiteral("The style sheet \"S.xsl\" is not well-formed XML: ");
    QTest::newRow("style sheet empty")
        << namesSheet << QByteArray()
        << QStringLiteral("The style sheet \"S.xsl\" is not well-formed XML: Document is empty");
    // A well-formed document that is not XSLT passes the XML check but fails the style sheet
    // check.
    QTest::newRow("not a style sheet")
        << namesSheet << QByteArray("<Invoice/>\n")
        << QStringLiteral("The style sheet \"S.xsl\" is not a valid XSLT style sheet: ");
    QTest::newRow("bad XPath")
        << namesSheet << sheetDoing("<xsl:value-of select=\"Invoice/[\"/>")
        << QStringLiteral("The style sheet \"S.xsl\" is not a valid XSLT style sheet: ");
    // xsl:message with terminate="yes" stops the transform, and its text ends the error.
    QTest::newRow("stops itself")
        << namesSheet << sheetDoing("<xsl:message terminate=\"yes\">No customer</xsl:message>")
        << QStringLiteral("The style sheet \"S.xsl\" could not be applied: No customer");
    // An unknown function may be caught when the sheet is compiled or when it runs, so only the
    // sheet's name in the message is fixed.
    QTest::newRow("unknown function")
        << namesSheet << sheetDoing("<xsl:value-of select=\"nosuch(1)\"/>")
        << QStringLiteral("The style sheet \"S.xsl\" ");
    // With method="text" the escaped characters come out as literal markup, so any output that is
    // not HTML is refused.
    QTest::newRow("plain text output")
        << namesSheet
        << QByteArray("<xsl:stylesheet version=\"1.0\" "
                      "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                      "<xsl:output method=\"text\"/>\n<xsl:template match=\"/\">"
                      "&lt;script&gt;alert(1)&lt;/script&gt;</xsl:template>\n</xsl:stylesheet>\n")
        << QStringLiteral("The style sheet \"S.xsl\" does not write an HTML page.");
}

void TestInvoiceRenderer::refusedFiles()
{
    QFETCH(QByteArray, invoice);
    QFETCH(QByteArray, styleSheet);
    QFETCH(QString, expectedError);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    folder.putStyle(QStringLiteral("Other.xsl"), sheetShowing("imported"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);

    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    // A refusal must leave no page and leave the invoice's bytes unchanged. Every message ends
    // with a full stop, even where a library text is appended.
    QCOMPARE(result.status, JobStatus::Failed);
    QVERIFY(result.value.isEmpty());
    QVERIFY2(result.error.startsWith(expectedError), qPrintable(result.error));
    QVERIFY(result.error.endsWith(QLatin1Char('.')));
    QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    QCOMPARE(folder.readData(QStringLiteral("a.xml")), invoice);
}

void TestInvoiceRenderer::missingInvoiceFile()
{
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("Standard.xsl"));
    // A folder named like an invoice, used for the second case.
    QDir().mkpath(folder.dataDir() + QStringLiteral("Folder.xml"));

    JobResult result = render(folder, folder.dataDir() + QStringLiteral("Never saved.xml"),
                              folder.styleDir(), folder.path("out"), {});
    QCOMPARE(result.status, JobStatus::Failed);
    // The system's error text follows the file name; only the name is shown, not the full path.
    QCOMPARE(result.error, QStringLiteral("The invoice file \"Never saved.xml\" cannot be read: "
                                          "No such file or directory."));

    result = render(folder, folder.dataDir() + QStringLiteral("Folder.xml"), folder.styleDir(),
                    folder.path("out"), {});
    QCOMPARE(result.status, JobStatus::Failed);
    QCOMPARE(result.error, QStringLiteral("The invoice file \"Folder.xml\" is a folder."));

    // A pipe that nobody writes to is refused at once, not read until the time runs out.
    const QByteArray pipe = QFile::encodeName(folder.dataDir() + QStringLiteral("Pipe.xml"));
    // mode 0600 makes a named pipe that only this user can open.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    result = render(folder, folder.dataDir() + QStringLiteral("Pipe.xml"), folder.styleDir(),
                    folder.path("out"), {});
    QCOMPARE(result.status, JobStatus::Failed);
    QCOMPARE(result.error, QStringLiteral("The invoice file \"Pipe.xml\" is not a regular file."));
}

void TestInvoiceRenderer::externalEntitiesNotLoaded_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<QByteArray>("styleSheet");

    const QByteArray pi = "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\n";
    // Copies the whole tree and its text value, so any text or attribute that an entity or a DTD
    // default brought in would reach the page.
    const QByteArray showAll =
        sheetDoing("<xsl:copy-of select=\"/\"/><xsl:value-of select=\"/\"/>");

    // SECRET_URL and EVIL_DTD_URL are replaced by file URLs in the test body before the files are
    // written.
    QTest::newRow("general entity in the internal subset")
        << QByteArray("<?xml version=\"1.0\"?>\n" + pi +
                      "<!DOCTYPE Invoice [<!ENTITY leak SYSTEM \"SECRET_URL\">]>\n"
                      "<Invoice><Comment>&leak;</Comment></Invoice>\n")
        << showAll;
    // The external DTD would define fromDtd and a default note attribute on Comment, and neither
    // may show up.
    QTest::newRow("external DTD") << QByteArray("<?xml version=\"1.0\"?>\n" + pi +
                                                "<!DOCTYPE Invoice SYSTEM \"EVIL_DTD_URL\">\n"
                                                "<Invoice><Comment>&fromDtd;</Comment></Invoice>\n")
                                  << showAll;
    QTest::newRow("parameter entity")
        << QByteArray("<?xml version=\"1.0\"?>\n" + pi +
                      "<!DOCTYPE Invoice [<!ENTITY % p SYSTEM \"EVIL_DTD_URL\"> %p;]>\n"
                      "<Invoice><Comment>&fromDtd;</Comment></Invoice>\n")
        << showAll;
    // The same entity and DTD tricks are placed in the style sheet, which is parsed by the same
    // renderer.
    QTest::newRow("entity in the style sheet")
        << invoiceNaming("../Styles/S.xsl")
        << QByteArray("<!DOCTYPE xsl:stylesheet [<!ENTITY leak SYSTEM \"SECRET_URL\">]>\n" +
                      sheetDoing("<p>&leak;</p>"));
    QTest::newRow("external DTD of the style sheet")
        << invoiceNaming("../Styles/S.xsl")
        << QByteArray("<!DOCTYPE xsl:stylesheet SYSTEM \"EVIL_DTD_URL\">\n" +
                      sheetDoing("<p>&fromDtd;</p>"));
}

void TestInvoiceRenderer::externalEntitiesNotLoaded()
{
    QFETCH(QByteArray, invoice);
    QFETCH(QByteArray, styleSheet);

    TempProgramFolder folder;
    // These marker texts must never appear, either in the page or in the error message.
    const QString secret = folder.putFile(QStringLiteral("secret.txt"), "TOP-SECRET-42");
    const QString dtd = folder.putFile(QStringLiteral("evil.dtd"),
                                       "<!ENTITY fromDtd \"LEAKED-FROM-DTD\">\n"
                                       "<!ATTLIST Comment note CDATA \"LEAKED-DEFAULT\">\n");
    const QByteArray secretUrl = QUrl::fromLocalFile(secret).toEncoded();
    const QByteArray dtdUrl = QUrl::fromLocalFile(dtd).toEncoded();
    invoice.replace("SECRET_URL", secretUrl).replace("EVIL_DTD_URL", dtdUrl);
    styleSheet.replace("SECRET_URL", secretUrl).replace("EVIL_DTD_URL", dtdUrl);
    folder.putStyle(QStringLiteral("S.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);

    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    // A row may fail or succeed. Either way no marker may leak, and a successful page must come
    // from the sheet.
    const QByteArray html = result.ok() ? readFile(result.value) : QByteArray();
    if (result.ok())
        QVERIFY(html.contains("<p>rendered</p>"));
    for (const char *leak : {"TOP-SECRET-42", "LEAKED-FROM-DTD", "LEAKED-DEFAULT"}) {
        QVERIFY2(!html.contains(leak), html.constData());
        QVERIFY2(!result.error.contains(QLatin1String(leak)), qPrintable(result.error));
    }
}

void TestInvoiceRenderer::writingRefused_data()
{
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<QString>("target"); // relative to the program folder
    QTest::addColumn<QString>("expectedError");

    // Where the message names the target, %1 is filled with the target's absolute path in the
    // test.
    const QString stopped = QStringLiteral("The style sheet \"W.xsl\" was stopped: it tried to "
                                           "write the file %1.");
    QTest::newRow("xsl:document")
        << sheetDoing("<xsl:document href=\"TARGET\" method=\"text\">pwned</xsl:document>", "",
                      "1.1")
        << QStringLiteral("pwned.txt") << stopped;
    // Extension elements of other processors, under their usual namespaces, must be stopped in the
    // same way as xsl:document.
    QTest::newRow("saxon:output")
        << sheetDoing("<saxon:output href=\"TARGET\" method=\"text\">pwned</saxon:output>",
                      "xmlns:saxon=\"http://icl.com/saxon\" extension-element-prefixes=\"saxon\"")
        << QStringLiteral("pwned.txt") << stopped;
    QTest::newRow("xt:document")
        << sheetDoing("<xt:document href=\"TARGET\" method=\"text\">pwned</xt:document>",
                      "xmlns:xt=\"http://www.jclark.com/xt\" extension-element-prefixes=\"xt\"")
        << QStringLiteral("pwned.txt") << stopped;
    QTest::newRow("redirect:write")
        << sheetDoing("<redirect:write file=\"TARGET\">pwned</redirect:write>",
                      "xmlns:redirect=\"org.apache.xalan.xslt.extensions.Redirect\" "
                      "extension-element-prefixes=\"redirect\"")
        << QStringLiteral("pwned.txt") << stopped;
    // A target inside a folder that does not exist yet must not create that folder either.
    QTest::newRow("into a new folder")
        << sheetDoing("<xsl:document href=\"TARGET\" method=\"text\">pwned</xsl:document>", "",
                      "1.1")
        << QStringLiteral("newfolder/pwned.txt") << stopped;
    // exsl:document is not offered, so it fails as an element that cannot be applied rather than
    // as a stopped write, and only the start of the message is checked.
    QTest::newRow("exsl:document, an extension not offered")
        << sheetDoing("<exsl:document href=\"TARGET\" method=\"text\">pwned</exsl:document>",
                      "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\"")
        << QStringLiteral("pwned.txt")
        << QStringLiteral("The style sheet \"W.xsl\" could not be applied: ");
}

void TestInvoiceRenderer::writingRefused()
{
    QFETCH(QByteArray, styleSheet);
    QFETCH(QString, target);
    QFETCH(QString, expectedError);

    TempProgramFolder folder;
    const QString targetPath = folder.path(target);
    // TARGET becomes the absolute path, encoded as the file system expects.
    styleSheet.replace("TARGET", QFile::encodeName(targetPath));
    folder.putStyle(QStringLiteral("W.xsl"), styleSheet);
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceNaming("../Styles/W.xsl"));

    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    QCOMPARE(result.status, JobStatus::Failed);
    if (expectedError.contains(QLatin1String("%1")))
        QCOMPARE(result.error, expectedError.arg(targetPath));
    else
        QVERIFY2(result.error.startsWith(expectedError), qPrintable(result.error));
    // The file must not exist, and its folder may exist only when it is the program folder itself,
    // which covers the new-folder row.
    QVERIFY(!QFileInfo::exists(targetPath));
    QVERIFY(!QFileInfo::exists(QFileInfo(targetPath).absolutePath()) ||
            QFileInfo(targetPath).absolutePath() == QDir::cleanPath(folder.programDir()));
    QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
}

void TestInvoiceRenderer::readingRefused_data()
{
    QTest::addColumn<QByteArray>("uri");
    QTest::addColumn<QString>("refused"); // what the error names, SECRET for the file's path

    QTest::newRow("file URL") << QByteArray("SECRET_URL") << QStringLiteral("read the file SECRET");
    QTest::newRow("absolute path")
        << QByteArray("SECRET_PATH") << QStringLiteral("read the file SECRET");
    // From Styles/, ../secret.xml points at the file in the program folder, because document()
    // resolves it against the sheet's own location.
    QTest::newRow("relative to the style sheet")
        << QByteArray("../secret.xml") << QStringLiteral("read the file SECRET");
    QTest::newRow("system file") << QByteArray("file:///etc/hostname")
                                 << QStringLiteral("read the file /etc/hostname");
    // A network address must be refused before any connection is made, and the message names the
    // URL.
    QTest::newRow("network") << QByteArray("http://127.0.0.1:9/invoice.xml")
                             << QStringLiteral("read http://127.0.0.1:9/invoice.xml from the "
                                               "network");
}

void TestInvoiceRenderer::readingRefused()
{
    QFETCH(QByteArray, uri);
    QFETCH(QString, refused);

    TempProgramFolder folder;
    const QString secret =
        folder.putFile(QStringLiteral("secret.xml"), "<secret>TOP-SECRET-42</secret>\n");
    // Both placeholders refer to the same secret file, once as a URL and once as a plain path.
    uri.replace("SECRET_URL", QUrl::fromLocalFile(secret).toEncoded())
        .replace("SECRET_PATH", QFile::encodeName(secret));
    folder.putStyle(QStringLiteral("R.xsl"),
                    sheetDoing("<p><xsl:value-of select=\"document('" + uri + "')\"/></p>"));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoiceNaming("../Styles/R.xsl"));

    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    QCOMPARE(result.status, JobStatus::Failed);
    // The expected message names the cleaned absolute path, so the test checks which file the
    // refusal names and not just that there was one.
    QCOMPARE(result.error,
             QStringLiteral("The style sheet \"R.xsl\" was stopped: it tried to %1.")
                 .arg(QString(refused).replace(QLatin1String("SECRET"), QDir::cleanPath(secret))));
    QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
}

void TestInvoiceRenderer::styleSheetMayReadItself_data()
{
    QTest::addColumn<QString>("programSubfolder");

    QTest::newRow("plain folder") << QString();
    // A blank, '%' and a non-ASCII letter in the folder path mean the sheet's own URL needs
    // percent-encoding, and document('') must still find the sheet.
    QTest::newRow("blank, percent sign and umlaut in the path")
        << QStringLiteral("My 100% Invoices \u00e4/");
}

void TestInvoiceRenderer::styleSheetMayReadItself()
{
    // document('') is the usual way to keep a lookup table inside the style sheet.
    QFETCH(QString, programSubfolder);

    TempProgramFolder folder;
    // t:kind sits at the top level of the sheet. The template selects the entry whose code matches
    // the invoice's Kind, K from invoiceNaming's default children, which gives "Credit note".
    folder.putFile(programSubfolder + QStringLiteral("Styles/Self.xsl"),
                   "<xsl:stylesheet version=\"1.0\" "
                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                   "xmlns:t=\"urn:table\">\n"
                   "<xsl:output method=\"html\"/>\n"
                   "<t:kind code=\"K\">Credit note</t:kind>\n"
                   "<xsl:template match=\"/\"><html><body><p>"
                   "<xsl:value-of "
                   "select=\"document('')/*/t:kind[@code = current()/Invoice/Kind]\"/>"
                   "</p></body></html></xsl:template>\n</xsl:stylesheet>\n");
    const QString path = folder.putFile(programSubfolder + QStringLiteral("Data/a.xml"),
                                        invoiceNaming("../Styles/Self.xsl"));

    const JobResult result =
        render(folder, path, folder.programDir() + programSubfolder + QStringLiteral("Styles/"),
               folder.path("out"), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QVERIFY(readFile(result.value).contains("<p>Credit note</p>"));
}

void TestInvoiceRenderer::openAndShowAgree_data()
{
    QTest::addColumn<QByteArray>("invoice");
    QTest::addColumn<QString>("styleSheet"); // as Open reads it and Show applies it
    QTest::addColumn<QByteArray>("comment"); // in UTF-8, as Open reads it and Show shows it

    const QByteArray pi = "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\r\n";
    // The euro sign and an a with umlaut in UTF-8. The rows expect these bytes from every encoding
    // that can hold the two characters.
    const QByteArray euroAndUmlaut = "\xE2\x82\xAC 5 \xC3\xA4";
    const auto withComment = [](const QByteArray &prolog, const QByteArray &comment) {
        return prolog + "<Invoice><Comment>" + comment + "</Comment></Invoice>\r\n";
    };
    // A whole file declaring UTF-16, which the utf16 helper turns into bytes below.
    const QString utf16File = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
                                             "<?xml-stylesheet type=\"text/xsl\" "
                                             "href=\"../Styles/S.xsl\"?>\r\n"
                                             "<Invoice><Comment>\u20ac 5 \u00e4</Comment>"
                                             "</Invoice>\r\n");

    // Which encoding
    QTest::newRow("UTF-8 with byte-order mark")
        << withComment("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + pi,
                       euroAndUmlaut)
        << "S.xsl" << euroAndUmlaut;
    QTest::newRow("UTF-8 declared, no mark")
        << withComment("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n" + pi, euroAndUmlaut)
        << "S.xsl" << euroAndUmlaut;
    // Without a declared UTF-8, the bytes are read as Windows-1252, where 0x80 is the euro sign
    // and 0xE4 the a with umlaut.
    QTest::newRow("no declaration: Windows-1252")
        << withComment(pi, "\x80 5 \xE4") << "S.xsl" << euroAndUmlaut;
    QTest::newRow("declaration without encoding: Windows-1252")
        << withComment("<?xml version=\"1.0\"?>\r\n" + pi, "\x80 5 \xE4") << "S.xsl"
        << euroAndUmlaut;
    // A declared encoding other than UTF-8 or UTF-16 is ignored, and the bytes are read as
    // Windows-1252 all the same.
    QTest::newRow("other declared encoding ignored")
        << withComment("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n" + pi, "\x80 5 \xE4")
        << "S.xsl" << euroAndUmlaut;
    // 0x81 has no character in Windows-1252. It comes out as U+0081, whose UTF-8 bytes are C2 81.
    QTest::newRow("unassigned byte of Windows-1252")
        << withComment(pi, "a\x81z") << "S.xsl" << QByteArray("a\xC2\x81z");
    // The UTF-8 bytes C3 A4, read one by one as Windows-1252, give two characters, and those
    // re-encode as the four UTF-8 bytes expected.
    QTest::newRow("UTF-8 bytes without declaration are Windows-1252")
        << withComment(pi, "\xC3\xA4") << "S.xsl" << QByteArray("\xC3\x83\xC2\xA4");
    // A byte that is not valid UTF-8 becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
    QTest::newRow("invalid UTF-8 becomes a replacement character")
        << withComment("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + pi, "a\xFFz") << "S.xsl"
        << QByteArray("a\xEF\xBF\xBDz");
    QTest::newRow("UTF-16 little-endian with mark")
        << utf16(utf16File, false, true) << "S.xsl" << euroAndUmlaut;
    // A big-endian file without a mark must still be recognised as UTF-16.
    QTest::newRow("UTF-16 big-endian without mark")
        << utf16(utf16File, true, false) << "S.xsl" << euroAndUmlaut;
    // Blank lines before the declaration and a declaration written in capitals are still accepted.
    QTest::newRow("blank lines before a declaration in capitals")
        << withComment("\r\n\r\n<?XML version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + pi, euroAndUmlaut)
        << "S.xsl" << euroAndUmlaut;
    QTest::newRow("declaration without version")
        << withComment("<?xml encoding=\"UTF-8\"?>\r\n" + pi, euroAndUmlaut) << "S.xsl"
        << euroAndUmlaut;

    // Which style sheet
    QTest::newRow("backslashes")
        << withComment("<?xml-stylesheet type=\"text/xsl\" href=\"..\\Styles\\T.xsl\"?>", "c")
        << "T.xsl" << QByteArray("c");
    QTest::newRow("ampersand reference")
        << withComment("<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/A&amp;B.xsl\"?>", "c")
        << "A&B.xsl" << QByteArray("c");
    QTest::newRow("numeric reference")
        << withComment("<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/&#84;.xsl\"?>", "c")
        << "T.xsl" << QByteArray("c");
    QTest::newRow("instruction name in capitals")
        << withComment("<?XML-STYLESHEET type=\"text/xsl\" href=\"../Styles/T.xsl\"?>", "c")
        << "T.xsl" << QByteArray("c");
    // An unquoted href value is still read up to the end of the instruction.
    QTest::newRow("href without quotes")
        << withComment("<?xml-stylesheet type=\"text/xsl\" href=../Styles/T.xsl?>", "c") << "T.xsl"
        << QByteArray("c");
    // When two instructions are present, only the first one counts.
    QTest::newRow("the first of two instructions")
        << withComment(pi + "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/T.xsl\"?>", "c")
        << "S.xsl" << QByteArray("c");
    // An instruction after the root is used when no instruction comes before the root.
    QTest::newRow("instruction after the root element")
        << QByteArray("<Invoice><Comment>c</Comment></Invoice>\r\n"
                      "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/T.xsl\"?>\r\n")
        << "T.xsl" << QByteArray("c");
}

void TestInvoiceRenderer::openAndShowAgree()
{
    QFETCH(QByteArray, invoice);
    QFETCH(QString, styleSheet);
    QFETCH(QByteArray, comment);

    // Each sheet shows its own marker, so the page shows which sheet Show applied.
    const QList<std::pair<QString, QByteArray>> markers{
        {"S.xsl", "sheet S"}, {"T.xsl", "sheet T"}, {"A&B.xsl", "sheet A and B"}};
    TempProgramFolder folder;
    for (const auto &[name, marker] : markers)
        folder.putStyle(name, sheetShowingComment(marker));
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);

    // Open
    InvoiceFields fields;
    // readXml and readInvoiceFields are Open's path. The same bytes then go through the renderer,
    // and both must agree on the sheet and on the comment.
    readInvoiceFields(readXml(invoice), fields);
    QCOMPARE(fields.text(Field::O_Style), styleSheet);
    QCOMPARE(fields.text(Field::I_Comment).toUtf8(), comment);

    // Show Invoice
    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    QByteArray marker;
    for (const auto &[name, shown] : markers) {
        if (name == styleSheet)
            marker = shown;
    }
    // The paragraph combines the applied sheet's marker with the comment as the page shows it.
    QVERIFY2(html.contains("<p>" + marker + ": " + comment + "</p>"), html.constData());
}

void TestInvoiceRenderer::chosenStyleSheet_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected"); // a paragraph of the page, or the error

    QTest::newRow("none: the one the invoice names") << QString() << QStringLiteral("<p>S: c</p>");
    QTest::newRow("another one of the style folder") << "T.xsl" << QStringLiteral("<p>T: c</p>");
    // A chosen path is reduced to its file name, so ../Elsewhere/T.xsl still loads T.xsl from the
    // style folder.
    QTest::newRow("a path: its name in the style folder")
        << "../Elsewhere/T.xsl" << QStringLiteral("<p>T: c</p>");
    QTest::newRow("not in the style folder")
        << "Gone.xsl"
        << QStringLiteral("The style sheet \"Gone.xsl\" was not found in the style sheet folder.");
    // A chosen value ending in '/' gives an empty name. Unlike an href, "." and ".." are looked up
    // as names here, and the message reports them as not found.
    QTest::newRow("the style folder itself")
        << "../Styles/"
        << QStringLiteral("The style sheet \"\" was not found in the style sheet folder.");
    QTest::newRow("dot") << "."
                         << QStringLiteral(
                                "The style sheet \".\" was not found in the style sheet folder.");
    QTest::newRow("dot dot")
        << ".."
        << QStringLiteral("The style sheet \"..\" was not found in the style sheet folder.");
}

void TestInvoiceRenderer::chosenStyleSheet()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("S.xsl"), sheetShowingComment("S"));
    folder.putStyle(QStringLiteral("T.xsl"), sheetShowingComment("T"));
    folder.putFile(QStringLiteral("Elsewhere/T.xsl"), sheetShowingComment("elsewhere"));
    const QString path = folder.putData(QStringLiteral("a.xml"),
                                        invoiceNaming("../Styles/S.xsl", "<Comment>c</Comment>"));

    const Installation installation = folder.installation();
    // The fifth PageRequest member is the chosen sheet; an empty value falls back to the sheet the
    // invoice names.
    RenderJob job(
        PageRequest{path, folder.styleDir(), pagePathIn(folder.path("out"), path), {}, chosen},
        installation);
    const JobResult result = waitForJob(job);
    if (expected.startsWith(QLatin1String("<p>"))) {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QVERIFY(readFile(result.value).contains(expected.toUtf8()));
    } else {
        QCOMPARE(result.error, expected);
        QVERIFY(!folder.exists(QStringLiteral("out/a.html")));
    }
}

void TestInvoiceRenderer::treeAsOpenReadsIt_data()
{
    QTest::addColumn<QByteArray>("children"); // of <Invoice>, or a whole file when it starts "<?"
    QTest::addColumn<QString>("comment");     // the Comment as Open reads it
    QTest::addColumn<QByteArray>("shown");    // what the page shows of the invoice
    QTest::addColumn<QByteArray>("absent");

    const QByteArray pi = "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\n";
    // The reader keeps an unknown reference as literal text, and the renderer builds the same
    // tree. So the page shows the ampersand escaped and no non-breaking space.
    QTest::newRow("reference the reader keeps as written")
        << QByteArray("<Comment>a&nbsp;b</Comment>") << "a&nbsp;b"
        << QByteArray("<p>S: a&amp;nbsp;b</p>") << QByteArray("\xC2\xA0");
    // Internal entities are not expanded either: Open and the page both see "&e;" as text.
    QTest::newRow("internal entity of a document type declaration")
        << QByteArray(pi + "<!DOCTYPE Invoice [<!ENTITY e \"EXPANDED\">]>\n"
                           "<Invoice><Comment>&e;</Comment></Invoice>\n")
        << "&e;" << QByteArray("<p>S: &amp;e;</p>") << QByteArray("EXPANDED");
    // A default attribute from the declaration is not added, so //@* has nothing to show.
    QTest::newRow("default attribute of a document type declaration")
        << QByteArray(pi + "<!DOCTYPE Invoice [<!ATTLIST Comment x CDATA \"DEFAULTED\">]>\n"
                           "<Invoice><Comment>c</Comment></Invoice>\n")
        << "c" << QByteArray("<p>S: c</p>") << QByteArray("DEFAULTED");
    // Loose text beside child elements is dropped, so the text of the whole tree, the "all:"
    // paragraph, is just "c".
    QTest::newRow("text beside child elements dropped")
        << QByteArray("LOOSE<Comment>c</Comment>LOOSE") << "c" << QByteArray("<p>all: c</p>")
        << QByteArray("LOOSE");
    QTest::newRow("comments and instructions dropped")
        << QByteArray("<!--HIDDEN--><?pi HIDDEN?><Comment>c<!--HIDDEN--></Comment>") << "c"
        << QByteArray("<p>S: c</p>") << QByteArray("HIDDEN");
    // A second root element is dropped instead of failing the file, and the whole tree's text
    // holds only the first root's comment.
    QTest::newRow("a second root element is not kept")
        << QByteArray(pi + "<Invoice><Comment>c</Comment></Invoice>\n"
                           "<Invoice><Comment>SECOND</Comment></Invoice>\n")
        << "c" << QByteArray("<p>all: c</p>") << QByteArray("SECOND");
    // CDATA becomes plain text, so its markup is escaped in the page, and the "&amp;" inside it is
    // escaped once more.
    QTest::newRow("CDATA as text")
        << QByteArray("<Comment><![CDATA[<b>&amp;</b>]]></Comment>") << "<b>&amp;</b>"
        << QByteArray("<p>S: &lt;b&gt;&amp;amp;&lt;/b&gt;</p>") << QByteArray("<b>");
}

void TestInvoiceRenderer::treeAsOpenReadsIt()
{
    QFETCH(QByteArray, children);
    QFETCH(QString, comment);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, absent);

    // A value starting "<?" is a whole file. Any other value is wrapped as children of Invoice
    // with the usual header and instruction.
    const QByteArray invoice =
        children.startsWith("<?") ? children : invoiceNaming("../Styles/S.xsl", children);
    InvoiceFields fields;
    readInvoiceFields(readXml(invoice), fields);
    QCOMPARE(fields.text(Field::I_Comment), comment);

    TempProgramFolder folder;
    // The sheet shows Comment, the whole tree's text, a copy of the tree and every attribute.
    // Anything the renderer kept but Open dropped would therefore reach the page.
    folder.putStyle(QStringLiteral("S.xsl"),
                    "<xsl:stylesheet version=\"1.0\" "
                    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                    "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
                    "<xsl:template match=\"/\"><html><body>"
                    "<p>S: <xsl:value-of select=\"Invoice/Comment\"/></p>"
                    "<p>all: <xsl:value-of select=\"/\"/></p>"
                    "<xsl:copy-of select=\"/\"/><xsl:value-of select=\"//@*\"/>"
                    "</body></html></xsl:template>\n</xsl:stylesheet>\n");
    const QString path = folder.putData(QStringLiteral("a.xml"), invoice);
    const JobResult result = render(folder, path, folder.styleDir(), folder.path("out"), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    QVERIFY2(html.contains(shown), html.constData());
    QVERIFY2(!html.contains(absent), html.constData());
}

void TestInvoiceRenderer::baseOfTheDataFolder_data()
{
    QTest::addColumn<QString>("programSubfolder");
    QTest::addColumn<QByteArray>("styleSheet");
    QTest::addColumn<QByteArray>("expectedTail"); // the base's URL after the temporary folder's

    const QByteArray withHead = sheetShowing("x");
    // A sheet that writes no head element; the renderer must still add a head to hold the base.
    const QByteArray withoutHead = "<xsl:stylesheet version=\"1.0\" "
                                   "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
                                   "<xsl:output method=\"html\"/>\n"
                                   "<xsl:template match=\"/\"><html><body><p>x</p></body>"
                                   "</html></xsl:template>\n</xsl:stylesheet>\n";

    QTest::newRow("plain folder") << QString() << withHead << QByteArray("Data/\">");
    // The blank and the a with umlaut appear percent-encoded in the URL, the umlaut as its two
    // UTF-8 bytes.
    QTest::newRow("blank and umlaut in the path")
        << QStringLiteral("My Invoices \u00e4/") << withHead
        << QByteArray("My%20Invoices%20%C3%A4/Data/\">");
    QTest::newRow("page without head") << QString() << withoutHead << QByteArray("Data/\">");
}

void TestInvoiceRenderer::baseOfTheDataFolder()
{
    QFETCH(QString, programSubfolder);
    QFETCH(QByteArray, styleSheet);
    QFETCH(QByteArray, expectedTail);

    TempProgramFolder folder;
    folder.putFile(programSubfolder + QStringLiteral("Styles/S.xsl"), styleSheet);
    const QString path = folder.putFile(programSubfolder + QStringLiteral("Data/a.xml"),
                                        invoiceNaming("../Styles/S.xsl"));

    const JobResult result =
        render(folder, path, folder.programDir() + programSubfolder + QStringLiteral("Styles/"),
               folder.path("out"), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QByteArray html = readFile(result.value);
    // The expected base is the program folder's file URL followed by the tail, as in …/Data/"> for
    // the plain folder.
    const QByteArray base =
        "<base href=\"" + QUrl::fromLocalFile(folder.programDir()).toEncoded() + expectedTail;
    QVERIFY(base.startsWith("<base href=\"file:///"));
    // The base must come after the doctype, inside the head, and appear only once, even when the
    // sheet wrote no head of its own.
    const qsizetype at = html.indexOf(base);
    QVERIFY2(at > 0, html.constData());
    QVERIFY(html.indexOf("<head>") < at);
    QVERIFY(at < html.indexOf("</head>"));
    QCOMPARE(html.count("<base "), 1);
}

void TestInvoiceRenderer::outputFolderMadeWhenMissing()
{
    TempProgramFolder folder;
    folder.putStyle(QStringLiteral("Standard.xsl"));
    const QString path = folder.putData(
        QStringLiteral("March 2024.xml"),
        invoiceNaming("../Styles/Standard.xsl", "  <InvoiceNumber>42</InvoiceNumber>\r\n"));

    // a/b does not exist yet, and the job creates both levels before writing the page.
    const JobResult result = render(folder, path, folder.styleDir(), folder.path("a/b"), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value, folder.path(QStringLiteral("a/b/March 2024.html")));
    QVERIFY(readFile(result.value).contains("<p>42</p>"));

    // A second rendering replaces the page.
    folder.putData(
        QStringLiteral("March 2024.xml"),
        invoiceNaming("../Styles/Standard.xsl", "  <InvoiceNumber>43</InvoiceNumber>\r\n"));
    // Rendering the changed invoice again writes to the same path, and the new number replaces the
    // old page.
    const JobResult again = render(folder, path, folder.styleDir(), folder.path("a/b"), {});
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.value, result.value);
    QVERIFY(readFile(again.value).contains("<p>43</p>"));
}

void TestInvoiceRenderer::pageOfTheInvoiceNamed_data()
{
    QTest::addColumn<QString>("name");
    // The second invoice's name differs from the first only where the line break is, which catches
    // a page path taken back from the worker's one-line answer.
    QTest::addColumn<QString>("other"); // another invoice in the folder; empty: none

    // Save takes names up to the folder's limit; the page is written under a short name first.
    QTest::newRow("a name of 250 bytes") << QString(246, u'n') + ".xml" << QString();
    // The worker's answer is one line; the page's path is never read back from it.
    QTest::newRow("a line break in the name")
        << QStringLiteral("a\nb.xml") << QStringLiteral("a b.xml");
}

// The page shown is the page of the invoice asked for, whatever its name.
void TestInvoiceRenderer::pageOfTheInvoiceNamed()
{
    QFETCH(QString, name);
    QFETCH(QString, other);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.putStyle(QStringLiteral("S.xsl"), sheetShowingComment("page"));
    const QString invoice =
        folder.putData(name, invoiceNaming("../Styles/S.xsl", "  <Comment>asked</Comment>\r\n"));
    if (!other.isEmpty())
        folder.putData(other, invoiceNaming("../Styles/S.xsl", "  <Comment>another</Comment>\r\n"));

    const JobResult result =
        render(folder, invoice, folder.styleDir(), folder.path(QStringLiteral("out")), {});
    QVERIFY2(result.ok(), qPrintable(result.error));
    // completeBaseName drops only the last suffix. So the 250-byte name gives a page name of 246
    // 'n' characters plus ".html", 251 bytes in all.
    QCOMPARE(QFileInfo(result.value).fileName(), QFileInfo(name).completeBaseName() + ".html");
    QVERIFY2(readFile(result.value).contains("<p>page: asked</p>"), qPrintable(result.value));
    // Nothing else is left in the page folder.
    QCOMPARE(QDir(folder.path(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
             QStringList{QFileInfo(name).completeBaseName() + ".html"});
}

QTEST_GUILESS_MAIN(TestInvoiceRenderer)
#include "tst_invoicerenderer.moc"
