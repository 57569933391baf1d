/*
 * Checks how InvoiceFields are written to and read from the invoice XML. writeInvoice turns fields
 * into file bytes, with a flag for the template form. readInvoiceFields fills an existing
 * InvoiceFields from a parsed document, and load() wraps it with a preset invoice date. Most tests
 * compare written bytes with fixture files, load them back, restore the signature as the loader's
 * caller would, and write again to prove the round trip is byte-exact. The rest call the helpers
 * MyExtractFileName, WriteMultiLine, WriteEntry and ReadMultiline directly on XmlNode trees.
 */
#include "document/InvoiceXml.h"
#include "xml/XmlReader.h"
#include "xml/XmlWriter.h"

#include <QFile>
#include <QTest>

using namespace tv;

namespace {

QByteArray fixture(const QString &name)
{
    // Fixtures live under the directory that TALLYVANE_TEST_DATA names. qFatal stops the whole
    // test program when one cannot be opened, so no test runs on empty bytes.
    QFile file(QStringLiteral(TALLYVANE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(name));
    return file.readAll();
}

// The example invoice: issuer, customer with two name lines, a two-line subject, one line
// item, no signature, style sheet Standard.xsl.
InvoiceFields exampleFields()
{
    // These fields match the example-invoice.xml fixture byte for byte. The "<no signature>"
    // choice writes an empty Signature element and loads back as an empty text.
    InvoiceFields fields;
    fields.setLines(Field::Me_Name, {"Example Trading"});
    fields.setLines(Field::Me_Street, {"1 Main Road"});
    fields.setText(Field::Me_ZIP, "12345");
    fields.setText(Field::Me_City, "Springfield");
    fields.setText(Field::C_Salutation, "Dear customer");
    fields.setLines(Field::C_Name, {"Smith & Sons", "Purchasing"});
    fields.setLines(Field::C_Street, {"2 High Street"});
    fields.setText(Field::C_ZIP, "54321");
    fields.setText(Field::C_City, "Lakeside");
    fields.setText(Field::I_Kind, "Invoice");
    fields.setText(Field::I_InvoiceNumber, "17");
    fields.setText(Field::I_InvoiceDate, "01.02.2012");
    fields.setText(Field::I_Subject, "Consulting\r\nFebruary");
    fields.setText(Field::I_Currency, "EUR");
    fields.setText(Field::I_Zeile1_N, "Consulting");
    fields.setText(Field::I_Zeile1_W, "100.00");
    fields.setText(Field::I_TotalName, "Total");
    fields.setText(Field::I_Total, "100.00");
    fields.setText(Field::I_Signature, "<no signature>");
    fields.setText(Field::O_Style, "Standard.xsl");
    return fields;
}

// Fields as loading fills them into a reset invoice whose date is "15.03.2024".
InvoiceFields load(const QByteArray &bytes)
{
    InvoiceFields fields;
    // The preset date shows when loading leaves the date alone: an empty or missing InvoiceDate
    // keeps "15.03.2024".
    fields.setText(Field::I_InvoiceDate, "15.03.2024");
    readInvoiceFields(readXml(bytes), fields);
    return fields;
}

// The example with e-invoice data: line 1 with quantity, unit and rate; line 3 holding the
// VAT, line 2 empty but for a unit; a credit note with a due date and references.
InvoiceFields eInvoiceFields()
{
    InvoiceFields fields = exampleFields();
    fields.setText(Field::I_Zeile3_N, "VAT 19 %");
    fields.setText(Field::I_Zeile3_W, "19.00");
    fields.setText(Field::I_Total, "119.00");
    EInvoiceData data;
    data.setLine(1, {"2.5", "HUR", "19", "", "", ""});
    data.setLine(2, {"", "DAY", "", "", "", ""});
    data.setLine(3, {"", "", "", "19", "", ""});
    data.setText(EInvoiceField::Type, "381");
    data.setText(EInvoiceField::DueDate, "2012-03-01");
    data.setText(EInvoiceField::BuyerReference, "991-12345-67 & <A>");
    data.setText(EInvoiceField::PrecedingInvoice, "16");
    fields.setEInvoice(data);
    return fields;
}

InvoiceFields roundTrip(const InvoiceFields &fields)
{
    // Writes the normal, non-template form and loads it back with the preset date.
    return load(writeInvoice(fields, false));
}

// The file with body between the root's tags.
QByteArray invoiceFile(const QByteArray &body)
{
    // This header matches what writeInvoice emits: UTF-8 byte-order mark, declaration, style-sheet
    // instruction and CRLF line ends. The body must bring its own indentation and line breaks.
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\r\n<Invoice>\r\n" +
           body + "</Invoice>\r\n";
}

} // namespace

class TestInvoiceXml : public QObject
{
    Q_OBJECT

private slots:
    void exampleInvoiceBytes();
    void exampleInvoiceReads();
    void eInvoiceBytes();
    void eInvoiceReadsAndSavesAlike();
    void eInvoiceElementsOnlyWhenSet_data();
    void eInvoiceElementsOnlyWhenSet();
    void eInvoiceKeptInTemplate();
    void paidOnAfterEverything_data();
    void paidOnAfterEverything();
    void issuedOnAfterPaidOn_data();
    void issuedOnAfterPaidOn();
    void paidOnNotInTemplate();
    void handMadeLowerCaseFileReadsAlike();
    void escapingBothWays_data();
    void escapingBothWays();
    void emptyLinesFieldWritesNoElement();
    void emptyLineBetweenLines();
    void emptyLineItemsAreDropped();
    void everyEntryIsALine();
    void linesRoundTrip_data();
    void linesRoundTrip();
    void lineDetailsInOrderOnlyWhenSet();
    void lineItemWithOnePart_data();
    void lineItemWithOnePart();
    void subjectSurvivesRepeatedSaving();
    void subjectChildrenAreJoined();
    void blanksAroundValuesKept();
    void templateEmptiesDate();
    void dateInFile_data();
    void dateInFile();
    void signature_data();
    void signature();
    void styleSheetHref_data();
    void styleSheetHref();
    void missingGroupsLeaveFields();
    void groupElementsOutsideTheirGroupAreNotRead();
    void myExtractFileName_data();
    void myExtractFileName();
    void writeMultiLine();
    void writeEntry();
    void readMultiline_data();
    void readMultiline();
    void helpersIgnoreMissingArguments();
};

void TestInvoiceXml::exampleInvoiceBytes()
{
    const QByteArray expected = fixture(QStringLiteral("example-invoice.xml"));
    // The size is checked first, so a changed fixture shows up as a size mismatch before the byte
    // comparison.
    QCOMPARE(expected.size(), 1084);
    QCOMPARE(writeInvoice(exampleFields(), false), expected);
}

void TestInvoiceXml::exampleInvoiceReads()
{
    InvoiceFields expected = exampleFields();
    expected.setText(Field::I_Signature, QString()); // the empty <Signature/> names no file
    QCOMPARE(load(fixture(QStringLiteral("example-invoice.xml"))), expected);
}

void TestInvoiceXml::eInvoiceBytes()
{
    // The example plus 30 + 22 + 27 bytes in the first <Pos>, a second <Pos> of 99 bytes and
    // an <EInvoice> of 198 bytes; the empty line 2 is dropped with its unit.
    const QByteArray expected = fixture(QStringLiteral("einvoice-invoice.xml"));
    // The expected size is 1084 + 30 + 22 + 27 + 99 + 198 = 1460.
    QCOMPARE(expected.size(), 1460);
    QCOMPARE(writeInvoice(eInvoiceFields(), false), expected);
}

void TestInvoiceXml::eInvoiceReadsAndSavesAlike()
{
    const QByteArray bytes = fixture(QStringLiteral("einvoice-invoice.xml"));
    InvoiceFields expected = eInvoiceFields();
    expected.setText(Field::I_Signature, QString());
    // Line 3 closed up to line 2 and took its data along; line 2's lone unit was not stored.
    expected.setText(Field::I_Zeile2_N, "VAT 19 %");
    expected.setText(Field::I_Zeile2_W, "19.00");
    expected.setText(Field::I_Zeile3_N, QString());
    expected.setText(Field::I_Zeile3_W, QString());
    EInvoiceData data = expected.eInvoice();
    data.setLine(2, {"", "", "", "19", "", ""});
    data.setLine(3, {});
    expected.setEInvoice(data);
    InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.eInvoice().line(1), expected.eInvoice().line(1));
    QCOMPARE(loaded.eInvoice().line(2), expected.eInvoice().line(2));
    // The buyer reference keeps its ampersand and angle brackets through escaping and reading.
    QCOMPARE(loaded.eInvoice().text(EInvoiceField::BuyerReference), "991-12345-67 & <A>");
    QCOMPARE(loaded, expected);

