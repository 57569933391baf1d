// The bundled style sheets render an invoice into the printed letter, as the render worker
// applies them to the tree it builds from the reader: every value shown, no label without
// its value, the page's language, where the salutation and the issuer's Name lines go, the
// customer's VAT ID kept out of the address window, the payment QR code, texts of many lines,
// the e-invoice data a customer reads, and the page of an invoice without that data unchanged.
#include "render/worker/PageRenderer.h"
#include "support/TempProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <utility>

using namespace tv;

namespace {

// Returns the whole file, or an empty array when it cannot be opened. Callers treat empty as
// failure, so an existing but empty file fails the same way as a missing one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Escapes text the way these tests expect the page to show it, but leaves quotes bare: 'A & "B"
// <C>' becomes 'A &amp; "B" &lt;C&gt;'. The result is UTF-8, so it can be searched for in the
// page's bytes.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\"")).toUtf8();
}

// An invoice in the writer's form: the issuer's Name lines, the customer's salutation and
// whatever other children of <Invoice> a test needs.
QByteArray invoice(const QStringList &meNames, const QString &salutation,
                   const QByteArray &more = QByteArray())
{
    // Each Name line is escaped on its way in, so names may hold & or < and the file stays
    // well-formed. An empty list leaves <Me> with only the address.
    QByteArray me;
    for (const QString &name : meNames)
        me += "    <Name>" + escaped(name) + "</Name>\r\n";
    // Every line ends in CRLF. The extra children go after <Kind>, just before the closing tag, so
    // anything a test adds becomes the last child of <Invoice>. The customer's name and the
    // issuer's street, ZIP and city are fixed, and several tests look for them on the page.
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>\r\n  <Me>\r\n" +
           me +
           "    <Street>Werkstattweg 7</Street>\r\n    <ZIP>79098</ZIP>\r\n"
           "    <City>Freiburg</City>\r\n  </Me>\r\n  <Customer>\r\n    <Salutation>" +
           escaped(salutation) +
           "</Salutation>\r\n    <Name>Caf\xC3\xA9 Morgenrot</Name>\r\n"
           "    <Street>Marktplatz 12</Street>\r\n  </Customer>\r\n"
           "  <Kind>Invoice</Kind>\r\n" +
           more + "</Invoice>\r\n";
}

// The part of the page from the element that opens with start up to the next occurrence of
// end; empty when start is missing.
QByteArray part(const QByteArray &html, const QByteArray &start, const QByteArray &end)
{
    // Only the first occurrence of start counts; later ones are ignored.
    const qsizetype from = html.indexOf(start);
    if (from < 0)
        return QByteArray();
    // End is searched from after start, so start and end may be the same text. The result keeps
    // start but not end: part("<a>x</a>", "<a>", "</a>") gives "<a>x". When end is not found, the
    // rest of the page is returned.
    const qsizetype to = html.indexOf(end, from + start.size());
    return to < 0 ? html.mid(from) : html.mid(from, to - from);
}

// The window runs from its own div up to the information div that follows it. If that div is
// absent, the window extends to the end of the page.
QByteArray windowOf(const QByteArray &html)
{
    return part(html, "<div class=\"window\">", "<div class=\"information\">");
}

QByteArray footerOf(const QByteArray &html)
{
    // The footer runs up to the flow table; without that table the whole rest of the page counts
    // as footer.
    return part(html, "<div class=\"footer\">", "<table class=\"flow\">");
}

// "<prefix>1", "<prefix>2", ... "<prefix><count>", joined with separator.
QByteArray numberedLines(const QByteArray &prefix, int count, const QByteArray &separator)
{
    // numberedLines("L ", 3, "<br>") gives "L 1<br>L 2<br>L 3", and a count of zero gives an empty
    // array.
    QByteArrayList lines;
    for (int number = 1; number <= count; ++number)
        lines << prefix + QByteArray::number(number);
    return lines.join(separator);
}

// The children of an <EInvoice> after an empty Signature, as the writer places them.
QByteArray eInvoice(const QByteArray &children)
{
    // invoice() appends its extra children at the end, so a block built here lands after
    // everything the caller places before it in that argument.
    return "  <Signature/>\r\n  <EInvoice>\r\n" + children + "  </EInvoice>\r\n";
}

// One line item with the e-invoice elements given (already in the file's form).
QByteArray item(const QByteArray &text, const QByteArray &amount, const QByteArray &more)
{
    // Text, amount and the extra elements go in as given, unescaped, so callers pass entities
    // wherever they need them.
    return "  <Pos>\r\n    <Text>" + text + "</Text>\r\n    <Amount>" + amount + "</Amount>\r\n" +
           more + "  </Pos>\r\n";
}

// Edits of an invoice file: each first is replaced by its second.
using Edits = QList<std::pair<QByteArray, QByteArray>>;

// initTestCase copies exactly these two files into Styles/, so any sheet a test names must be one
// of them.
const QStringList sheets{"Standard.xsl", "Standard-Deutsch.xsl"};

} // namespace

// Each test builds or reads an invoice, runs it through the render worker with one of the two
// sheets, and searches the written HTML as bytes. All tests share one program folder, and every
// render overwrites the same invoice and page files in it.
class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QTest first calls each _data slot to fill a table of rows, then runs the matching test slot
    // once per row, and QFETCH reads that row's columns.
    void everyValueShown_data();
    void everyValueShown();
    void language_data();
    void language();
    void emptyFieldsLeaveNoLabel_data();
    void emptyFieldsLeaveNoLabel();
    void salutation_data();
    void salutation();
    void nameLines_data();
    void nameLines();
    void customerVatIdOutsideTheAddress_data();
    void customerVatIdOutsideTheAddress();
    void qrCode_data();
    void qrCode();
    void textLines_data();
    void textLines();
    void pageWithoutEInvoiceDataAsBefore_data();
    void pageWithoutEInvoiceDataAsBefore();
    void eInvoiceData_data();
    void eInvoiceData();
    void eInvoiceDataInTheLetter_data();
    void eInvoiceDataInTheLetter();
    void quantityAndUnit_data();
    void quantityAndUnit();
    void lineDataOnThePage_data();
    void lineDataOnThePage();
    void noRequestToPayWhereNothingIsOwed_data();
    void noRequestToPayWhereNothingIsOwed();

private:
    QByteArray render(const QString &sheet, const QByteArray &invoiceBytes);

    // Laid out as the program's: Data/, Styles/ with the bundled sheets, Signatures/, and
    // Output/ for the pages.
    TempProgramFolder m_folder;
};

