// The bundled style sheets render an invoice into the printed letter: every value shown,
// no label without its value, the page's language, where the salutation and the issuer's
// Name lines go, the customer's VAT ID kept out of the address window, the payment QR code.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sheetPath(const QString &name)
{
    return QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/") + name;
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\"")).toUtf8();
}

// An invoice in the writer's form: the issuer's Name lines, the customer's salutation and
// whatever other children of <Invoice> a test needs.
QByteArray invoice(const QStringList &meNames, const QString &salutation,
                   const QByteArray &more = QByteArray())
{
    QByteArray me;
    for (const QString &name : meNames)
        me += "    <Name>" + escaped(name) + "</Name>\r\n";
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

// The page that the style sheet makes of the invoice; qr, when not empty, is passed as the
// sheet's parameter of that name.
QByteArray render(const QString &sheet, const QByteArray &invoiceBytes,
                  const QByteArray &qr = QByteArray())
{
    std::unique_ptr<xsltStylesheet, void (*)(xsltStylesheetPtr)> style(
        xsltParseStylesheetFile(
            reinterpret_cast<const xmlChar *>(sheetPath(sheet).toUtf8().constData())),
        xsltFreeStylesheet);
    if (!style)
        return QByteArray();
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(invoiceBytes.constData(), int(invoiceBytes.size()), "invoice.xml", nullptr,
                      XML_PARSE_NONET),
        xmlFreeDoc);
    if (!doc)
        return QByteArray();
    const QByteArray quoted = "'" + qr + "'";
    const char *params[] = {"qr", quoted.constData(), nullptr};
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> page(
        xsltApplyStylesheet(style.get(), doc.get(), qr.isEmpty() ? nullptr : params), xmlFreeDoc);
    if (!page)
        return QByteArray();
    xmlChar *text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, page.get(), style.get()) != 0)
        return QByteArray();
    const QByteArray html(reinterpret_cast<const char *>(text), length);
    xmlFree(text);
    return html;
}

// The part of the page from the element that opens with start up to the next occurrence of
// end; empty when start is missing.
QByteArray part(const QByteArray &html, const QByteArray &start, const QByteArray &end)
{
    const qsizetype from = html.indexOf(start);
    if (from < 0)
        return QByteArray();
    const qsizetype to = html.indexOf(end, from + start.size());
    return to < 0 ? html.mid(from) : html.mid(from, to - from);
}

QByteArray windowOf(const QByteArray &html)
{
    return part(html, "<div class=\"window\">", "<div class=\"information\">");
}

QByteArray footerOf(const QByteArray &html)
{
    return part(html, "<div class=\"footer\">", "<table class=\"flow\">");
}

const QStringList sheets{"Standard.xsl", "Standard-Deutsch.xsl"};

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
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
};

void TestStyleSheets::everyValueShown_data()
{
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
    for (const QString &sheet : sheets) {
        for (const QByteArray &value : values)
            QTest::addRow("%s: %s", qPrintable(sheet), value.constData()) << sheet << value;
    }
}

void TestStyleSheets::everyValueShown()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, value);
    const QByteArray html =
        render(sheet, readFile(QStringLiteral(TALLYVANE_TEST_DATA "/render/full.xml")));
    QVERIFY(!html.isEmpty());
    QVERIFY2(html.contains(value), value.constData());
}

void TestStyleSheets::language_data()
{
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
    QVERIFY(html.startsWith("<!DOCTYPE html>\n" + lang));
    for (const QByteArray &label : labels.split('|'))
        QVERIFY2(html.contains(label), label.constData());
    QVERIFY(html.contains(pageOfPages));
}

void TestStyleSheets::emptyFieldsLeaveNoLabel_data()
{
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
    QVERIFY(html.contains("<h1>Invoice</h1>"));
    const QByteArray body = part(html, "<body>", "</body>");
    QVERIFY2(!body.contains(label), label.constData());
    QVERIFY(!body.contains("class=\"label\""));
    QVERIFY(!body.contains("class=\"items\""));
    QVERIFY(!body.contains("class=\"footer\""));
    QVERIFY(!body.contains("<img"));
    QVERIFY(!body.contains("class=\"returnline\"><div>"));
}