    // Selecting "<no signature>" again, as Open does, is what lets the file be rebuilt byte for
    // byte.
    loaded.setText(Field::I_Signature, "<no signature>");
    QCOMPARE(writeInvoice(loaded, false), bytes);
}

void TestInvoiceXml::eInvoiceElementsOnlyWhenSet_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QByteArray>("block");

    // In every row the EInvoice block starts right after Signature and holds only the one element
    // that was set, wherever that element sits in the list.
    QTest::newRow("first") << int(EInvoiceField::Type)
                           << QByteArray("  <EInvoice>\r\n    <Type>384</Type>\r\n");
    QTest::newRow("middle") << int(EInvoiceField::PeriodEnd)
                            << QByteArray("  <EInvoice>\r\n    <PeriodEnd>384</PeriodEnd>\r\n");
    QTest::newRow("preceding invoice")
        << int(EInvoiceField::PrecedingInvoice)
        << QByteArray("  <EInvoice>\r\n    <PrecedingInvoice>384</PrecedingInvoice>\r\n");
    QTest::newRow("last") << int(EInvoiceField::PrecedingDate)
                          << QByteArray(
                                 "  <EInvoice>\r\n    <PrecedingDate>384</PrecedingDate>\r\n");
}

void TestInvoiceXml::eInvoiceElementsOnlyWhenSet()
{
    QFETCH(int, field);
    QFETCH(QByteArray, block);

    InvoiceFields fields = exampleFields();
    EInvoiceData data;
    data.setText(EInvoiceField(field), "384");
    fields.setEInvoice(data);
    const QByteArray bytes = writeInvoice(fields, false);
    // The closing tag must follow the single element directly, which proves no other e-invoice
    // element was written.
    QVERIFY(bytes.endsWith("  <Signature/>\r\n" + block + "  </EInvoice>\r\n</Invoice>\r\n"));
    QCOMPARE(load(bytes).eInvoice().text(EInvoiceField(field)), "384");

    // A line's data on a dropped line item, or none at all, leaves the file as it was.
    data = EInvoiceData();
    data.setLine(4, {"1", "C62", "7", "", "", ""});
    fields.setEInvoice(data);
    QCOMPARE(writeInvoice(fields, false), fixture(QStringLiteral("example-invoice.xml")));
}