// QTest runs this once before any test slot, so every render finds both sheets and the signature
// images already in place.
void TestStyleSheets::initTestCase()
{
    // Without the folder no render could work, so the run stops here.
    QVERIFY(m_folder.isValid());
    for (const QString &sheet : sheets) {
        // Sheets are read from the source tree's data/styles folder.
        const QByteArray bytes =
            readFile(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/") + sheet);
        // A sheet that cannot be read stops the run here, instead of producing empty pages in
        // every later test.
        QVERIFY(!bytes.isEmpty());
        m_folder.putStyle(sheet, bytes);
    }
    // The signatures that tests/data/render/full.xml and the example invoice name.
    m_folder.putSignature(QStringLiteral("Jane Doe.png"));
    // Both names reach each render request, because render() lists every file in the signature
    // folder.
    m_folder.putSignature(QStringLiteral("example-signature.png"));
}

// The page the render worker writes for the invoice, saved as Data/invoice.xml, through the
// bundled sheet of that name; empty when the worker refuses (the reason goes to the log).
QByteArray TestStyleSheets::render(const QString &sheet, const QByteArray &invoiceBytes)
{
    // Every render writes the same page file. Deleting it first means a page from an earlier row
    // can never be read back as this one's.
    const QString pagePath = m_folder.path(QStringLiteral("Output/invoice.html"));
    QFile::remove(pagePath);
    PageRequest request;
    // Each call overwrites Data/invoice.xml, so only the latest invoice exists when the worker
    // runs.
    request.invoicePath = m_folder.putData(QStringLiteral("invoice.xml"), invoiceBytes);
    request.styleDir = m_folder.styleDir();
    request.styleSheetName = sheet;
    request.pagePath = pagePath;
    // The list holds every file name in Signatures/, which initTestCase filled with two images.
    request.signatureNames = QDir(m_folder.signatureDir()).entryList(QDir::Files);
    const PageOutcome outcome = renderPage(request);
    // Any outcome other than Written logs the worker's text and yields an empty page; the calling
    // test then fails on its own check.
    if (outcome.status != PageOutcome::Status::Written) {
        qWarning("%s", qPrintable(outcome.text));
        return QByteArray();
    }
    // The page is read back from disk, so the test sees exactly the bytes the worker wrote.
    return readFile(pagePath);
}

void TestStyleSheets::everyValueShown_data()
{
    // There is one row per sheet and value, so a missing value is reported with both its sheet and
    // its text.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("value");

    // Values of tests/data/render/full.xml, escaped again for HTML.
    const QList<QByteArray> values{"Brightwater Studio",
                                   "Jane Doe",
                                   "Harbour Lane 3",
                                   "Building B",
                                   "4020 Linz",
                                   "Upper Austria",
                                   "Austria",
                                   "jane@brightwater.example",
                                   "+43 732 555 0100",
                                   "+43 732 555 0101",
                                   "+43 664 555 0102",
                                   "98765432100",
                                   "34000",
                                   "Danube Credit Union",
                                   "DANUATW1XXX",
                                   "AT61 3400 0987 6543 2100",
                                   "ATU87654321",
                                   ">Dear Mr Smith<",
                                   "Smith &amp; Sons &lt;North&gt;",
                                   "Purchasing",
                                   "2 High Street",
                                   "Unit 7",
                                   "54321 Lakeside",
                                   "Carinthia",
                                   "Slovenia",
                                   "SI12345678",
                                   "<h1>Invoice 2024-017</h1>",
                                   "01.02.2024",
                                   "Consulting<br>February 2024",
                                   "Analysis",
                                   "100.00",
                                   "Workshop",
                                   "250.50",
                                   "Travel",
                                   "42.00",
                                   "Report",
                                   "300.00",
                                   "Follow-up call",
                                   "80.00",
                                   "Total due",
                                   "772.50",
                                   ">EUR<",
                                   "Please pay within 14 days.",
                                   "Thank you for the pleasant cooperation.",
                                   "Best regards",
                                   "<img src=\"../Signatures/Jane%20Doe.png\""};
    // Several values carry markup around them, such as ">EUR<" or the h1 heading, so they match
    // only a whole element's text and not part of a longer one. "Consulting<br>February 2024"
    // checks a line break. The image source checks that the signature's space is percent-encoded
    // and that the path lies under ../Signatures/.
    for (const QString &sheet : sheets) {
        for (const QByteArray &value : values)
            QTest::addRow("%s: %s", qPrintable(sheet), value.constData()) << sheet << value;
    }
}

// Every row renders the full invoice anew, and the value may stand anywhere in the page, the head
// included.
void TestStyleSheets::everyValueShown()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, value);
    const QByteArray html =
        render(sheet, readFile(QStringLiteral(TALLYVANE_TEST_DATA "/render/full.xml")));
    QVERIFY(!html.isEmpty());
    // On failure, the value that was not found is printed.
    QVERIFY2(html.contains(value), value.constData());
}

void TestStyleSheets::language_data()
{
    // The labels column holds several snippets joined by '|' that the test splits apart, so no
    // snippet may itself contain '|'. pageOfPages is the CSS rule that prints the page counters in
    // the sheet's language.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("labels"); // a few labels, as the page shows them
    QTest::addColumn<QByteArray>("pageOfPages");

    QTest::newRow("English") << "Standard.xsl" << QByteArray("<html lang=\"en\">")
                             << QByteArray("<td class=\"label\">Your VAT ID</td>|"
                                           "<th class=\"text\">Description</th>|"
                                           "<div>Phone: +43 732 555 0100</div>")
                             << QByteArray("content: \"Page \" counter(page) \" of \" "
                                           "counter(pages);");
    // The phone snippet checks the label word and also that the number follows it, after a colon
    // and a space, inside a single div.
    QTest::newRow("German") << "Standard-Deutsch.xsl" << QByteArray("<html lang=\"de\">")
                            << QByteArray("<td class=\"label\">Ihre USt-IdNr.</td>|"
                                          "<th class=\"text\">Beschreibung</th>|"
                                          "<div>Telefon: +43 732 555 0100</div>")
                            << QByteArray("content: \"Seite \" counter(page) \" von \" "
                                          "counter(pages);");
}

void TestStyleSheets::language()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, labels);
    QFETCH(QByteArray, pageOfPages);

    const QByteArray html =
        render(sheet, readFile(QStringLiteral(TALLYVANE_TEST_DATA "/render/full.xml")));
    // The page must start exactly with the doctype, one newline, and the html tag with lang as its
    // only attribute. Nothing may come before it.
    QVERIFY(html.startsWith("<!DOCTYPE html>\n" + lang));
    // Each snippet is checked on its own, so a failure names the snippet.
    for (const QByteArray &label : labels.split('|'))
        QVERIFY2(html.contains(label), label.constData());
    // The counter rule sits in the page's styles, so the whole page is searched, not just the
    // body.
    QVERIFY(html.contains(pageOfPages));
}

void TestStyleSheets::emptyFieldsLeaveNoLabel_data()
{
    // There is one row per label and sheet, so any label that shows up is named in the row's
    // title.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("label");

    const QList<QByteArray> english{"Number",      "Date",      "VAT ID",    "Email",      "Phone",
                                    "Fax",         "Mobile",    "Bank",      "IBAN",       "BIC",
                                    "Account no.", "Bank code", "Signature", "Scan to pay"};
    const QList<QByteArray> german{"Nummer",       "Datum",
                                   "USt-IdNr.",    "E-Mail",
                                   "Telefon",      "Fax",
                                   "Mobil",        "Bank",
                                   "IBAN",         "BIC",
                                   "Kontonummer",  "BLZ",
                                   "Unterschrift", "Zum Bezahlen scannen"};
    // English labels go with Standard.xsl and German ones with Standard-Deutsch.xsl; each sheet is
    // tested only against its own language.
    for (const QByteArray &label : english)
        QTest::addRow("Standard.xsl: %s", label.constData()) << "Standard.xsl" << label;
    for (const QByteArray &label : german)
        QTest::addRow("Standard-Deutsch.xsl: %s", label.constData())
            << "Standard-Deutsch.xsl" << label;
}

