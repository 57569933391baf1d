// The bundled style sheets render an invoice into the printed letter, as the render worker
// applies them to the tree it builds from the reader: every value shown, no label without
// its value, the page's language, where the salutation and the issuer's Name lines go, the
// customer's VAT ID kept out of the address window, the payment QR code, texts of many lines.
#include "render/worker/PageRenderer.h"
#include "support/TempProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTest>

#include <utility>

using namespace tv;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

// "<prefix>1", "<prefix>2", ... "<prefix><count>", joined with separator.
QByteArray numberedLines(const QByteArray &prefix, int count, const QByteArray &separator)
{
    QByteArrayList lines;
    for (int number = 1; number <= count; ++number)
        lines << prefix + QByteArray::number(number);
    return lines.join(separator);
}

const QStringList sheets{"Standard.xsl", "Standard-Deutsch.xsl"};

} // namespace

class TestStyleSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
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

private:
    QByteArray render(const QString &sheet, const QByteArray &invoiceBytes);

    // Laid out as the program's: Data/, Styles/ with the bundled sheets, Signatures/, and
    // Output/ for the pages.
    TempProgramFolder m_folder;
};

void TestStyleSheets::initTestCase()
{
    QVERIFY(m_folder.isValid());
    for (const QString &sheet : sheets) {
        const QByteArray bytes =
            readFile(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/styles/") + sheet);
        QVERIFY(!bytes.isEmpty());
        m_folder.putStyle(sheet, bytes);
    }
    // The signature that tests/data/render/full.xml names.
    m_folder.putSignature(QStringLiteral("Jane Doe.png"));
}

// The page the render worker writes for the invoice, saved as Data/invoice.xml, through the
// bundled sheet of that name; empty when the worker refuses (the reason goes to the log).
QByteArray TestStyleSheets::render(const QString &sheet, const QByteArray &invoiceBytes)
{
    const QString pagePath = m_folder.path(QStringLiteral("Output/invoice.html"));
    QFile::remove(pagePath);
    PageRequest request;
    request.invoicePath = m_folder.putData(QStringLiteral("invoice.xml"), invoiceBytes);
    request.styleDir = m_folder.styleDir();
    request.styleSheetName = sheet;
    request.pagePath = pagePath;
    request.signatureNames = QDir(m_folder.signatureDir()).entryList(QDir::Files);
    const PageOutcome outcome = renderPage(request);
    if (outcome.status != PageOutcome::Status::Written) {
        qWarning("%s", qPrintable(outcome.text));
        return QByteArray();
    }
    return readFile(pagePath);
}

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
    QTest::addColumn<QByteArray>("returnLine");

    QTest::newRow("one line") << QStringList{"Anna Lindner"} << QByteArray("Anna Lindner")
                              << QByteArray("<div class=\"signer\"><div>Anna Lindner</div></div>")
                              << QByteArray("Anna Lindner, Werkstattweg 7, 79098 Freiburg");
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
        const QByteArray html = render(sheet, invoice(names, "Herrn"));
        const QByteArray letterhead = part(html, "<div class=\"letterhead\">", "</div>\n</div>");
        for (const QString &name : names) {
            const QByteArray line = "<div class=\"name\">" + escaped(name) + "</div>";
            QVERIFY2(letterhead.contains(line), line.constData());
        }
        QVERIFY(windowOf(html).contains("<span>" + returnLine + "</span>"));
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
    QTest::addColumn<QByteArray>("account"); // children of <Me>
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QByteArray>("caption");

    const QByteArray account = "    <BIC>BRSGDEX1XXX</BIC>\r\n"
                               "    <IBAN>DE65 9991 2345 0012 3456 78</IBAN>\r\n";
    const QList<std::pair<QString, QByteArray>> captions{
        {"Standard.xsl", "Scan to pay"}, {"Standard-Deutsch.xsl", "Zum Bezahlen scannen"}};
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

    QByteArray bytes = invoice({"Lindenholz Joinery"}, "Firma",
                               "  <Currency>" + currency +
                                   "</Currency>\r\n  <Total>4940.88</Total>\r\n"
                                   "  <PleasePayHere>Please pay.</PleasePayHere>\r\n");
    bytes.replace("  </Me>", account + "  </Me>");
    const QByteArray html = render(sheet, bytes);
    QVERIFY(html.contains("<p class=\"pay\">Please pay.</p>"));
    const QByteArray body = part(html, "<body>", "</body>");
    QCOMPARE(body.contains("<td>DE65 9991 2345 0012 3456 78</td>"), !account.isEmpty());

    const QByteArray imageStart = "<img class=\"qr\" src=\"data:image/svg+xml;base64,";
    const QByteArray imageEnd = "\" alt=\"" + caption + "\">";
    const qsizetype from = body.indexOf(imageStart);
    QCOMPARE(from >= 0, shown);
    if (shown) {
        const qsizetype data = from + imageStart.size();
        const qsizetype to = body.indexOf(imageEnd, data);
        QVERIFY(to > data);
        const QByteArray::FromBase64Result svg = QByteArray::fromBase64Encoding(
            body.mid(data, to - data), QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(svg);
        QVERIFY(svg.decoded.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\""));
    }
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

    const QByteArray purpose = numberedLines("Purpose line ", 1500, "\r\n");
    const QByteArray purposeShown = numberedLines("Purpose line ", 1500, "<br>");
    // Over 100,000 characters, escaped on the page as in the file, one outside the BMP.
    const QByteArray longLine =
        "Start" + QByteArray(" K\xC3\xA4se &amp; &lt;Brot&gt; \xF0\x9F\x98\x80").repeated(6250) +
        " end";
    for (const QString &sheet : sheets) {
        const QByteArray nameBytes = sheet.toUtf8();
        const char *name = nameBytes.constData();
        QTest::addRow("%s: purpose of 1,500 lines", name)
            << sheet << QByteArray("Subject") << purpose << QByteArray("<div class=\"subject\">")
            << purposeShown;
        QTest::addRow("%s: request to pay of 1,500 lines", name)
            << sheet << QByteArray("PleasePayHere") << numberedLines("Pay line ", 1500, "\r\n")
            << QByteArray("<p class=\"pay\">") << numberedLines("Pay line ", 1500, "<br>");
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

    const QByteArray html =
        render(sheet, invoice({"Lindenholz Joinery"}, "Firma",
                              "  <" + element + ">" + text + "</" + element + ">\r\n"));
    QVERIFY(!html.isEmpty());
    const QByteArray end = where.startsWith("<div") ? "</div>" : "</p>";
    QCOMPARE(part(html, where, end), where + shown);
}

QTEST_GUILESS_MAIN(TestStyleSheets)
#include "tst_stylesheets.moc"