void TestInvoiceXml::eInvoiceKeptInTemplate()
{
    InvoiceFields fields = exampleFields();
    EInvoiceData data;
    data.setText(EInvoiceField::VatTreatment, "E");
    data.setText(EInvoiceField::ExemptionReason, "Kleinunternehmer, § 19 UStG");
    fields.setEInvoice(data);
    // The true flag writes the template form. Unlike PaidOn and IssuedOn, the e-invoice data is
    // kept in it.
    const QByteArray bytes = writeInvoice(fields, true);
    QVERIFY(bytes.endsWith("  <EInvoice>\r\n    <VatTreatment>E</VatTreatment>\r\n"
                           "    <ExemptionReason>Kleinunternehmer, § 19 UStG</ExemptionReason>\r\n"
                           "  </EInvoice>\r\n</Invoice>\r\n"));
    // The template's e-invoice data loads back equal to what was set.
    QCOMPARE(load(bytes).eInvoice(), data);
}

void TestInvoiceXml::paidOnAfterEverything_data()
{
    QTest::addColumn<bool>("withEInvoice");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("after Signature") << false
                                     << QByteArray("  <Signature/>\r\n"
                                                   "  <PaidOn>2012-02-20</PaidOn>\r\n"
                                                   "</Invoice>\r\n");
    QTest::newRow("after EInvoice") << true
                                    << QByteArray("    <PrecedingInvoice>16</PrecedingInvoice>\r\n"
                                                  "  </EInvoice>\r\n"
                                                  "  <PaidOn>2012-02-20</PaidOn>\r\n"
                                                  "</Invoice>\r\n");
}

void TestInvoiceXml::paidOnAfterEverything()
{
    QFETCH(bool, withEInvoice);
    QFETCH(QByteArray, tail);

    InvoiceFields fields = withEInvoice ? eInvoiceFields() : exampleFields();
    // The unpaid bytes are the baseline both for the size check and for clearing the date again.
    const QByteArray unpaid = writeInvoice(fields, false);
    fields.setPaidOn("2012-02-20");
    const QByteArray bytes = writeInvoice(fields, false);
    // PaidOn comes after Signature, or after the EInvoice block when that block is written.
    QVERIFY(bytes.endsWith(tail));
    // "  <PaidOn>2012-02-20</PaidOn>\r\n" is 31 bytes and all that changes.
    QCOMPARE(bytes.size(), unpaid.size() + 31);

    InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.paidOn(), "2012-02-20");
    loaded.setText(Field::I_Signature, "<no signature>"); // the loader's part, as on Open
    QCOMPARE(writeInvoice(loaded, false), bytes);

    // Emptied again, the file is the unpaid one byte for byte.
    loaded.setPaidOn(QString());
    // An empty paid date writes no element at all, not an empty one.
    QCOMPARE(writeInvoice(loaded, false), unpaid);
}

void TestInvoiceXml::issuedOnAfterPaidOn_data()
{
    QTest::addColumn<QString>("paidOn");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("after PaidOn") << "2012-02-20"
                                  << QByteArray("  <PaidOn>2012-02-20</PaidOn>\r\n"
                                                "  <IssuedOn>2012-02-01</IssuedOn>\r\n"
                                                "</Invoice>\r\n");
    QTest::newRow("unpaid: after Signature") << ""
                                             << QByteArray("  <Signature/>\r\n"
                                                           "  <IssuedOn>2012-02-01</IssuedOn>\r\n"
                                                           "</Invoice>\r\n");
}

void TestInvoiceXml::issuedOnAfterPaidOn()
{
    QFETCH(QString, paidOn);
    QFETCH(QByteArray, tail);

    InvoiceFields fields = exampleFields();
    fields.setPaidOn(paidOn);
    const QByteArray notIssued = writeInvoice(fields, false);
    fields.setIssuedOn("2012-02-01");
    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY(bytes.endsWith(tail));
    // "  <IssuedOn>2012-02-01</IssuedOn>\r\n" is 2 + 10 + 10 + 11 + 2 = 35 bytes.
    QCOMPARE(bytes.size(), notIssued.size() + 35);
    InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.issuedOn(), "2012-02-01");
    loaded.setText(Field::I_Signature, "<no signature>");
    QCOMPARE(writeInvoice(loaded, false), bytes);
    // Neither a template nor a file without it holds it.
    QVERIFY(!writeInvoice(fields, true).contains("IssuedOn"));
    // A file without IssuedOn loads with an empty issue date.
    QCOMPARE(load(notIssued).issuedOn(), QString());
}