// Every optional field is empty (as an empty element, as the writer writes it): the page
// shows none of their labels, no item table and no image.
void TestStyleSheets::emptyFieldsLeaveNoLabel()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, label);

    // Only Kind, Currency and TotalName have content. Every other optional element in <Me>,
    // <Customer> and the invoice is empty, and there are no line items.
    const QByteArray html =
        render(sheet, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Invoice>\r\n"
                      "  <Me>\r\n    <ZIP/>\r\n    <City/>\r\n    <State/>\r\n    <Country/>\r\n"
                      "    <Email/>\r\n    <Phone/>\r\n    <Fax/>\r\n    <Mobile/>\r\n"
                      "    <AccountNumber/>\r\n    <BankCode/>\r\n    <BankName/>\r\n"
                      "    <BIC/>\r\n    <IBAN/>\r\n    <ATU/>\r\n  </Me>\r\n  <Customer>\r\n"
                      "    <Salutation/>\r\n    <ZIP/>\r\n    <City/>\r\n    <State/>\r\n"
                      "    <Country/>\r\n    <ATU/>\r\n  </Customer>\r\n  <Kind>Invoice</Kind>\r\n"
                      "  <InvoiceNumber/>\r\n  <InvoiceDate/>\r\n  <Subject/>\r\n"
                      "  <Currency>EUR</Currency>\r\n  <TotalName>Total</TotalName>\r\n"
                      "  <Total/>\r\n  <PleasePayHere/>\r\n  <Comment/>\r\n  <Greetings/>\r\n"
                      "  <Signature/>\r\n</Invoice>\r\n");
    // With no number, the heading shows the kind alone; the full invoice instead shows "Invoice
    // 2024-017".
    QVERIFY(html.contains("<h1>Invoice</h1>"));
    // Only the body counts, so words in the head, such as in style rules or the page counter,
    // cannot fail the check.
    const QByteArray body = part(html, "<body>", "</body>");
    // The label is matched as plain bytes, so it must not appear anywhere in the body, not even
    // inside other text.
    QVERIFY2(!body.contains(label), label.constData());
    // No label cell may appear at all, whatever its text.
    QVERIFY(!body.contains("class=\"label\""));
    // Without line items there is no items table.
    QVERIFY(!body.contains("class=\"items\""));
    // With all of the issuer's details empty, the footer is left out entirely.
    QVERIFY(!body.contains("class=\"footer\""));
    // No image may appear: neither a signature nor a payment code.
    QVERIFY(!body.contains("<img"));
    // A return line may remain, but it may not open an inner div.
    QVERIFY(!body.contains("class=\"returnline\"><div>"));
}

void TestStyleSheets::salutation_data()
{
    // The rows expect a salutation ending in a comma after trimming to open the letter, and any
    // other non-empty salutation to head the address. "Mr, Mrs" stays in the address because its
    // comma is not the last character. An empty salutation appears nowhere.
    QTest::addColumn<QString>("salutation");
    QTest::addColumn<bool>("inAddress"); // else the letter's opening, when not empty

    QTest::newRow("English opening") << "Dear Ms Smith," << false;
    QTest::newRow("German opening") << "Sehr geehrte Frau Keller," << false;
    QTest::newRow("opening with a blank after the comma") << "Dear all, " << false;
    QTest::newRow("Herrn") << "Herrn" << true;
    QTest::newRow("Firma") << "Firma" << true;
    QTest::newRow("Mr") << "Mr" << true;
    QTest::newRow("comma inside, not at the end") << "Mr, Mrs" << true;
    QTest::newRow("empty") << "" << false;
}

void TestStyleSheets::salutation()
{
    QFETCH(QString, salutation);
    QFETCH(bool, inAddress);

    // The expected text is the salutation trimmed and then escaped, so "Dear all, " is searched
    // for as "Dear all,".
    const QByteArray shown = escaped(salutation.trimmed());
    for (const QString &sheet : sheets) {
        // The subject has two lines, so the opening's position can be checked against "December",
        // the subject's last line.
        const QByteArray html =
            render(sheet, invoice({"Lindenholz Joinery"}, salutation,
                                  "  <Subject>Counter\r\nDecember</Subject>\r\n"));
        const QByteArray window = windowOf(html);
        // The customer's name is in the window in every row, so a salutation never pushes the
        // address out of it.
        QVERIFY(window.contains("<div>Caf\xC3\xA9 Morgenrot</div>"));
        const QByteArray addressLine = "<div class=\"salutation\">" + shown + "</div>";
        const QByteArray opening = "<p class=\"opening\">" + shown + "</p>";
        // Exactly one of the two places holds the salutation, or neither when it is empty.
        QCOMPARE(window.contains(addressLine), inAddress);
        const bool opens = !inAddress && !salutation.trimmed().isEmpty();
        QCOMPARE(html.contains(opening), opens);
        // The class names are searched across the whole page, so neither kind of salutation
        // element may appear anywhere it is not expected.
        QCOMPARE(html.contains("class=\"salutation\""), inAddress);
        QCOMPARE(html.contains("class=\"opening\""), opens);
        if (inAddress) // the first line of the address
            QVERIFY(window.indexOf(addressLine) < window.indexOf("Morgenrot"));
        if (opens) // above the text, below the subject
            QVERIFY(html.indexOf("December</div>") < html.indexOf(opening));
    }
}

void TestStyleSheets::nameLines_data()
{
    // joined is the footer's line, signer is the exact markup of the signature block, and
    // returnLine is the one-line sender address in the window.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<QByteArray>("signer");
    QTest::addColumn<QByteArray>("returnLine");

    QTest::newRow("one line") << QStringList{"Anna Lindner"} << QByteArray("Anna Lindner")
                              << QByteArray("<div class=\"signer\"><div>Anna Lindner</div></div>")
                              << QByteArray("Anna Lindner, Werkstattweg 7, 79098 Freiburg");
    // With two Name lines the signature shows only the second; with one line it shows that one.
    // The second row's return line has 64 characters (18 + 2 + 12 + 2 + 14 + 2 + 14) and keeps the
    // street. In the third row the street would bring it to 78 (17 + 2 + 12 + 2 + 13 + 2 + 14 + 2
    // + 14, counting & as one), so the expected line ends with the ZIP and city.
    QTest::newRow("business and person")
        << QStringList{"Lindenholz Joinery", "Anna Lindner"}
        << QByteArray("Lindenholz Joinery, Anna Lindner")
        << QByteArray("<div class=\"signer\"><div>Anna Lindner</div></div>")
        << QByteArray("Lindenholz Joinery, Anna Lindner, Werkstattweg 7, 79098 Freiburg");
    // 78 characters do not fit the window on one line: the street is left out.
    QTest::newRow("three lines") << QStringList{"Lindenholz & Sons", "Anna Lindner",
                                                "Master joiner"}
                                 << QByteArray("Lindenholz &amp; Sons, Anna Lindner, Master joiner")
                                 << QByteArray("<div class=\"signer\">\n<div>Anna Lindner</div>\n"
                                               "<div>Master joiner</div>\n</div>")
                                 << QByteArray("Lindenholz &amp; Sons, Anna Lindner, Master "
                                               "joiner, 79098 Freiburg");
}

// The letterhead shows every Name line, the return line and the footer all of them on one
// line, the signature the lines after the first.
void TestStyleSheets::nameLines()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, joined);
    QFETCH(QByteArray, signer);
    QFETCH(QByteArray, returnLine);

    for (const QString &sheet : sheets) {
        // The salutation "Herrn" goes into the address, as salutation() checks, so the page has no
        // opening paragraph.
        const QByteArray html = render(sheet, invoice(names, "Herrn"));
        // The letterhead part ends at the first div closed directly inside another, so every name
        // div must come before that point.
        const QByteArray letterhead = part(html, "<div class=\"letterhead\">", "</div>\n</div>");
        for (const QString &name : names) {
            // Each Name line is its own div, escaped as the page shows it.
            const QByteArray line = "<div class=\"name\">" + escaped(name) + "</div>";
            QVERIFY2(letterhead.contains(line), line.constData());
        }
        // The return line is a span in the window holding the comma-joined names and address.
        QVERIFY(windowOf(html).contains("<span>" + returnLine + "</span>"));
        // The footer's address column must begin with the joined names as its first div.
        QVERIFY(
            footerOf(html).contains("<div class=\"column address\">\n<div>" + joined + "</div>"));
        // The signer markup must match exactly, line breaks included, so the whole page is printed
        // on failure.
        QVERIFY2(html.contains(signer), html.constData());
    }
}

