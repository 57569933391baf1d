#include "CiiXPath.h"
#include "SampleInvoice.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/EInvoiceCheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tv;
using namespace tv::cii;

Q_DECLARE_METATYPE(tv::InvoiceFields)

class TestCiiExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invoices_data();
    void invoices();
    void refusedInvoiceWritesNothing();
    void unwritableCharacterWritesNothing_data();
    void unwritableCharacterWritesNothing();

private:
    QTemporaryDir m_folder;
};

void TestCiiExport::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(TALLYVANE_EINVOICE_VALIDATE)),
             "the e-invoice validation kit is missing");
    QVERIFY(m_folder.isValid());
}

void TestCiiExport::invoices_data()
{
    QTest::addColumn<InvoiceFields>("fields");
    QTest::addColumn<bool>("xrechnung");
    QTest::addColumn<QString>("locale");
    // XPath = expected value, worked out by hand.
    QTest::addColumn<QStringList>("expected");

    const QStringList sampleFigures{
        basisTotal + "=4152.00",
        taxTotal + "=788.88",
        grand + "=4940.88",
        due + "=4940.88",
        vatAt("19") + "=788.88",
        issueDate + "=20261214",
        iban + "=DE02120300000000202051",
        "//ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID=BYLADEM1001",
        "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=DE123456789",
        "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CountryID=DE",
        "//ram:SpecifiedTradePaymentTerms/ram:Description=Please pay within 30 days.",
        "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID=urn:cen.eu:en16931:2017",
        "count(//ram:IncludedSupplyChainTradeLineItem)=2"};
    QTest::newRow("one VAT rate") << sampleInvoice() << false << "en_US" << sampleFigures;

    InvoiceFields two = withoutLines();
    setLine(two, 1, "Books", "100.00", {"", "", "7", ""});
    setLine(two, 2, "Service", "200.00", {"", "", "19", ""});
    setLine(two, 3, "VAT 7 %", "7.00", {"", "", "", "7"});
    setLine(two, 4, "VAT 19 %", "38.00", {"", "", "", "19"});
    two.setText(Field::I_Total, "345.00");
    QTest::newRow("7 % and 19 %") << two << false << "en_US"
                                  << QStringList{basisTotal + "=300.00", vatAt("7") + "=7.00",
                                                 vatAt("19") + "=38.00", taxTotal + "=45.00",
                                                 grand + "=345.00",      due + "=345.00"};

    InvoiceFields small = withoutLines();
    setLine(small, 1, "Garden work", "500.00", {});
    setLine(small, 2, "Material", "250.00", {});
    small.setText(Field::I_Total, "750.00");
    small.setText(Field::Me_ATU, QString());
    setPage(small, EInvoiceField::VatTreatment, "E");
    setPage(small, EInvoiceField::ExemptionReason,
            "Kein Ausweis von Umsatzsteuer, da Kleinunternehmer gemäß § 19 UStG");
    setPage(small, EInvoiceField::SellerTaxNumber, "12/345/67890");
    setPage(small, EInvoiceField::DueDate, "2027-01-13");
    QTest::newRow("small business (E)")
        << small << false << "en_US"
        << QStringList{taxTotal + "=0.00",
                       grand + "=750.00",
                       due + "=750.00",
                       "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                       "ram:CategoryCode=E",
                       "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=12/345/67890",
                       "//ram:DueDateDateTime/udt:DateTimeString=20270113"};

    InvoiceFields reverse = withoutLines();
    setLine(reverse, 1, "Installation", "1000.00", {});
    reverse.setText(Field::I_Total, "1000.00");
    reverse.setText(Field::C_Country, "Österreich");
    reverse.setText(Field::C_City, "Wien");
    reverse.setText(Field::C_ZIP, "1010");
    reverse.setText(Field::C_ATU, "ATU12345678");
    setPage(reverse, EInvoiceField::VatTreatment, "AE");
    QTest::newRow("reverse charge to Austria (AE)")
        << reverse << false << "en_US"
        << QStringList{taxTotal + "=0.00",
                       grand + "=1000.00",
                       due + "=1000.00",
                       "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CountryID=AT",
                       "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=ATU12345678",
                       "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                       "ram:CategoryCode=AE"};

    InvoiceFields credit = withoutLines();
    setLine(credit, 1, "Returned goods", "100.00", {"", "", "19", ""});
    setLine(credit, 2, "VAT 19 %", "19.00", {"", "", "", "19"});
    credit.setText(Field::I_Total, "119.00");
    setPage(credit, EInvoiceField::Type, "381");
    setPage(credit, EInvoiceField::PrecedingInvoice, "2026-017");
    QTest::newRow("credit note")
        << credit << false << "en_US"
        << QStringList{"//rsm:ExchangedDocument/ram:TypeCode=381",
                       "//ram:InvoiceReferencedDocument/ram:IssuerAssignedID=2026-017",
                       taxTotal + "=19.00", grand + "=119.00", due + "=119.00"};

    InvoiceFields units = withoutLines();
    setLine(units, 1, "Consulting", "1330.00", {"14", "HUR", "19", ""});
    setLine(units, 2, "Workshop", "1500.00", {"2.5", "DAY", "19", ""});
    setLine(units, 3, "VAT 19 %", "537.70", {"", "", "", "19"});
    units.setText(Field::I_Total, "3367.70");
    setPage(units, EInvoiceField::DeliveryDate, "2026-12-01");
    QTest::newRow("quantities and units")
        << units << false << "en_US"
        << QStringList{"//ram:IncludedSupplyChainTradeLineItem[1]//ram:BilledQuantity=14",
                       "//ram:IncludedSupplyChainTradeLineItem[1]//ram:BilledQuantity/"
                       "@unitCode=HUR",
                       "//ram:IncludedSupplyChainTradeLineItem[2]//ram:BilledQuantity=2.5",
                       "//ram:IncludedSupplyChainTradeLineItem[2]//ram:BilledQuantity/"
                       "@unitCode=DAY",
                       "//ram:IncludedSupplyChainTradeLineItem[2]//ram:LineTotalAmount=1500.00",
                       "//ram:ActualDeliverySupplyChainEvent//udt:DateTimeString=20261201",
                       vatAt("19") + "=537.70",
                       grand + "=3367.70"};

    // 21.50 at 19 % is 4.085: half a cent, rounded up.
    InvoiceFields half = withoutLines();
    setLine(half, 1, "Postage", "21.50", {"", "", "19", ""});
    setLine(half, 2, "VAT 19 %", "4.09", {"", "", "", "19"});
    half.setText(Field::I_Total, "25.59");
    QTest::newRow("VAT rounds at half a cent")
        << half << false << "en_US"
        << QStringList{vatAt("19") + "=4.09", taxTotal + "=4.09", grand + "=25.59"};

    // 1,234.50 at 19 % is 234.555.
    InvoiceFields german = withoutLines();
    setLine(german, 1, "Beratung", "1234,50", {"", "", "19", ""});
    setLine(german, 2, "MwSt. 19 %", "234,56", {"", "", "", "19"});
    german.setText(Field::I_Total, "1469,06");
    german.setText(Field::I_InvoiceDate, "3.2.2027");
    QTest::newRow("comma amounts in a German locale")
        << german << false << "de_DE"
        << QStringList{basisTotal + "=1234.50", vatAt("19") + "=234.56", grand + "=1469.06",
                       due + "=1469.06", issueDate + "=20270203"};

    InvoiceFields xr = withoutLines();
    setLine(xr, 1, "Maintenance", "800,00", {"", "", "19", ""});
    setLine(xr, 2, "VAT 19 %", "152,00", {"", "", "", "19"});
    xr.setText(Field::I_Total, "952,00");
    setPage(xr, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(xr, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    setPage(xr, EInvoiceField::PeriodStart, "2026-11-01");
    setPage(xr, EInvoiceField::PeriodEnd, "2026-11-30");
    QTest::newRow("XRechnung with a Leitweg-ID")
        << xr << true << "de_DE"
        << QStringList{"//ram:BuyerReference=04011000-12345-67",
                       "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID="
                       "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0",
                       "//ram:SellerTradeParty/ram:DefinedTradeContact/ram:PersonName="
                       "Erika Mustermann",
                       "//ram:BuyerTradeParty/ram:URIUniversalCommunication/ram:URIID="
                       "rechnung@stadt.example",
                       "//ram:BillingSpecifiedPeriod/ram:EndDateTime/udt:DateTimeString=20261130",
                       grand + "=952.00",
                       iban + "=DE02120300000000202051"};
}

void TestCiiExport::invoices()
{
    QFETCH(InvoiceFields, fields);
    QFETCH(bool, xrechnung);
    QFETCH(QString, locale);
    QFETCH(QStringList, expected);

    QStringList problems;
    const auto xml =
        eInvoiceXml(fields, xrechnung ? EInvoiceProfile::XRechnung : EInvoiceProfile::En16931,
                    &problems, QLocale(locale));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(xml.has_value());

    const QString path = m_folder.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + ".xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(*xml), xml->size());
    file.close();

    for (const QString &pair : expected) {
        const qsizetype equals = pair.indexOf(u'=', pair.indexOf(u']') + 1);
        QCOMPARE(ciiXPath(path, pair.left(equals)), pair.mid(equals + 1));
    }

    QProcess validate;
    QStringList arguments;
    if (xrechnung)
        arguments << QStringLiteral("--xrechnung");
    validate.start(QStringLiteral(TALLYVANE_EINVOICE_VALIDATE), arguments << path);
    QVERIFY(validate.waitForFinished(120000));
    const QString output =
        QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
    QVERIFY2(validate.exitCode() == 0 && output.trimmed().endsWith(u"valid"), qPrintable(output));
}

void TestCiiExport::refusedInvoiceWritesNothing()
{
    InvoiceFields fields = sampleInvoice();
    fields.setText(Field::I_Total, "4940.89");
    QStringList problems;
    QVERIFY(!eInvoiceXml(fields, EInvoiceProfile::En16931, &problems, QLocale(QLocale::English))
                 .has_value());
    QCOMPARE(problems, QStringList{QStringLiteral(
                           "The total 4,940.89 is not the sum of the lines, 4,940.88.")});
}

void TestCiiExport::unwritableCharacterWritesNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("control character in the customer's city")
        << int(Field::C_City) << QStringLiteral("M\x07nchen");
    QTest::newRow("lone high surrogate in an item's text")
        << int(Field::I_Zeile1_N) << QStringLiteral("Consulting ") + QChar(0xD800);
    QTest::newRow("lone low surrogate in the issuer's city")
        << int(Field::Me_City) << QChar(0xDC00) + QStringLiteral("Berlin");
    // Qt's writer drops this one without a word.
    QTest::newRow("U+FFFE in the payment text")
        << int(Field::I_PleasePayHere) << QStringLiteral("Please pay ") + QChar(0xFFFE);
    QTest::newRow("U+FFFF in the invoice number")
        << int(Field::I_InvoiceNumber) << QStringLiteral("2026-042") + QChar(0xFFFF);
}

// The check has nothing against these characters, but the XML would be malformed or changed:
// the writer's error state stops it.
void TestCiiExport::unwritableCharacterWritesNothing()
{
    QFETCH(int, field);
    QFETCH(QString, value);

    InvoiceFields fields = sampleInvoice();
    fields.setText(Field(field), value);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const EInvoiceReview review = reviewEInvoice(fields, EInvoiceProfile::En16931, english);
    QVERIFY2(review.invoice.has_value(), qPrintable(review.problems.join(u'\n')));
    QCOMPARE(writeCii(*review.invoice, EInvoiceProfile::En16931), QByteArray());
    QStringList problems;
    QVERIFY(!eInvoiceXml(fields, EInvoiceProfile::En16931, &problems, english).has_value());
    QCOMPARE(problems, QStringList{"A field holds a character that an e-invoice cannot hold, such "
                                   "as a control character."});
}

QTEST_GUILESS_MAIN(TestCiiExport)
#include "tst_ciiexport.moc"