void TestInvoiceXml::paidOnNotInTemplate()
{
    InvoiceFields fields = exampleFields();
    fields.setPaidOn("2012-02-20");
    // Writing a template leaves out the paid date even when it is set.
    QVERIFY(!writeInvoice(fields, true).contains("PaidOn"));
    // A file without the element reads as open.
    QCOMPARE(load(fixture(QStringLiteral("example-invoice.xml"))).paidOn(), QString());
}

void TestInvoiceXml::handMadeLowerCaseFileReadsAlike()
{
    // Loading the hand-made fixture must give exactly the fields of the example file.
    QCOMPARE(load(fixture(QStringLiteral("reader/lowercase-invoice.xml"))),
             load(fixture(QStringLiteral("example-invoice.xml"))));
}

void TestInvoiceXml::escapingBothWays_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");

    // Text content escapes all five XML special characters, including the apostrophe and the
    // double quote.
    QTest::newRow("ampersand and angle brackets")
        << "Smith & Sons <North>" << QByteArray("<Name>Smith &amp; Sons &lt;North&gt;</Name>");
    QTest::newRow("apostrophe") << "O'Neill's" << QByteArray("<Name>O&apos;Neill&apos;s</Name>");
    QTest::newRow("double quote") << "\"Best\" Ltd"
                                  << QByteArray("<Name>&quot;Best&quot; Ltd</Name>");
    // Text that looks like a reference is escaped again, so "&#65;" reads back literally and not
    // as A.
    QTest::newRow("reference-like text")
        << "&#65; &amp;" << QByteArray("<Name>&amp;#65; &amp;amp;</Name>");
    QTest::newRow("non-ascii") << QStringLiteral("Müller €")
                               << QByteArray("<Name>M\xC3\xBCller \xE2\x82\xAC</Name>");
}

void TestInvoiceXml::escapingBothWays()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);

    InvoiceFields fields = exampleFields();
    fields.setLines(Field::C_Name, {value});
    const QByteArray bytes = writeInvoice(fields, false);
    // The Name element must follow Salutation directly, which also pins its place. The whole file
    // is printed when the check fails.
    QVERIFY2(
        bytes.contains("\r\n    <Salutation>Dear customer</Salutation>\r\n    " + line + "\r\n"),
        bytes.constData());
    QCOMPARE(load(bytes).lines(Field::C_Name), QStringList({value}));
}

void TestInvoiceXml::emptyLinesFieldWritesNoElement()
{
    InvoiceFields fields = exampleFields();
    // Empty lists write no Name or Street element, while empty single fields such as State still
    // write an empty element. The lists load back empty.
    fields.setLines(Field::C_Name, {});
    fields.setLines(Field::C_Street, {});
    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY(bytes.contains("  <Customer>\r\n"
                           "    <Salutation>Dear customer</Salutation>\r\n"
                           "    <ZIP>54321</ZIP>\r\n"
                           "    <City>Lakeside</City>\r\n"
                           "    <State/>\r\n"
                           "    <Country/>\r\n"
                           "    <ATU/>\r\n"
                           "  </Customer>\r\n"));
    const InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.lines(Field::C_Name), QStringList());
    QCOMPARE(loaded.lines(Field::C_Street), QStringList());
}

void TestInvoiceXml::emptyLineBetweenLines()
{
    InvoiceFields fields = exampleFields();
    // An empty line inside a list is written as an empty element and read back as an empty line,
    // so the positions are kept.
    fields.setLines(Field::Me_Name, {"Example Trading", "", "Sales"});
    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY(bytes.contains("  <Me>\r\n"
                           "    <Name>Example Trading</Name>\r\n"
                           "    <Name/>\r\n"
                           "    <Name>Sales</Name>\r\n"
                           "    <Street>1 Main Road</Street>\r\n"));
    QCOMPARE(load(bytes).lines(Field::Me_Name), QStringList({"Example Trading", "", "Sales"}));
}

void TestInvoiceXml::emptyLineItemsAreDropped()
{
    InvoiceFields fields = exampleFields();
    fields.setText(Field::I_Zeile1_N, "One");
    fields.setText(Field::I_Zeile1_W, "1.00");
    fields.setText(Field::I_Zeile3_N, "Three");
    fields.setText(Field::I_Zeile3_W, "3.00");
    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY(bytes.contains("  <Currency>EUR</Currency>\r\n"
                           "  <Pos>\r\n"
                           "    <Text>One</Text>\r\n"
                           "    <Amount>1.00</Amount>\r\n"
                           "  </Pos>\r\n"
                           "  <Pos>\r\n"
                           "    <Text>Three</Text>\r\n"
                           "    <Amount>3.00</Amount>\r\n"
                           "  </Pos>\r\n"
                           "  <TotalName>Total</TotalName>\r\n"));
    // Exactly two Pos entries are written, so the empty line left none behind.
    QCOMPARE(bytes.count("<Pos>"), 2);

    const InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.text(Field::I_Zeile1_N), QStringLiteral("One"));
    QCOMPARE(loaded.text(Field::I_Zeile1_W), QStringLiteral("1.00"));
    QCOMPARE(loaded.text(Field::I_Zeile2_N), QStringLiteral("Three"));
    QCOMPARE(loaded.text(Field::I_Zeile2_W), QStringLiteral("3.00"));
    QCOMPARE(loaded.text(Field::I_Zeile3_N), QString());
    QCOMPARE(loaded.text(Field::I_Zeile3_W), QString());
}