void TestStyleSheets::customerVatIdOutsideTheAddress_data()
{
    // The expected row is the label cell and the value cell, separated by a single newline, in
    // each language.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("row");

    QTest::newRow("English") << "Standard.xsl"
                             << QByteArray("<td class=\"label\">Your VAT ID</td>\n"
                                           "<td>DE123456789</td>");
    QTest::newRow("German") << "Standard-Deutsch.xsl"
                            << QByteArray("<td class=\"label\">Ihre USt-IdNr.</td>\n"
                                          "<td>DE123456789</td>");
}

void TestStyleSheets::customerVatIdOutsideTheAddress()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, row);

    // The customer's VAT ID is inserted as the last child of <Customer>, and an invoice number is
    // set as well.
    const QByteArray html =
        render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                              "  <InvoiceNumber>2026-014</InvoiceNumber>\r\n")
                          .replace("  </Customer>", "    <ATU>DE123456789</ATU>\r\n  </Customer>"));
    const QByteArray window = windowOf(html);
    // The window still shows the customer's street, which proves it was found and cut.
    QVERIFY(window.contains("Marktplatz 12"));
    QVERIFY(!window.contains("DE123456789"));
    // The information part ends at its first closing div, so the row must come before any nested
    // div closes.
    QVERIFY(part(html, "<div class=\"information\">", "</div>").contains(row));
    // The VAT ID appears exactly once in the whole page: not in the window, not in the footer,
    // nowhere else.
    QCOMPARE(html.count("DE123456789"), 1);
}

void TestStyleSheets::qrCode_data()
{
    // There are three rows per sheet. Euros with an account show the code. No account shows none.
    // Dollars show none, although the account itself is still shown.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("account"); // children of <Me>
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("caption");

    // These lines are inserted as the last children of <Me>.
    const QByteArray account = "    <BIC>BRSGDEX1XXX</BIC>\r\n"
                               "    <IBAN>DE65 9991 2345 0012 3456 78</IBAN>\r\n";
    const QList<std::pair<QString, QByteArray>> captions{
        {"Standard.xsl", "Scan to pay"}, {"Standard-Deutsch.xsl", "Zum Bezahlen scannen"}};
    // Each sheet's rows carry the caption its page uses as the image's alt text.
    for (const auto &[sheet, caption] : captions) {
        QTest::addRow("%s: euros to an IBAN", qPrintable(sheet))
            << sheet << account << QByteArray("EUR") << true << caption;
        QTest::addRow("%s: no account", qPrintable(sheet))
            << sheet << QByteArray() << QByteArray("EUR") << false << caption;
        // The account is shown, but the code is for euros only.
        QTest::addRow("%s: dollars", qPrintable(sheet))
            << sheet << account << QByteArray("USD") << false << caption;
    }
}

// The worker draws the code for an invoice that qualifies and the sheet shows it with its
// caption; for any other invoice neither.
void TestStyleSheets::qrCode()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, account);
    QFETCH(QByteArray, currency);
    QFETCH(bool, shown);
    QFETCH(QByteArray, caption);

    // The total and the request to pay are set in every row, so only the account and the currency
    // decide whether a code appears.
    QByteArray bytes = invoice({"Lindenholz Joinery"}, "Firma",
                               "  <Currency>" + currency +
                                   "</Currency>\r\n  <Total>4940.88</Total>\r\n"
                                   "  <PleasePayHere>Please pay.</PleasePayHere>\r\n");
    // An empty account leaves <Me> unchanged.
    bytes.replace("  </Me>", account + "  </Me>");
    const QByteArray html = render(sheet, bytes);
    // The request to pay appears in every row; the absence of a code does not remove it.
    QVERIFY(html.contains("<p class=\"pay\">Please pay.</p>"));
    const QByteArray body = part(html, "<body>", "</body>");
    // The IBAN cell depends only on whether an account was given, not on the currency.
    QCOMPARE(body.contains("<td>DE65 9991 2345 0012 3456 78</td>"), !account.isEmpty());

    // The code is an SVG image, base64-encoded inside a data URL, and its alt text is the caption.
    const QByteArray imageStart = "<img class=\"qr\" src=\"data:image/svg+xml;base64,";
    const QByteArray imageEnd = "\" alt=\"" + caption + "\">";
    const qsizetype from = body.indexOf(imageStart);
    QCOMPARE(from >= 0, shown);
    if (shown) {
        // The payload runs from just after the prefix up to the closing alt attribute.
        const qsizetype data = from + imageStart.size();
        const qsizetype to = body.indexOf(imageEnd, data);
        // The payload must hold at least one byte.
        QVERIFY(to > data);
        // Aborting on decoding errors makes any stray character fail the check below instead of
        // being skipped.
        const QByteArray::FromBase64Result svg = QByteArray::fromBase64Encoding(
            body.mid(data, to - data), QByteArray::AbortOnBase64DecodingErrors);
        // The result converts to true only when decoding succeeded.
        QVERIFY(svg);
        // The decoded data must open with an XML declaration and an SVG root element in the SVG
        // namespace.
        QVERIFY(svg.decoded.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\""));
    }
    // The caption and the qr class appear only together with the code, and the caption is in the
    // sheet's own language.
    QCOMPARE(body.contains(caption), shown);
    QCOMPARE(body.contains("class=\"qr\""), shown);
}

void TestStyleSheets::textLines_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("text");  // as the invoice file holds it
    QTest::addColumn<QByteArray>("where"); // the element that shows it on the page
    QTest::addColumn<QByteArray>("shown"); // its content

    // The same 1,500 lines are joined by CRLF in the file and by <br> on the page.
    const QByteArray purpose = numberedLines("Purpose line ", 1500, "\r\n");
    const QByteArray purposeShown = numberedLines("Purpose line ", 1500, "<br>");
    // Over 100,000 characters, escaped on the page as in the file, one outside the BMP.
    const QByteArray longLine =
        "Start" + QByteArray(" K\xC3\xA4se &amp; &lt;Brot&gt; \xF0\x9F\x98\x80").repeated(6250) +
        " end";
    for (const QString &sheet : sheets) {
        // name points into nameBytes, which lives until the end of this iteration, past every
        // addRow that uses it.
        const QByteArray nameBytes = sheet.toUtf8();
        const char *name = nameBytes.constData();
        QTest::addRow("%s: purpose of 1,500 lines", name)
            << sheet << QByteArray("Subject") << purpose << QByteArray("<div class=\"subject\">")
            << purposeShown;
        QTest::addRow("%s: request to pay of 1,500 lines", name)
            << sheet << QByteArray("PleasePayHere") << numberedLines("Pay line ", 1500, "\r\n")
            << QByteArray("<p class=\"pay\">") << numberedLines("Pay line ", 1500, "<br>");
        // The comment uses bare LF line ends while the other texts use CRLF; the page must turn
        // both into <br>.
        QTest::addRow("%s: comment of 1,500 lines", name)
            << sheet << QByteArray("Comment") << numberedLines("Comment line ", 1500, "\n")
            << QByteArray("<p class=\"comment\">") << numberedLines("Comment line ", 1500, "<br>");
        QTest::addRow("%s: greetings of 1,500 lines", name)
            << sheet << QByteArray("Greetings") << numberedLines("Greetings line ", 1500, "\r\n")
            << QByteArray("<p class=\"greetings\">")
            << numberedLines("Greetings line ", 1500, "<br>");
        // Every line break lies in the first half of the text: a cut falls inside the last line.
        QTest::addRow("%s: purpose of 1,500 lines ending in a long one", name)
            << sheet << QByteArray("Subject") << purpose + "\r\n" + longLine
            << QByteArray("<div class=\"subject\">") << purposeShown + "<br>" + longLine;
        // A leading LF, three LFs in a row and a trailing CRLF each become one <br>, so empty
        // lines and breaks at either end are kept rather than trimmed.
        QTest::addRow("%s: empty lines and a line break at either end", name)
            << sheet << QByteArray("Comment") << QByteArray("\nThank you.\n\n\nSee you\r\n")
            << QByteArray("<p class=\"comment\">")
            << QByteArray("<br>Thank you.<br><br><br>See you<br>");
    }
}