void TestStyleSheets::salutation_data()
{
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

    const QByteArray shown = escaped(salutation.trimmed());
    for (const QString &sheet : sheets) {
        const QByteArray html =
            render(sheet, invoice({"Lindenholz Joinery"}, salutation,
                                  "  <Subject>Counter\r\nDecember</Subject>\r\n"));
        const QByteArray window = windowOf(html);
        QVERIFY(window.contains("<div>Caf\xC3\xA9 Morgenrot</div>"));
        const QByteArray addressLine = "<div class=\"salutation\">" + shown + "</div>";
        const QByteArray opening = "<p class=\"opening\">" + shown + "</p>";
        QCOMPARE(window.contains(addressLine), inAddress);
        const bool opens = !inAddress && !salutation.trimmed().isEmpty();
        QCOMPARE(html.contains(opening), opens);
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
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<QByteArray>("signer");

    QTest::newRow("one line") << QStringList{"Anna Lindner"} << QByteArray("Anna Lindner")
                              << QByteArray("<div class=\"signer\"><div>Anna Lindner</div></div>");
    QTest::newRow("business and person")
        << QStringList{"Lindenholz Joinery", "Anna Lindner"}
        << QByteArray("Lindenholz Joinery, Anna Lindner")
        << QByteArray("<div class=\"signer\"><div>Anna Lindner</div></div>");
    QTest::newRow("three lines") << QStringList{"Lindenholz & Sons", "Anna Lindner",
                                                "Master joiner"}
                                 << QByteArray("Lindenholz &amp; Sons, Anna Lindner, Master joiner")
                                 << QByteArray("<div class=\"signer\">\n<div>Anna Lindner</div>\n"
                                               "<div>Master joiner</div>\n</div>");
}

// The letterhead shows every Name line, the return line and the footer all of them on one
// line, the signature the lines after the first.
void TestStyleSheets::nameLines()
{
    QFETCH(QStringList, names);
    QFETCH(QByteArray, joined);
    QFETCH(QByteArray, signer);

    for (const QString &sheet : sheets) {
        const QByteArray html = render(sheet, invoice(names, "Herrn"));
        const QByteArray letterhead = part(html, "<div class=\"letterhead\">", "</div>\n</div>");
        for (const QString &name : names) {
            const QByteArray line = "<div class=\"name\">" + escaped(name) + "</div>";
            QVERIFY2(letterhead.contains(line), line.constData());
        }
        QVERIFY(
            windowOf(html).contains("<span>" + joined + ", Werkstattweg 7, 79098 Freiburg</span>"));
        QVERIFY(
            footerOf(html).contains("<div class=\"column address\">\n<div>" + joined + "</div>"));
        QVERIFY2(html.contains(signer), html.constData());
    }
}

void TestStyleSheets::customerVatIdOutsideTheAddress_data()
{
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

    const QByteArray html =
        render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                              "  <InvoiceNumber>2026-014</InvoiceNumber>\r\n")
                          .replace("  </Customer>", "    <ATU>DE123456789</ATU>\r\n  </Customer>"));
    const QByteArray window = windowOf(html);
    QVERIFY(window.contains("Marktplatz 12"));
    QVERIFY(!window.contains("DE123456789"));
    QVERIFY(part(html, "<div class=\"information\">", "</div>").contains(row));
    QCOMPARE(html.count("DE123456789"), 1);
}

void TestStyleSheets::qrCode_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QByteArray>("qr");
    QTest::addColumn<QByteArray>("caption");

    const QByteArray uri = "data:image/svg+xml;base64,PHN2Zy8+";
    QTest::newRow("English, given") << "Standard.xsl" << uri << QByteArray("Scan to pay");
    QTest::newRow("German, given")
        << "Standard-Deutsch.xsl" << uri << QByteArray("Zum Bezahlen scannen");
    QTest::newRow("English, none") << "Standard.xsl" << QByteArray() << QByteArray("Scan to pay");
    QTest::newRow("German, none") << "Standard-Deutsch.xsl" << QByteArray()
                                  << QByteArray("Zum Bezahlen scannen");
}

void TestStyleSheets::qrCode()
{
    QFETCH(QString, sheet);
    QFETCH(QByteArray, qr);
    QFETCH(QByteArray, caption);

    const QByteArray html = render(sheet,
                                   invoice({"Lindenholz Joinery"}, "Firma",
                                           "  <PleasePayHere>Please pay.</PleasePayHere>\r\n"),
                                   qr);
    QVERIFY(html.contains("<p class=\"pay\">Please pay.</p>"));
    const QByteArray image = "<img class=\"qr\" src=\"" + qr + "\" alt=\"" + caption + "\">";
    const QByteArray body = part(html, "<body>", "</body>");
    QCOMPARE(body.contains(image), !qr.isEmpty());
    QCOMPARE(body.contains(caption), !qr.isEmpty());
    QCOMPARE(body.contains("class=\"qr\""), !qr.isEmpty());
}

QTEST_GUILESS_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