void TestInvoiceXml::everyEntryIsALine()
{
    QByteArray body;
    // Seven entries are written, more than the five line slots that loading gives at least, and
    // each must become its own line.
    for (int i = 1; i <= 7; ++i)
        body += "  <Pos><Text>T" + QByteArray::number(i) + "</Text><Amount>" +
                QByteArray::number(i) + "</Amount></Pos>\r\n";
    body += "  <Total>28</Total>\r\n";
    const InvoiceFields loaded = load(invoiceFile(body));
    QCOMPARE(loaded.lineCount(), 7);
    // Field-based access such as I_Zeile5_N and lineItem() address the same lines, counted from 1.
    QCOMPARE(loaded.text(Field::I_Zeile5_N), QStringLiteral("T5"));
    QCOMPARE(loaded.lineItem(6).text, QStringLiteral("T6"));
    // lineItem(7).amount is the amount of the seventh entry, "7".
    QCOMPARE(loaded.lineItem(7).amount, QStringLiteral("7"));
    QCOMPARE(loaded.text(Field::I_Total), QStringLiteral("28"));
    // Saved again, no line is lost.
    QCOMPARE(writeInvoice(loaded, false).count("<Pos>"), 7);
}

void TestInvoiceXml::linesRoundTrip_data()
{
    QTest::addColumn<int>("count");
    // The counts run from none up to 1000, around the five lines that loading gives at least.
    for (int count : {0, 5, 6, 7, 40, 1000})
        QTest::addRow("%d lines", count) << count;
}

// Each line different, some with details, so that a line read into the wrong place or a
// detail left behind shows.
void TestInvoiceXml::linesRoundTrip()
{
    QFETCH(int, count);

    InvoiceFields fields = exampleFields();
    fields.setText(Field::I_Signature, "signature.png"); // reads back as it was written
    std::vector<LineItem> lines;
    for (int i = 1; i <= count; ++i) {
        LineItem line{QStringLiteral("Item %1").arg(i), QStringLiteral("%1.00").arg(i), {}};
        if (i % 3 == 0)
            line.details = {QString::number(i), "HUR", "19", "", "1.00", ""};
        if (i % 7 == 0)
            line.details.description = QStringLiteral("Line %1\r\nin detail").arg(i);
        lines.push_back(line);
    }
    fields.setLineItems(lines);

    const QByteArray bytes = writeInvoice(fields, false);
    // Every line has text, so each one writes a Pos entry.
    QCOMPARE(bytes.count("<Pos>"), count);
    const InvoiceFields loaded = load(bytes);
    // Loading gives at least five lines: 0 written lines load as 5 empty ones, while 40 load as
    // 40.
    QCOMPARE(loaded.lineCount(), std::max(count, 5));
    // Writing the loaded fields gives the same bytes, so the extra empty slots write nothing.
    QCOMPARE(writeInvoice(loaded, false), bytes);
    for (int i = 1; i <= count; ++i)
        QCOMPARE(loaded.lineItem(i), lines[std::size_t(i) - 1]);
}

void TestInvoiceXml::lineDetailsInOrderOnlyWhenSet()
{
    InvoiceFields fields = exampleFields();
    LineItem line = fields.lineItem(1);
    // After Text and Amount, the details are written in the order Quantity, Unit, UnitPrice,
    // Description. The two empty values write no element.
    line.details = {"2.5", "HUR", "", "", "40.00", "First day\r\nSecond day"};
    fields.setLineItem(1, line);
    LineItem onlyDescription;
    onlyDescription.details.description = "Travel included";
    fields.setLineItem(7, onlyDescription);

    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY2(bytes.contains("  <Pos>\r\n"
                            "    <Text>Consulting</Text>\r\n"
                            "    <Amount>100.00</Amount>\r\n"
                            "    <Quantity>2.5</Quantity>\r\n"
                            "    <Unit>HUR</Unit>\r\n"
                            "    <UnitPrice>40.00</UnitPrice>\r\n"
                            "    <Description>First day\r\nSecond day</Description>\r\n"
                            "  </Pos>\r\n"
                            "  <Pos>\r\n"
                            "    <Text/>\r\n"
                            "    <Amount/>\r\n"
                            "    <Description>Travel included</Description>\r\n"
                            "  </Pos>\r\n"
                            "  <TotalName>"),
             bytes.constData());
    const InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.lineItem(1), line);
    QCOMPARE(loaded.lineItem(2), onlyDescription);
}

void TestInvoiceXml::lineItemWithOnePart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("text only")
        << "Fee" << QString()
        << QByteArray("  <Pos>\r\n    <Text>Fee</Text>\r\n    <Amount/>\r\n  </Pos>\r\n");
    QTest::newRow("amount only")
        << QString() << "5"
        << QByteArray("  <Pos>\r\n    <Text/>\r\n    <Amount>5</Amount>\r\n  </Pos>\r\n");
}