// Each line of a text, in order, with a <br> between two lines.
void TestStyleSheets::textLines()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, where);
    QFETCH(QByteArray, shown);

    // The text goes into its element as the last child of the invoice, unescaped, because the rows
    // already hold the file's form.
    const QByteArray html =
        render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                              "  <" + element + ">" + text + "</" + element + ">\r\n"));
    QVERIFY(!html.isEmpty());
    // The subject is a div and the other texts are paragraphs; the part runs to the first closing
    // tag of that kind.
    const QByteArray end = where.startsWith("<div") ? "</div>" : "</p>";
    // The content must equal the expected text exactly, so no line may be lost, reordered or
    // wrapped in other markup.
    QCOMPARE(part(html, where, end), where + shown);
}

void TestStyleSheets::pageWithoutEInvoiceDataAsBefore_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("invoice"); // from the source folder
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<QString>("page"); // in tests/data/render/pages, made before the data existed

    // Elements the page does not show, and shown ones left empty or blank. (A VAT line, the
    // credit note's type and the tax number are shown: the page names the VAT's base, asks
    // no one to pay a credit note, and gives the tax number.)
    const Edits unshown{
        {"    <Amount>2480.00</Amount>\r\n",
         "    <Amount>2480.00</Amount>\r\n    <Quantity/>\r\n    <Unit> </Unit>\r\n"
         "    <VatRate>19</VatRate>\r\n    <UnitPrice/>\r\n    <Description> </Description>\r\n"},
        {"</Signature>\r\n",
         "</Signature>\r\n  <EInvoice>\r\n    <Type>380</Type>\r\n"
         "    <VatTreatment>S</VatTreatment>\r\n    <ExemptionReason>\r\n</ExemptionReason>\r\n"
         "    <DueDate/>\r\n    <BuyerReference> </BuyerReference>\r\n"
         "    <BuyerEmail>lena@morgenrot.example</BuyerEmail>\r\n"
         "    <SellerTaxNumber> </SellerTaxNumber>\r\n    <PrecedingDate>2026-11-02</PrecedingDate>\r\n"
         "  </EInvoice>\r\n"}};
    // Each sheet gets three rows. The third starts from the same example invoice as the first,
    // adds the unshown edits, and still expects the same page byte for byte. So blank values such
    // as a single space or a lone line break, a single VAT rate, a buyer email, and a preceding
    // date without a preceding invoice must all leave the page untouched.
    for (const QString &sheet : sheets) {
        // baseName drops ".xsl", so "Standard-Deutsch.xsl" names the page file
        // "Example-Standard-Deutsch.html".
        const QString name = QFileInfo(sheet).baseName();
        QTest::addRow("%s: the example invoice", qPrintable(name))
            << sheet << "data/template/Example.xml" << Edits() << "Example-" + name + ".html";
        QTest::addRow("%s: every field set", qPrintable(name))
            << sheet << "tests/data/render/full.xml" << Edits() << "full-" + name + ".html";
        QTest::addRow("%s: e-invoice data the page does not show", qPrintable(name))
            << sheet << "data/template/Example.xml" << unshown << "Example-" + name + ".html";
    }
}

// Byte for byte the page the sheets made before they showed e-invoice data (the fixtures
// name the invoice's folder @DATA@).
void TestStyleSheets::pageWithoutEInvoiceDataAsBefore()
{
    QFETCH(QString, sheet);
    QFETCH(QString, invoice);
    QFETCH(Edits, edits);
    QFETCH(QString, page);

    // Invoice paths are relative to the source tree, whether under data/template or tests/data.
    QByteArray bytes = readFile(QStringLiteral(TALLYVANE_SOURCE_DIR "/") + invoice);
    QVERIFY(!bytes.isEmpty());
    // Edits are applied in order, each replacing every occurrence of its first text.
    for (const auto &[from, to] : edits) {
        // An edit whose text is not found would change nothing and let the row pass on the
        // unedited invoice, so that case fails here.
        QVERIFY2(bytes.contains(from), from.constData());
        bytes.replace(from, to);
    }
    QByteArray expected = readFile(QStringLiteral(TALLYVANE_TEST_DATA "/render/pages/") + page);
    // The expected page must name @DATA@ as its base; otherwise the replacement below would find
    // nothing to replace.
    QVERIFY(expected.contains("<base href=\"@DATA@\">"));
    // The base becomes the file URL of this run's Data folder, which differs with each temporary
    // folder.
    expected.replace("@DATA@", QUrl::fromLocalFile(m_folder.dataDir()).toEncoded());
    // The pages are compared as whole byte arrays, so any change in markup, spacing or line ends
    // fails.
    QCOMPARE(render(sheet, bytes), expected);
}

void TestStyleSheets::eInvoiceData_data()
{
    // Each row holds the children of <EInvoice> and the expected markup in both languages; the
    // loop below makes one test row per language.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("children"); // of <EInvoice>
    QTest::addColumn<QByteArray>("shown");

    struct Row
    {
        const char *name;
        QByteArray children, english, german;
    };
    // The rows expect English dates as day, month name and year with no leading zero ("1 March
    // 2026"), and German dates as day.month.year with two-digit day and month ("01.03.2026"). A
    // date not in year-month-day form, or one with a month 13, is shown exactly as written.
    const QList<Row> rows{
        {"due date", "    <DueDate>2026-12-28</DueDate>\r\n",
         "<p class=\"due\">Payable by 28 December 2026</p>",
         "<p class=\"due\">Zahlbar bis 28.12.2026</p>"},
        {"due date early in the month", "    <DueDate>2026-03-01</DueDate>\r\n",
         "<p class=\"due\">Payable by 1 March 2026</p>",
         "<p class=\"due\">Zahlbar bis 01.03.2026</p>"},
        {"due date not in the file's form", "    <DueDate>28.12.26</DueDate>\r\n",
         "<p class=\"due\">Payable by 28.12.26</p>", "<p class=\"due\">Zahlbar bis 28.12.26</p>"},
        {"due date with a month 13", "    <DueDate>2026-13-01</DueDate>\r\n",
         "<p class=\"due\">Payable by 2026-13-01</p>",
         "<p class=\"due\">Zahlbar bis 2026-13-01</p>"},
        {"delivery date", "    <DeliveryDate>2026-12-05</DeliveryDate>\r\n",
         "<td class=\"label\">Delivery date</td>\n<td>5 December 2026</td>",
         "<td class=\"label\">Lieferdatum</td>\n<td>05.12.2026</td>"},
        {"service period",
         "    <PeriodStart>2026-12-01</PeriodStart>\r\n    <PeriodEnd>2027-01-31</PeriodEnd>\r\n",
         "<td class=\"label\">Service period</td>\n"
         "<td>1 December 2026\xC2\xA0\xE2\x80\x93 31 January 2027</td>",
         "<td class=\"label\">Leistungszeitraum</td>\n"
         "<td>01.12.2026\xC2\xA0\xE2\x80\x93 31.01.2027</td>"},
        {"service period, only its start", "    <PeriodStart>2026-12-01</PeriodStart>\r\n",
         "<td class=\"label\">Service period</td>\n<td>from 1 December 2026</td>",
         "<td class=\"label\">Leistungszeitraum</td>\n<td>ab 01.12.2026</td>"},
        {"service period, only its end", "    <PeriodEnd>2026-12-05</PeriodEnd>\r\n",
         "<td class=\"label\">Service period</td>\n<td>until 5 December 2026</td>",
         "<td class=\"label\">Leistungszeitraum</td>\n<td>bis 05.12.2026</td>"},
        {"buyer reference, text not markup",
         "    <BuyerReference>991-12345-67 &amp; &lt;A&gt;</BuyerReference>\r\n",
         "<td class=\"label\">Your reference</td>\n<td>991-12345-67 &amp; &lt;A&gt;</td>",
         "<td class=\"label\">Ihre Referenz</td>\n<td>991-12345-67 &amp; &lt;A&gt;</td>"},
        {"order reference", "    <OrderReference>PO 4711</OrderReference>\r\n",
         "<td class=\"label\">Your order</td>\n<td>PO 4711</td>",
         "<td class=\"label\">Ihre Bestellung</td>\n<td>PO 4711</td>"},
        {"exemption reason of two lines",
         "    <ExemptionReason>No VAT is charged\r\n(section 19 UStG) "
         "&lt;b&gt;</ExemptionReason>\r\n",
         "<p class=\"exemption\">No VAT is charged<br>(section 19 UStG) &lt;b&gt;</p>",
         "<p class=\"exemption\">No VAT is charged<br>(section 19 UStG) &lt;b&gt;</p>"},
        {"credit note",
         "    <Type>381</Type>\r\n    <PrecedingInvoice>2026-011</PrecedingInvoice>\r\n",
         "<p class=\"preceding\">Credit note for invoice 2026-011</p>",
         "<p class=\"preceding\">Rechnungskorrektur zu Rechnung 2026-011</p>"},
        {"credit note with the credited invoice's date",
         "    <Type>381</Type>\r\n    <PrecedingInvoice>16</PrecedingInvoice>\r\n"
         "    <PrecedingDate>2012-02-01</PrecedingDate>\r\n",
         "<p class=\"preceding\">Credit note for invoice 16 of 1 February 2012</p>",
         "<p class=\"preceding\">Rechnungskorrektur zu Rechnung 16 vom 01.02.2012</p>"},
        {"corrected invoice",
         "    <Type>384</Type>\r\n    <PrecedingInvoice>2026-011</PrecedingInvoice>\r\n",
         "<p class=\"preceding\">Correction of invoice 2026-011</p>",
         "<p class=\"preceding\">Korrektur der Rechnung 2026-011</p>"},
        {"preceding invoice of an invoice, text not markup",
         "    <PrecedingInvoice>A&lt;1&gt;</PrecedingInvoice>\r\n",
         "<p class=\"preceding\">Refers to invoice A&lt;1&gt;</p>",
         "<p class=\"preceding\">Bezieht sich auf Rechnung A&lt;1&gt;</p>"},
    };
    // A period with only a start reads "from"/"ab", and one with only an end reads "until"/"bis".
    // Entities in a reference stay entities, so markup in the data shows as text. Types 381 and
    // 384 each choose their own sentence; with no type, the invoice merely refers to the preceding
    // one.
    for (const Row &row : rows) {
        QTest::addRow("English: %s", row.name) << "Standard.xsl" << row.children << row.english;
        QTest::addRow("German: %s", row.name)
            << "Standard-Deutsch.xsl" << row.children << row.german;
    }
}