void TestInvoiceXml::lineItemWithOnePart()
{
    QFETCH(QString, text);
    QFETCH(QString, amount);
    QFETCH(QByteArray, entry);

    InvoiceFields fields;
    fields.setText(Field::I_Zeile4_N, text);
    fields.setText(Field::I_Zeile4_W, amount);
    const QByteArray bytes = writeInvoice(fields, false);
    QVERIFY(bytes.contains("  <Currency/>\r\n" + entry + "  <TotalName/>\r\n"));
    const InvoiceFields loaded = load(bytes);
    QCOMPARE(loaded.text(Field::I_Zeile1_N), text);
    QCOMPARE(loaded.text(Field::I_Zeile1_W), amount);
    QCOMPARE(loaded.text(Field::I_Zeile4_N), QString());
}

void TestInvoiceXml::subjectSurvivesRepeatedSaving()
{
    // The CRLF inside the subject is written into the element as it is.
    const QByteArray first = writeInvoice(exampleFields(), false);
    QVERIFY(first.contains("\r\n  <Subject>Consulting\r\nFebruary</Subject>\r\n"));
    QByteArray bytes = first;
    // Each of three load-and-save cycles must give the first bytes again, so no cycle adds or
    // loses line breaks.
    for (int i = 0; i < 3; ++i) {
        InvoiceFields loaded = load(bytes);
        QCOMPARE(loaded.text(Field::I_Subject), QStringLiteral("Consulting\r\nFebruary"));
        // The loader selects "<no signature>" for the empty name, as the list would.
        QCOMPARE(loaded.text(Field::I_Signature), QString());
        loaded.setText(Field::I_Signature, "<no signature>");
        bytes = writeInvoice(loaded, false);
        QCOMPARE(bytes, first);
    }
}

void TestInvoiceXml::subjectChildrenAreJoined()
{
    // The values of all Subject elements are joined with CRLF, with names matched regardless of
    // case and other elements between them. A\r\nB, C and the empty last one give
    // "A\r\nB\r\nC\r\n".
    const InvoiceFields loaded = load(
        invoiceFile("  <Subject>A\r\nB</Subject>\r\n  <Kind>K</Kind>\r\n  <subject>C</subject>\r\n"
                    "  <Subject/>\r\n"));
    QCOMPARE(loaded.text(Field::I_Subject), QStringLiteral("A\r\nB\r\nC\r\n"));
    // A file without any Subject element gives an empty subject.
    QCOMPARE(load(invoiceFile("")).text(Field::I_Subject), QString());
}

void TestInvoiceXml::blanksAroundValuesKept()
{
    // Leading and trailing blanks and tabs are kept in single fields, in list lines and in
    // multi-line text.
    InvoiceFields fields = exampleFields();
    fields.setText(Field::C_City, "  Lakeside\t ");
    fields.setLines(Field::Me_Street, {" 1 Main Road "});
    fields.setText(Field::I_Subject, " Consulting \r\n February ");
    const InvoiceFields loaded = roundTrip(fields);
    QCOMPARE(loaded.text(Field::C_City), QStringLiteral("  Lakeside\t "));
    QCOMPARE(loaded.lines(Field::Me_Street), QStringList({" 1 Main Road "}));
    QCOMPARE(loaded.text(Field::I_Subject), QStringLiteral(" Consulting \r\n February "));
}

void TestInvoiceXml::templateEmptiesDate()
{
    // The template form keeps the invoice number but writes the date as an empty element.
    const QByteArray bytes = writeInvoice(exampleFields(), true);
    QVERIFY(bytes.contains(
        "\r\n  <InvoiceNumber>17</InvoiceNumber>\r\n  <InvoiceDate/>\r\n  <Subject>"));
    // "<InvoiceDate>01.02.2012</InvoiceDate>" (37 bytes) becomes "<InvoiceDate/>" (14 bytes).
    QCOMPARE(bytes.size(), 1061);
    // The empty date in the template loads as the preset date.
    QCOMPARE(load(bytes).text(Field::I_InvoiceDate), QStringLiteral("15.03.2024"));
}

void TestInvoiceXml::dateInFile_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("date");

    // Only a missing date or an element with no text keeps the preset date; a single blank counts
    // as a value.
    QTest::newRow("given") << QByteArray("<InvoiceDate>01.02.2012</InvoiceDate>") << "01.02.2012";
    QTest::newRow("empty element") << QByteArray("<InvoiceDate/>") << "15.03.2024";
    QTest::newRow("empty pair") << QByteArray("<InvoiceDate></InvoiceDate>") << "15.03.2024";
    QTest::newRow("missing") << QByteArray() << "15.03.2024";
    QTest::newRow("blank is a value") << QByteArray("<InvoiceDate> </InvoiceDate>") << " ";
}

void TestInvoiceXml::dateInFile()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, date);
    QCOMPARE(load(invoiceFile(body)).text(Field::I_InvoiceDate), date);
}

void TestInvoiceXml::signature_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("loaded");

    // "<no signature>" writes an empty element. Any other choice is written under
    // "../Signatures/", escaped, and read back as the file name alone.
    QTest::newRow("no signature") << "<no signature>" << QByteArray("<Signature/>") << QString();
    QTest::newRow("file") << "Anna.png"
                          << QByteArray("<Signature>../Signatures/Anna.png</Signature>")
                          << "Anna.png";
    QTest::newRow("needs escaping")
        << "A&B <1>.png" << QByteArray("<Signature>../Signatures/A&amp;B &lt;1&gt;.png</Signature>")
        << "A&B <1>.png";
    // The match is exact: a different spelling is taken as a file name.
    QTest::newRow("only exactly <no signature>")
        << "<No Signature>"
        << QByteArray("<Signature>../Signatures/&lt;No Signature&gt;</Signature>")
        << "<No Signature>";
}

void TestInvoiceXml::signature()
{
    QFETCH(QString, chosen);
    QFETCH(QByteArray, element);
    QFETCH(QString, loaded);

    InvoiceFields fields = exampleFields();
    fields.setText(Field::I_Signature, chosen);
    const QByteArray bytes = writeInvoice(fields, false);
    // In every row the signature is the last element, right after Greetings.
    QVERIFY(bytes.endsWith("\r\n  <Greetings/>\r\n  " + element + "\r\n</Invoice>\r\n"));
    QCOMPARE(load(bytes).text(Field::I_Signature), loaded);
}

void TestInvoiceXml::styleSheetHref_data()
{
    QTest::addColumn<QByteArray>("instruction");
    QTest::addColumn<QString>("style");

    // The style takes the file-name part of the href, after resolving references and with either
    // separator.
    QTest::newRow("canonical")
        << QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Blue.xsl\"?>")
        << "Blue.xsl";
    QTest::newRow("escaped")
        << QByteArray("<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/A&amp;B.xsl\"?>")
        << "A&B.xsl";
    QTest::newRow("backslashes") << QByteArray("<?xml-stylesheet href=\"..\\Styles\\Blue.xsl\"?>")
                                 << "Blue.xsl";
    QTest::newRow("bare name") << QByteArray("<?xml-stylesheet href=\"Blue.xsl\"?>") << "Blue.xsl";
    // An instruction without href empties the style, while no instruction at all leaves the
    // earlier value.
    QTest::newRow("no href") << QByteArray("<?xml-stylesheet type=\"text/xsl\"?>") << QString();
    QTest::newRow("no instruction") << QByteArray() << "kept";
}

void TestInvoiceXml::styleSheetHref()
{
    QFETCH(QByteArray, instruction);
    QFETCH(QString, style);

    InvoiceFields fields;
    fields.setText(Field::O_Style, "kept");
    // This calls readInvoiceFields directly so the style can start as "kept".
    readInvoiceFields(readXml(instruction + "\r\n<Invoice/>"), fields);
    QCOMPARE(fields.text(Field::O_Style), style);
}

void TestInvoiceXml::missingGroupsLeaveFields()
{
    InvoiceFields fields;
    fields.setLines(Field::Me_Name, {"given"});
    fields.setText(Field::Me_ZIP, "given");
    fields.setText(Field::C_City, "given");
    // Only Kind is present, so the Me and Customer groups are missing and their fields keep the
    // values given.
    readInvoiceFields(readXml(invoiceFile("  <Kind>K</Kind>\r\n")), fields);
    QCOMPARE(fields.lines(Field::Me_Name), QStringList({"given"}));
    QCOMPARE(fields.text(Field::Me_ZIP), QStringLiteral("given"));
    QCOMPARE(fields.text(Field::C_City), QStringLiteral("given"));
    QCOMPARE(fields.text(Field::I_Kind), QStringLiteral("K"));

    // A group that is there takes every field from the file, missing elements as empty.
    readInvoiceFields(readXml(invoiceFile("  <Me><Name>N</Name></Me>\r\n")), fields);
    // The name lines are appended after the lines already there, so "given" stays in front of "N".
    // ZIP, absent from the group, becomes empty.
    QCOMPARE(fields.lines(Field::Me_Name), QStringList({"given", "N"}));
    QCOMPARE(fields.text(Field::Me_ZIP), QString());
}

void TestInvoiceXml::groupElementsOutsideTheirGroupAreNotRead()
{
    // Name, Street and ZIP at the root belong to no group, and Kind and Text inside Me are not
    // invoice fields, so none of them is read. The empty Customer element still empties the
    // customer fields.
    const InvoiceFields loaded =
        load(invoiceFile("  <Name>Root</Name>\r\n  <Street>Root</Street>\r\n  <ZIP>1</ZIP>\r\n"
                         "  <Me><Kind>inner</Kind><Text>inner</Text></Me>\r\n"
                         "  <Customer/>\r\n"));
    QCOMPARE(loaded.lines(Field::Me_Name), QStringList());
    QCOMPARE(loaded.lines(Field::C_Name), QStringList());
    QCOMPARE(loaded.lines(Field::C_Street), QStringList());
    QCOMPARE(loaded.text(Field::C_ZIP), QString());
    QCOMPARE(loaded.text(Field::Me_ZIP), QString());
    QCOMPARE(loaded.text(Field::I_Kind), QString());
    QCOMPARE(loaded.text(Field::I_Zeile1_N), QString());
}