// Each item of the invoice's e-invoice data that a customer reads, alone on a page.
void TestStyleSheets::eInvoiceData()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, children);
    QFETCH(QByteArray, shown);

    const QByteArray html =
        render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                              "  <Subject>Counter</Subject>\r\n" + eInvoice(children)));
    // On failure, the whole page is printed.
    QVERIFY2(html.contains(shown), html.constData());
    // Its styles come with it.
    QVERIFY(html.contains(".preceding { margin: -2mm 0 3mm 0; }"));
}

void TestStyleSheets::eInvoiceDataInTheLetter_data()
{
    QTest::addColumn<QString>("sheet");
    // One row per sheet suffices, since none of the pieces checked below carries label text of its
    // own.
    QTest::newRow("English") << "Standard.xsl";
    QTest::newRow("German") << "Standard-Deutsch.xsl";
}

// Where the data stands: the invoice referred to under the heading, delivery and references
// between the subject and the opening, the exemption reason after the items, the due date
// after the request to pay and before the account.
void TestStyleSheets::eInvoiceDataInTheLetter()
{
    QFETCH(QString, sheet);

    // The invoice holds every piece the order checks: a number, a subject, one item, a total, a
    // request to pay, and an e-invoice block of type 384 with an exemption reason, due date,
    // delivery date, order reference and preceding invoice.
    QByteArray bytes = invoice(
        {"Lindenholz Joinery"}, "Dear Ms Keller,",
        "  <InvoiceNumber>2026-014</InvoiceNumber>\r\n  <Subject>Counter</Subject>\r\n"
        "  <Currency>EUR</Currency>\r\n" +
            item("Oak counter", "2480.00", "    <Quantity>1</Quantity>\r\n") +
            "  <Total>2480.00</Total>\r\n  <PleasePayHere>Please pay.</PleasePayHere>\r\n" +
            eInvoice("    <Type>384</Type>\r\n    <ExemptionReason>Exempt</ExemptionReason>\r\n"
                     "    <DueDate>2026-12-28</DueDate>\r\n"
                     "    <DeliveryDate>2026-12-05</DeliveryDate>\r\n"
                     "    <OrderReference>PO 4711</OrderReference>\r\n"
                     "    <PrecedingInvoice>2026-011</PrecedingInvoice>\r\n"));
    // The IBAN gives the page a bank table, the last piece in the order.
    bytes.replace("  </Me>", "    <IBAN>DE65 9991 2345 0012 3456 78</IBAN>\r\n  </Me>");
    // Only the body is searched, so class names in the head's styles can never be found first.
    const QByteArray html = part(render(sheet, bytes), "<body>", "</body>");
    // Each piece is found by its first occurrence. The first piece requires the preceding-invoice
    // paragraph to follow the heading directly, and the exemption piece requires that paragraph to
    // follow the end of a table directly.
    const QByteArrayList order{"<h1>Invoice 2026-014</h1>\n<p class=\"preceding\">",
                               "<div class=\"subject\">Counter</div>",
                               "<table class=\"references\">",
                               "<td>PO 4711</td>",
                               "<p class=\"opening\">Dear Ms Keller,</p>",
                               "<table class=\"items\"",
                               "</table>\n<p class=\"exemption\">Exempt</p>",
                               "<p class=\"pay\">Please pay.</p>",
                               "<p class=\"due\">",
                               "<table class=\"bank\">"};
    // A missing piece gets index -1, which is never greater than the starting value, so it fails
    // just as a piece out of order does.
    qsizetype previous = -1;
    for (const QByteArray &piece : order) {
        const qsizetype at = html.indexOf(piece);
        QVERIFY2(at > previous, piece.constData());
        previous = at;
    }
}