void TestInvoiceXml::myExtractFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("name");

    // The name is whatever follows the last slash or backslash, whichever of the two comes later.
    QTest::newRow("slashes") << "../Styles/Blue.xsl"
                             << "Blue.xsl";
    QTest::newRow("backslashes") << "..\\Styles\\Blue.xsl"
                                 << "Blue.xsl";
    QTest::newRow("backslash after slash") << "a/b\\c.png"
                                           << "c.png";
    QTest::newRow("slash after backslash") << "a\\b/c.png"
                                           << "c.png";
    QTest::newRow("bare") << "Blue.xsl"
                          << "Blue.xsl";
    QTest::newRow("empty") << QString() << QString();
    // A trailing separator gives an empty name, and blanks inside the name are kept.
    QTest::newRow("ends with slash") << "../Styles/" << QString();
    QTest::newRow("ends with backslash") << "..\\Styles\\" << QString();
    QTest::newRow("blanks kept") << "../Styles/ Blue .xsl"
                                 << " Blue .xsl";
}

void TestInvoiceXml::myExtractFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, name);
    QCOMPARE(MyExtractFileName(fileName), name);
}

void TestInvoiceXml::writeMultiLine()
{
    XmlNode parent(QStringLiteral("Me"));
    const QStringList lines = {"a", "", "c"};
    // One Name element is added per list entry, the empty one included.
    WriteMultiLine(&parent, QStringLiteral("Name"), &lines);
    const QStringList none;
    // An empty list adds nothing, so only the three Name children exist.
    WriteMultiLine(&parent, QStringLiteral("Street"), &none);
    QCOMPARE(parent.children().size(), std::size_t(3));
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(parent.children()[i]->name(), QStringLiteral("Name"));
        QCOMPARE(parent.children()[i]->value(), lines[qsizetype(i)]);
    }
}

void TestInvoiceXml::writeEntry()
{
    XmlNode parent(QStringLiteral("Invoice"));
    // With both parts empty, no Pos is added.
    WriteEntry(&parent, QString(), QString());
    QVERIFY(parent.children().empty());
    // With one part set, Pos still gets both Text and Amount, the missing one empty.
    WriteEntry(&parent, QStringLiteral("t"), QString());
    QCOMPARE(parent.children().size(), std::size_t(1));
    const XmlNode &pos = *parent.children()[0];
    QCOMPARE(pos.name(), QStringLiteral("Pos"));
    QCOMPARE(pos.children().size(), std::size_t(2));
    QCOMPARE(pos.children()[0]->name(), QStringLiteral("Text"));
    QCOMPARE(pos.children()[0]->value(), QStringLiteral("t"));
    QCOMPARE(pos.children()[1]->name(), QStringLiteral("Amount"));
    QCOMPARE(pos.children()[1]->value(), QString());
}

void TestInvoiceXml::readMultiline_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("lines");

    // The lines read are appended after the "given" entry already in the list.
    QTest::newRow("one per element") << QStringList({"a", "b"}) << QStringList({"given", "a", "b"});
    QTest::newRow("empty element is an empty line")
        << QStringList({"a", "", "b"}) << QStringList({"given", "a", "", "b"});
    // Each of CRLF, LF and CR splits a value into separate lines.
    QTest::newRow("line breaks split")
        << QStringList({"a\r\nb\nc\rd", "e"}) << QStringList({"given", "a", "b", "c", "d", "e"});
    // A lone "\n" gives two empty lines, one before the break and one after it.
    QTest::newRow("empty lines between breaks")
        << QStringList({"a\r\n\r\nb", "\n"}) << QStringList({"given", "a", "", "b", "", ""});
    QTest::newRow("none") << QStringList() << QStringList({"given"});
}

void TestInvoiceXml::readMultiline()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, lines);

    XmlNode parent(QStringLiteral("Customer"));
    for (const QString &value : values) {
        // "name" elements are found when reading "Name", so names match regardless of case. The
        // Street elements in between are skipped.
        parent.nodeNew(QStringLiteral("name"))->setValue(value);
        parent.nodeNew(QStringLiteral("Street"))->setValue(QStringLiteral("other"));
    }
    QStringList read = {"given"};
    ReadMultiline(&parent, QStringLiteral("Name"), &read);
    QCOMPARE(read, lines);
}

void TestInvoiceXml::helpersIgnoreMissingArguments()
{
    XmlNode parent(QStringLiteral("Me"));
    const QStringList lines = {"a"};
    // An empty element name or a null list writes nothing.
    WriteMultiLine(&parent, QString(), &lines);
    WriteMultiLine(&parent, QStringLiteral("Name"), nullptr);
    QVERIFY(parent.children().empty());

    parent.nodeNew(QStringLiteral("Name"))->setValue(QStringLiteral("x"));
    QStringList read = {"given"};
    // A null parent or an empty name reads nothing and leaves the list as it was.
    ReadMultiline(nullptr, QStringLiteral("Name"), &read);
    ReadMultiline(&parent, QString(), &read);
    QCOMPARE(read, QStringList({"given"}));
}

QTEST_GUILESS_MAIN(TestInvoiceXml)
#include "tst_invoicexml.moc"