void TestStyleSheets::lineDataOnThePage_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("body"); // the line items and what follows them
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<bool>("shown");

    struct Row
    {
        const char *name;
        QByteArray body, english, german;
        bool shown;
    };
    // 14 × 95.00 = 1,330.00. The unit price rows look for the 95.00 column and its heading.
    const QByteArray priced = item("Consulting", "1330.00",
                                   "    <Quantity>14</Quantity>\r\n    <Unit>HUR</Unit>\r\n"
                                   "    <UnitPrice>95.00</UnitPrice>\r\n");
    // The CRLF in the description must become a <br> in the description block under the item's
    // text.
    const QByteArray described =
        item("Consulting", "100.00", "    <Description>Review\r\nand report</Description>\r\n");
    // These are two rates: items of 100.00 at 7 % and 200.00 at 19 %, then one VAT line per rate
    // marked by VatFor, 7.00 and 38.00. Each VAT line's base is the sum of its rate's items.
    const QByteArray mixed = item("Books", "100.00", "    <VatRate>7</VatRate>\r\n") +
                             item("Service", "200.00", "    <VatRate>19</VatRate>\r\n") +
                             item("VAT 7 %", "7.00", "    <VatFor>7</VatFor>\r\n") +
                             item("VAT 19 %", "38.00", "    <VatFor>19</VatFor>\r\n");
    // One rate: items of 100.00 and 50.00 at 19 %, a net amount of 150.00, and VAT of 28.50, which
    // is 19 % of 150.00.
    const QByteArray oneRate = item("Design", "100.00", "    <VatRate>19</VatRate>\r\n") +
                               item("Print", "50.00", "    <VatRate>19</VatRate>\r\n") +
                               item("VAT 19 %", "28.50", "    <VatFor>19</VatFor>\r\n");
    // The lambda builds one item without a rate, followed by an e-invoice block with the given
    // treatment code and, when not empty, its own exemption reason.
    const auto treated = [](const QByteArray &treatment, const QByteArray &reason) {
        return item("Installation", "1000.00", QByteArray()) +
               eInvoice("    <VatTreatment>" + treatment + "</VatTreatment>\r\n" +
                        (reason.isEmpty()
                             ? QByteArray()
                             : "    <ExemptionReason>" + reason + "</ExemptionReason>\r\n"));
    };
    // A row whose shown is false looks for a class name or phrase, so it asserts that the whole
    // column, line or note is absent, not just one value. The rows expect a note for AE, E and K
    // only when the invoice gives no reason of its own, and none at all for S.
    const QList<Row> rows{
        {"unit price heading", priced, "<th class=\"price\">Unit price</th>",
         "<th class=\"price\">Einzelpreis</th>", true},
        {"unit price", priced, "<td class=\"price\">95.00</td>", "<td class=\"price\">95.00</td>",
         true},
        {"no unit price, no column", described, "class=\"price\"", "class=\"price\"", false},
        {"description under the text", described,
         "<td class=\"text\">Consulting<div class=\"description\">Review<br>and report</div>",
         "<td class=\"text\">Consulting<div class=\"description\">Review<br>and report</div>",
         true},
        {"rate heading on mixed rates", mixed, "<th class=\"rate\">VAT</th>",
         "<th class=\"rate\">USt.</th>", true},
        {"each item's rate on mixed rates", mixed, "<td class=\"rate\">7\xC2\xA0%</td>",
         "<td class=\"rate\">7\xC2\xA0%</td>", true},
        {"one rate: no rate column", oneRate, "class=\"rate\"", "class=\"rate\"", false},
        {"net amount before the VAT lines", oneRate,
         "<tr class=\"net\">\n<td class=\"number\"></td>\n<td class=\"text\">Net amount</td>\n"
         "<td class=\"amount\">150.00</td>",
         "<tr class=\"net\">\n<td class=\"number\"></td>\n<td class=\"text\">Nettobetrag</td>\n"
         "<td class=\"amount\">150.00</td>",
         true},
        {"VAT line with its base", oneRate, ">VAT 19 % of 150.00</td>", ">VAT 19 % auf 150.00</td>",
         true},
        {"each VAT line with its rate's base", mixed, ">VAT 7 % of 100.00</td>",
         ">VAT 7 % auf 100.00</td>", true},
        {"no VAT line, no net amount", described, "class=\"net\"", "class=\"net\"", false},
        {"reverse charge note", treated("AE", QByteArray()),
         "<p class=\"exemption note\">Reverse charge: the recipient is liable for the VAT</p>",
         "<p class=\"exemption note\">Steuerschuldnerschaft des Leistungsempf\xC3\xA4ngers</p>",
         true},
        {"reverse charge said by the reason already",
         treated("AE", "Reverse Charge, Art. 196 MwStSystRL"), "exemption note", "exemption note",
         false},
        {"small business note", treated("E", QByteArray()),
         "<p class=\"exemption note\">No VAT is charged (small business, \xC2\xA7 19 UStG)</p>",
         "<p class=\"exemption note\">Gem\xC3\xA4\xC3\x9F \xC2\xA7 19 UStG wird keine Umsatzsteuer "
         "berechnet</p>",
         true},
        {"exempt with a reason of its own", treated("E", "Heilbehandlung, \xC2\xA7 4 Nr. 14 UStG"),
         "exemption note", "exemption note", false},
        {"intra-community supply note", treated("K", QByteArray()),
         "<p class=\"exemption note\">Tax-exempt intra-community supply</p>",
         "<p class=\"exemption note\">Steuerfreie innergemeinschaftliche Lieferung</p>", true},
        {"standard rate: no note", treated("S", QByteArray()), "exemption note", "exemption note",
         false},
        {"tax number",
         item("Design", "100.00", QByteArray()) +
             eInvoice("    <SellerTaxNumber>12/345/67890</SellerTaxNumber>\r\n"),
         "Tax number", "Steuernummer", true},
    };
    // Both languages share the same body; only the expected piece differs.
    for (const Row &row : rows) {
        QTest::addRow("English: %s", row.name)
            << "Standard.xsl" << row.body << row.english << row.shown;
        QTest::addRow("German: %s", row.name)
            << "Standard-Deutsch.xsl" << row.body << row.german << row.shown;
    }
}

// What a line carries beyond its text and amount, and the notes the law asks for.
void TestStyleSheets::lineDataOnThePage()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, piece);
    QFETCH(bool, shown);

    // Only the body counts, so nothing in the head can make a row pass or fail.
    const QByteArray html = part(render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                                                       "  <Currency>EUR</Currency>\r\n" + body)),
                                 "<body>", "</body>");
    // An empty body means the render failed.
    QVERIFY(!html.isEmpty());
    // Presence must match the row in either direction, and the page is printed on failure.
    QVERIFY2(html.contains(piece) == shown, html.constData());
}

void TestStyleSheets::noRequestToPayWhereNothingIsOwed_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("total");
    QTest::addColumn<QByteArray>("credited"); // the sentence, or empty
    QTest::addColumn<bool>("askedToPay");

    const QByteArray english = "The amount will be credited to your account.";
    const QByteArray german = "Der Betrag wird Ihrem Konto gutgeschrieben.";
    // The rows expect that a type of 381, a negative total, or a total of zero (with a point or a
    // comma, even minus zero) means nothing is owed, while a missing total still asks to pay. An
    // empty type leaves the Type element out. The credited sentence is expected for credit notes
    // and negative totals, but not for a zero total.
    QTest::newRow("invoice") << "Standard.xsl" << QByteArray("380") << QByteArray("119.00")
                             << QByteArray() << true;
    QTest::newRow("credit note") << "Standard.xsl" << QByteArray("381") << QByteArray("119.00")
                                 << english << false;
    QTest::newRow("credit note, German")
        << "Standard-Deutsch.xsl" << QByteArray("381") << QByteArray("119,00") << german << false;
    QTest::newRow("negative total")
        << "Standard.xsl" << QByteArray("380") << QByteArray("-19.00") << english << false;
    QTest::newRow("negative total, German")
        << "Standard-Deutsch.xsl" << QByteArray() << QByteArray("-19,00") << german << false;
    QTest::newRow("zero total") << "Standard.xsl" << QByteArray() << QByteArray("0.00")
                                << QByteArray() << false;
    QTest::newRow("minus zero") << "Standard-Deutsch.xsl" << QByteArray() << QByteArray("-0,00")
                                << QByteArray() << false;
    QTest::newRow("no total") << "Standard.xsl" << QByteArray() << QByteArray() << QByteArray()
                              << true;
}

// A credit note, or an invoice whose total is nothing or negative, asks no one to pay: no
// request to pay, no due date, no account to pay into; money going to the customer says so.
void TestStyleSheets::noRequestToPayWhereNothingIsOwed()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, total);
    QFETCH(QByteArray, credited);
    QFETCH(bool, askedToPay);

    // Every row has an item, a request to pay, a due date and a preceding invoice, so only the
    // type and the total decide what the page shows.
    QByteArray bytes = invoice(
        {"Lindenholz Joinery"}, "Firma",
        "  <Currency>EUR</Currency>\r\n" + item("Oak counter", "100.00", QByteArray()) +
            "  <Total>" + total + "</Total>\r\n  <PleasePayHere>Please pay.</PleasePayHere>\r\n" +
            eInvoice((type.isEmpty() ? QByteArray() : "    <Type>" + type + "</Type>\r\n") +
                     "    <DueDate>2026-12-28</DueDate>\r\n"
                     "    <PrecedingInvoice>2026-011</PrecedingInvoice>\r\n"));
    // The IBAN would produce a bank table, which must disappear when nothing is owed.
    bytes.replace("  </Me>", "    <IBAN>DE65 9991 2345 0012 3456 78</IBAN>\r\n  </Me>");
    const QByteArray html = part(render(sheet, bytes), "<body>", "</body>");
    // The request's text, the due date and the bank table appear or disappear together.
    QCOMPARE(html.contains("Please pay."), askedToPay);
    QCOMPARE(html.contains("<p class=\"due\">"), askedToPay);
    QCOMPARE(html.contains("<table class=\"bank\">"), askedToPay);
    // Without a credited sentence, a pay paragraph may appear only on a page that asks to pay.
    // With one, the pay paragraph holds exactly that sentence instead of the request.
    if (credited.isEmpty())
        QVERIFY(!html.contains("<p class=\"pay\">") || askedToPay);
    else
        QVERIFY2(html.contains("<p class=\"pay\">" + credited + "</p>"), html.constData());
}

void TestStyleSheets::quantityAndUnit_data()
{
    // The rows expect the unit word to follow the quantity's value: singular for both "1" and
    // "1.0", with German decimals written with a comma. A code with no word, or one containing a
    // colon, is shown as written, and escaped text stays escaped.
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("elements"); // of the first line item
    QTest::addColumn<QByteArray>("cells");    // its quantity and unit

    struct Row
    {
        const char *name;
        QByteArray quantity, unit, english, german;
    };
    const QList<Row> rows{
        {"hours", "14", "HUR", "14</td>\n<td class=\"unit\">hours",
         "14</td>\n<td class=\"unit\">Std."},
        {"one hour", "1", "HUR", "1</td>\n<td class=\"unit\">hour",
         "1</td>\n<td class=\"unit\">Std."},
        {"half days", "2.5", "DAY", "2.5</td>\n<td class=\"unit\">days",
         "2,5</td>\n<td class=\"unit\">Tage"},
        {"one day written 1.0", "1.0", "DAY", "1.0</td>\n<td class=\"unit\">day",
         "1,0</td>\n<td class=\"unit\">Tag"},
        {"pieces", "3", "C62", "3</td>\n<td class=\"unit\">pieces",
         "3</td>\n<td class=\"unit\">Stk."},
        {"lump sum", "1", "LS", "1</td>\n<td class=\"unit\">lump sum",
         "1</td>\n<td class=\"unit\">pauschal"},
        {"kilograms", "12.5", "KGM", "12.5</td>\n<td class=\"unit\">kg",
         "12,5</td>\n<td class=\"unit\">kg"},
        {"metres", "4", "MTR", "4</td>\n<td class=\"unit\">m", "4</td>\n<td class=\"unit\">m"},
        {"a code without a word", "2", "XPP", "2</td>\n<td class=\"unit\">XPP",
         "2</td>\n<td class=\"unit\">XPP"},
        {"a code holding the words' separators", "2", "HUR:hour",
         "2</td>\n<td class=\"unit\">HUR:hour", "2</td>\n<td class=\"unit\">HUR:hour"},
        {"a unit, text not markup", "2", "&lt;b&gt;", "2</td>\n<td class=\"unit\">&lt;b&gt;",
         "2</td>\n<td class=\"unit\">&lt;b&gt;"},
        {"a unit without a quantity", "", "LS", "</td>\n<td class=\"unit\">lump sum",
         "</td>\n<td class=\"unit\">pauschal"},
        {"a quantity without a unit", "3", "", "3</td>\n<td class=\"unit\">",
         "3</td>\n<td class=\"unit\">"},
    };
    // An empty quantity or unit leaves its element out. Every item gets a 19 % rate, so the table
    // has a single rate.
    for (const Row &row : rows) {
        QByteArray elements;
        if (!row.quantity.isEmpty())
            elements += "    <Quantity>" + row.quantity + "</Quantity>\r\n";
        if (!row.unit.isEmpty())
            elements += "    <Unit>" + row.unit + "</Unit>\r\n";
        elements += "    <VatRate>19</VatRate>\r\n";
        // The expected cells run from the quantity cell through the item's text cell, so quantity
        // and unit must stand directly before the description.
        QTest::addRow("English: %s", row.name)
            << "Standard.xsl" << elements
            << "<td class=\"quantity\">" + row.english + "</td>\n<td class=\"text\">Fitting</td>";
        QTest::addRow("German: %s", row.name)
            << "Standard-Deutsch.xsl" << elements
            << "<td class=\"quantity\">" + row.german + "</td>\n<td class=\"text\">Fitting</td>";
    }
}

// Quantity and unit stand in a column of their own before the text; every row of the table,
// the total's too, has its cells, so the columns stay aligned and the amounts in theirs.
void TestStyleSheets::quantityAndUnit()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, elements);
    QFETCH(QByteArray, cells);

    // The item is 812.00, its 19 % VAT is 154.28 (812.00 × 0.19), and the total 966.28 is their
    // sum.
    const QByteArray html = render(
        sheet, invoice({"Lindenholz Joinery"}, "Firma",
                       "  <Currency>EUR</Currency>\r\n" + item("Fitting", "812.00", elements) +
                           item("VAT 19 %", "154.28", "    <VatFor>19</VatFor>\r\n") +
                           "  <TotalName>Total</TotalName>\r\n  <Total>966.28</Total>\r\n"));
    // The items part runs to the first closing table tag, which ends the items table.
    const QByteArray items = part(html, "<table class=\"items\"", "</table>");
    QVERIFY2(items.contains(cells), items.constData());
    // The header's quantity cell spans two columns, covering the quantity and unit cells of every
    // row below it.
    const QByteArray header = sheet == "Standard.xsl"
                                  ? "<th class=\"number\">No.</th>\n"
                                    "<th class=\"quantity\" colspan=\"2\">Qty</th>\n"
                                    "<th class=\"text\">Description</th>"
                                  : "<th class=\"number\">Pos.</th>\n"
                                    "<th class=\"quantity\" colspan=\"2\">Menge</th>\n"
                                    "<th class=\"text\">Beschreibung</th>";
    QVERIFY2(items.contains(header), items.constData());
    // The VAT line names its base, the single item's 812.00, using the sheet's word for "of".
    const QByteArray of = sheet == "Standard.xsl" ? " of " : " auf ";
    // The VAT line has empty quantity and unit cells, which keeps its amount in the amount column.
    QVERIFY2(items.contains("<td class=\"quantity\"></td>\n<td class=\"unit\"></td>\n"
                            "<td class=\"text\">VAT 19 %" +
                            of + "812.00</td>\n<td class=\"amount\">154.28</td>"),
             items.constData());
    // The total's row carries the same two empty cells before its text.
    QVERIFY(items.contains("<td class=\"quantity\"></td>\n<td class=\"unit\"></td>\n"
                           "<td class=\"text\">Total</td>\n<td class=\"amount\">966.28</td>"));
    // The item, the net amount, the VAT and the total.
    const QByteArray body = part(items, "<tbody>", "</tbody>");
    // There are four rows, the net amount among them, because a VAT line is present.
    QCOMPARE(body.count("<tr"), 4);
    // The rows hold 24 cells in all, six per row when no row is short.
    QCOMPARE(body.count("<td"), 4 * 6);
}

// Builds a main() that runs every private slot of the class without a GUI application object.
QTEST_GUILESS_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
