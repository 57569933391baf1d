/*
 * Turns invoices into CII XML and checks the result in three ways. invoices() writes each case
 * through eInvoiceXml and compares XPath values worked out by hand. checkAll writes every case,
 * plus copies of some with edited bytes, into the temporary folder's rules directory and hands
 * them all to EInvoiceRules in one check. The three rule tests read the verdicts it caches, keyed
 * by file path, and one of them also runs the kit's validate on single files. The last tests show
 * inputs that eInvoiceXml refuses to write.
 */
#include "CiiXPath.h"
#include "SampleInvoice.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/EInvoiceCheck.h"
#include "support/einvoice/EInvoiceRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace tv;
using namespace tv::cii;

// Lets InvoiceFields travel in a QTest data column, as invoices_data needs.
Q_DECLARE_METATYPE(tv::InvoiceFields)

namespace {

// One invoice the writer must turn into CII that holds by the official rules.
struct TaxCase
{
    // Serves as the data tag, as the file name through pathOf, and as the key a BrokenCase names
    // in from.
    QString name;
    InvoiceFields fields;
    // Chooses the XRechnung profile over EN 16931 in xmlOf, and the XRechnung rules in the check.
    bool xrechnung = false;
    // Name of the QLocale in which typed amounts and dates are read; de_DE cases type decimal
    // commas that come out as points.
    QString locale;
    // XPath = expected value, worked out by hand.
    QStringList expected;
};

// Builds the table afresh on each call, so data functions and checkAll see the same cases. Names
// must stay unique, because checkAll keys them in a hash and their files are named after them.
QList<TaxCase> taxCases()
{
    QList<TaxCase> cases;
    cases.append(
        {"one VAT rate",
         sampleInvoice(),
         false,
         "en_US",
         {basisTotal + "=4152.00", taxTotal + "=788.88", grand + "=4940.88", due + "=4940.88",
          vatAt("19") + "=788.88", issueDate + "=20261214", iban + "=DE02120300000000202051",
          "//ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID=BYLADEM1001",
          "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=DE123456789",
          "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CountryID=DE",
          "//ram:SpecifiedTradePaymentTerms/ram:Description=Please pay within 30 days.",
          "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID=urn:cen.eu:en16931:2017",
          "count(//ram:IncludedSupplyChainTradeLineItem)=2"}});

    // 100.00 at 7 % is 7.00 and 200.00 at 19 % is 38.00, so the basis is 300.00, the VAT 45.00 and
    // the total 345.00, with one breakdown entry per rate.
    InvoiceFields two = withoutLines();
    setLine(two, 1, "Books", "100.00", {"", "", "7", "", "", ""});
    setLine(two, 2, "Service", "200.00", {"", "", "19", "", "", ""});
    setLine(two, 3, "VAT 7 %", "7.00", {"", "", "", "7", "", ""});
    setLine(two, 4, "VAT 19 %", "38.00", {"", "", "", "19", "", ""});
    two.setText(Field::I_Total, "345.00");
    setPage(two, EInvoiceField::DueDate, "2027-01-13");
    cases.append({"7 % and 19 %",
                  two,
                  false,
                  "en_US",
                  {basisTotal + "=300.00", vatAt("7") + "=7.00", vatAt("19") + "=38.00",
                   taxTotal + "=45.00", grand + "=345.00", due + "=345.00",
                   "//ram:DueDateDateTime/udt:DateTimeString=20270113"}});

    // No VAT lines and no issuer VAT ID. With treatment E the tax total is 0.00 and the total is
    // the sum of the items, 750.00. The page's seller tax number stands as the seller's
    // registration ID.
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
    cases.append(
        {"small business (E)",
         small,
         false,
         "en_US",
         {taxTotal + "=0.00", grand + "=750.00", due + "=750.00",
          "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
          "ram:CategoryCode=E",
          "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=12/345/67890",
          "//ram:DueDateDateTime/udt:DateTimeString=20270113", iban + "=DE02120300000000202051"}});

    // Reverse charge with the customer's country typed as a German name and expected as AT. The
    // customer's VAT ID goes out as the buyer's registration, and the tax is 0.00 on 1,000.00.
    InvoiceFields reverse = withoutLines();
    setLine(reverse, 1, "Installation", "1000.00", {});
    reverse.setText(Field::I_Total, "1000.00");
    reverse.setText(Field::C_Country, "Österreich");
    reverse.setText(Field::C_City, "Wien");
    reverse.setText(Field::C_ZIP, "1010");
    reverse.setText(Field::C_ATU, "ATU12345678");
    setPage(reverse, EInvoiceField::VatTreatment, "AE");
    cases.append({"reverse charge to Austria (AE)",
                  reverse,
                  false,
                  "en_US",
                  {taxTotal + "=0.00", grand + "=1000.00", due + "=1000.00",
                   "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CountryID=AT",
                   "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID=ATU12345678",
                   "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                   "ram:CategoryCode=AE",
                   // The page's note as the reason, not the code a second time.
                   "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                   "ram:ExemptionReason=Reverse charge: the recipient is liable for the VAT",
                   "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                   "ram:ExemptionReasonCode=VATEX-EU-AE"}});
    // The same invoice with a German stylesheet in O_Style; the expected exemption reason is then
    // the German text.
    InvoiceFields reverseGerman = reverse;
    reverseGerman.setText(Field::O_Style, "Standard-Deutsch.xsl");
    cases.append({"reverse charge on a German page",
                  reverseGerman,
                  false,
                  "en_US",
                  {"//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/"
                   "ram:ExemptionReason=Steuerschuldnerschaft des Leistungsempf\u00E4ngers"}});

    // Type 381 with a preceding invoice: 100.00 at 19 % gives 19.00 and a total of 119.00, and the
    // reference date carries format 102.
    InvoiceFields credit = withoutLines();
    setLine(credit, 1, "Returned goods", "100.00", {"", "", "19", "", "", ""});
    setLine(credit, 2, "VAT 19 %", "19.00", {"", "", "", "19", "", ""});
    credit.setText(Field::I_Total, "119.00");
    setPage(credit, EInvoiceField::Type, "381");
    setPage(credit, EInvoiceField::PrecedingInvoice, "2026-017");
    setPage(credit, EInvoiceField::PrecedingDate, "2026-11-02");
    cases.append(
        {"credit note referring to its invoice",
         credit,
         false,
         "en_US",
         {"//rsm:ExchangedDocument/ram:TypeCode=381",
          "//ram:InvoiceReferencedDocument/ram:IssuerAssignedID=2026-017",
          "//ram:InvoiceReferencedDocument/ram:FormattedIssueDateTime/qdt:DateTimeString=20261102",
          "//ram:InvoiceReferencedDocument//qdt:DateTimeString/@format=102", vatAt("19") + "=19.00",
          taxTotal + "=19.00", grand + "=119.00", due + "=119.00"}});

    // Prices of one unit, three decimals among them; descriptions; lines after the fifth.
    InvoiceFields priced = withoutLines();
    setLine(priced, 1, "Consulting", "1330.00",
            {"14", "HUR", "19", "", "95.00", "Architecture review and report"});
    setLine(priced, 2, "Workshop", "1500.00", {"2.5", "DAY", "19", "", "600.00", ""});
    setLine(priced, 3, "Mileage", "93.60", {"312", "KMT", "19", "", "0.30", ""});
    setLine(priced, 4, "Books", "38.85", {"3", "C62", "7", "", "12.95", ""});
    setLine(priced, 5, "Printing", "31.25", {"250", "C62", "19", "", "0.125", ""});
    setLine(priced, 6, "Hosting", "118.80", {"12", "MON", "19", "", "9.90", "January to December"});
    setLine(priced, 7, "VAT 7 %", "2.72", {"", "", "", "7", "", ""});
    setLine(priced, 8, "VAT 19 %", "583.99", {"", "", "", "19", "", ""});
    priced.setText(Field::I_Total, "3699.21");
    // XPath positions count from 1, so [5] is the printing line, whose unit price has three
    // decimals.
    const QString fifth = "//ram:IncludedSupplyChainTradeLineItem[5]";
    const QString sixth = "//ram:IncludedSupplyChainTradeLineItem[6]";
    cases.append({"unit prices, descriptions and more than five lines",
                  priced,
                  false,
                  "en_US",
                  {"count(//ram:IncludedSupplyChainTradeLineItem)=6",
                   "//ram:IncludedSupplyChainTradeLineItem[1]//ram:SpecifiedTradeProduct/"
                   "ram:Description=Architecture review and report",
                   fifth + "//ram:NetPriceProductTradePrice/ram:ChargeAmount=0.125",
                   fifth + "//ram:NetPriceProductTradePrice/ram:BasisQuantity=1",
                   fifth + "//ram:BilledQuantity=250", fifth + "//ram:LineTotalAmount=31.25",
                   sixth + "//ram:SpecifiedTradeProduct/ram:Name=Hosting",
                   sixth + "//ram:SpecifiedTradeProduct/ram:Description=January to December",
                   sixth + "//ram:BilledQuantity/@unitCode=MON", vatAt("7") + "=2.72",
                   vatAt("19") + "=583.99", basisTotal + "=3112.50", grand + "=3699.21"}});

    // Quantities and units without unit prices: 1,330.00 + 1,500.00 = 2,830.00, and 19 % of that
    // is 537.70, for a total of 3,367.70. The page's delivery date appears as the actual delivery
    // event.
    InvoiceFields units = withoutLines();
    setLine(units, 1, "Consulting", "1330.00", {"14", "HUR", "19", "", "", ""});
    setLine(units, 2, "Workshop", "1500.00", {"2.5", "DAY", "19", "", "", ""});
    setLine(units, 3, "VAT 19 %", "537.70", {"", "", "", "19", "", ""});
    units.setText(Field::I_Total, "3367.70");
    setPage(units, EInvoiceField::DeliveryDate, "2026-12-01");
    cases.append(
        {"quantities and units",
         units,
         false,
         "en_US",
         {"//ram:IncludedSupplyChainTradeLineItem[1]//ram:BilledQuantity=14",
          "//ram:IncludedSupplyChainTradeLineItem[1]//ram:BilledQuantity/@unitCode=HUR",
          "//ram:IncludedSupplyChainTradeLineItem[2]//ram:BilledQuantity=2.5",
          "//ram:IncludedSupplyChainTradeLineItem[2]//ram:BilledQuantity/@unitCode=DAY",
          "//ram:IncludedSupplyChainTradeLineItem[2]//ram:LineTotalAmount=1500.00",
          "//ram:ActualDeliverySupplyChainEvent//udt:DateTimeString=20261201",
          basisTotal + "=2830.00", vatAt("19") + "=537.70", grand + "=3367.70", due + "=3367.70"}});

    // 21.50 at 19 % is 4.085: half a cent, rounded away from zero.
    InvoiceFields half = withoutLines();
    // The total is the basis plus the rounded VAT: 21.50 + 4.09 = 25.59.
    setLine(half, 1, "Postage", "21.50", {"", "", "19", "", "", ""});
    setLine(half, 2, "VAT 19 %", "4.09", {"", "", "", "19", "", ""});
    half.setText(Field::I_Total, "25.59");
    cases.append({"VAT rounds at half a cent",
                  half,
                  false,
                  "en_US",
                  {vatAt("19") + "=4.09", taxTotal + "=4.09", grand + "=25.59", due + "=25.59"}});

    // 1,234.50 at 19 % is 234.555.
    InvoiceFields german = withoutLines();
    // Amounts are typed with a decimal comma and read under de_DE. The XML holds them with a
    // point, e.g. 1234,50 becomes 1234.50, and the VAT 234.555 rounds to 234.56 for a total of
    // 1,469.06. The invoice date is typed day first.
    setLine(german, 1, "Beratung", "1234,50", {"", "", "19", "", "", ""});
    setLine(german, 2, "MwSt. 19 %", "234,56", {"", "", "", "19", "", ""});
    german.setText(Field::I_Total, "1469,06");
    german.setText(Field::I_InvoiceDate, "3.2.2027");
    cases.append({"comma amounts in a German locale",
                  german,
                  false,
                  "de_DE",
                  {basisTotal + "=1234.50", vatAt("19") + "=234.56", grand + "=1469.06",
                   due + "=1469.06", issueDate + "=20270203"}});

    // Under the XRechnung profile the Leitweg-ID goes out as BuyerReference and the guideline ID
    // names XRechnung. The second line of the issuer's name becomes the seller's contact person,
    // and the billing period comes from the page. 800,00 at 19 % gives 152.00, for a total of
    // 952.00.
    InvoiceFields xr = withoutLines();
    setLine(xr, 1, "Maintenance", "800,00", {"", "", "19", "", "", ""});
    setLine(xr, 2, "VAT 19 %", "152,00", {"", "", "", "19", "", ""});
    xr.setText(Field::I_Total, "952,00");
    setPage(xr, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(xr, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    setPage(xr, EInvoiceField::PeriodStart, "2026-11-01");
    setPage(xr, EInvoiceField::PeriodEnd, "2026-11-30");
    cases.append(
        {"XRechnung with a Leitweg-ID",
         xr,
         true,
         "de_DE",
         {"//ram:BuyerReference=04011000-12345-67",
          "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID="
          "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0",
          "//ram:SellerTradeParty/ram:DefinedTradeContact/ram:PersonName=Erika Mustermann",
          "//ram:BuyerTradeParty/ram:URIUniversalCommunication/ram:URIID=rechnung@stadt.example",
          "//ram:BillingSpecifiedPeriod/ram:StartDateTime/udt:DateTimeString=20261101",
          "//ram:BillingSpecifiedPeriod/ram:EndDateTime/udt:DateTimeString=20261130",
          vatAt("19") + "=152.00", grand + "=952.00", due + "=952.00",
          iban + "=DE02120300000000202051"}});
    return cases;
}

using Edits = QList<QPair<QByteArray, QByteArray>>;

// A case's XML broken on purpose, to show that the check of the table would catch it.
struct BrokenCase
{
    QString name;
    QString from; // the tax case it is made from
    Edits edits;  // each must match in the written XML
    QString rule; // the start of the line that must report it
};

// Each broken file is made by byte replacements on a tax case's XML, so every search text must
// match the writer's output exactly, attributes included.
QList<BrokenCase> brokenCases()
{
    // The two-euro case raises the tax total, the total and the amount due by the same 2.00, so
    // they still add up and the fault lies in the rate's VAT alone. The XRechnung case replaces
    // the buyer reference with nothing, removing the element.
    return {
        {"amount due a cent short",
         "one VAT rate",
         {{"<ram:DuePayableAmount>4940.88</ram:DuePayableAmount>",
           "<ram:DuePayableAmount>4940.87</ram:DuePayableAmount>"}},
         "FATAL BR-CO-16:"},
        // The rules allow the VAT of a rate to be off by less than a unit of the currency.
        {"VAT of the rate two euros off",
         "7 % and 19 %",
         {{"<ram:CalculatedAmount>38.00</ram:CalculatedAmount>",
           "<ram:CalculatedAmount>40.00</ram:CalculatedAmount>"},
          {"<ram:TaxTotalAmount currencyID=\"EUR\">45.00</ram:TaxTotalAmount>",
           "<ram:TaxTotalAmount currencyID=\"EUR\">47.00</ram:TaxTotalAmount>"},
          {"<ram:GrandTotalAmount>345.00</ram:GrandTotalAmount>",
           "<ram:GrandTotalAmount>347.00</ram:GrandTotalAmount>"},
          {"<ram:DuePayableAmount>345.00</ram:DuePayableAmount>",
           "<ram:DuePayableAmount>347.00</ram:DuePayableAmount>"}},
         "FATAL BR-S-09:"},
        {"an element the schema does not know",
         "one VAT rate",
         {{"<ram:TypeCode>380</ram:TypeCode>", "<ram:KindCode>380</ram:KindCode>"}},
         "SCHEMA: "},
        {"XRechnung without the buyer reference",
         "XRechnung with a Leitweg-ID",
         {{"<ram:BuyerReference>04011000-12345-67</ram:BuyerReference>", ""}},
         "FATAL BR-DE-15:"},
    };
}

// Writes a case with the profile and locale it names; when eInvoiceXml refuses and returns no
// value, problems gets the reasons.
std::optional<QByteArray> xmlOf(const TaxCase &taxCase, QStringList *problems)
{
    return eInvoiceXml(taxCase.fields,
                       taxCase.xrechnung ? EInvoiceProfile::XRechnung : EInvoiceProfile::En16931,
                       problems, QLocale(taxCase.locale));
}

// True only if the file could be opened, emptied and written in full; a short write counts as a
// failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

// Holds the temporary folder, the rule checker and the cached verdicts that the three rule tests
// share.
class TestCiiExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void invoices_data();
    void invoices();
    void invoicesHoldByTheRules_data();
    void invoicesHoldByTheRules();
    void brokenFilesAreCaught_data();
    void brokenFilesAreCaught();
    void theCheckSaysWhatValidateSays_data();
    void theCheckSaysWhatValidateSays();
    void refusedInvoiceWritesNothing();
    void unwritableCharacterWritesNothing_data();
    void unwritableCharacterWritesNothing();

private:
    // Every case and every broken file checked in one run of the rules, at the first need.
    void checkAll();
    // Maps a case name to its file under rules/ with spaces turned into hyphens, e.g. "one VAT
    // rate" becomes rules/one-VAT-rate.xml.
    QString pathOf(const QString &name) const;

    // QTemporaryDir removes the folder, with every file written in it, when the test object is
    // destroyed.
    QTemporaryDir m_folder;
    EInvoiceRules m_rules;
    bool m_checked = false;
    // Set by the rule check when it cannot run at all; each rule test fails with this text if it
    // is not empty.
    QString m_checkError;
    // Verdicts of the one check, keyed by the path pathOf gives; a case that was not written has
    // no entry.
    QHash<QString, EInvoiceRules::Verdict> m_verdicts;
};

// Fails at the start if the folder or its rules subfolder cannot be made, before any test writes
// there.
void TestCiiExport::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("rules")));
}

QString TestCiiExport::pathOf(const QString &name) const
{
    return m_folder.filePath(QStringLiteral("rules/") + QString(name).replace(u' ', u'-') +
                             QStringLiteral(".xml"));
}

void TestCiiExport::checkAll()
{
    if (m_checked)
        return;
    // Marked before the work, so a check that errs is not run again by the next test function.
    m_checked = true;
    QList<EInvoiceRules::File> files;
    // Holds every case, written or not, so that a broken case can still find the case it is built
    // from.
    QHash<QString, TaxCase> byName;
    for (const TaxCase &taxCase : taxCases()) {
        byName.insert(taxCase.name, taxCase);
        QStringList problems;
        const std::optional<QByteArray> xml = xmlOf(taxCase, &problems);
        // A case the writer refuses fails in invoices(); the others are still checked.
        if (xml && write(pathOf(taxCase.name), *xml))
            files.append({pathOf(taxCase.name), taxCase.xrechnung});
    }
    for (const BrokenCase &broken : brokenCases()) {
        // The broken file is built from the XML of its tax case, with that case's profile.
        const TaxCase &from = byName[broken.from];
        QStringList problems;
        std::optional<QByteArray> xml = xmlOf(from, &problems);
        if (!xml)
            continue;
        // edited stays true only if each search text is found before its own replacement.
        // QByteArray::replace changes every occurrence. A file whose edit missed is never written,
        // which brokenFilesAreCaught then reports.
        bool edited = true;
        for (const auto &[before, after] : broken.edits) {
            edited = edited && xml->contains(before);
            xml->replace(before, after);
        }
        if (edited && write(pathOf(broken.name), *xml))
            files.append({pathOf(broken.name), from.xrechnung});
    }
    // One call checks all written files; each File pairs a path with whether the XRechnung rules
    // apply.
    m_verdicts = m_rules.check(files, &m_checkError);
}

void TestCiiExport::invoices_data()
{
    QTest::addColumn<InvoiceFields>("fields");
    QTest::addColumn<bool>("xrechnung");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("expected");
    for (const TaxCase &taxCase : taxCases())
        QTest::newRow(qPrintable(taxCase.name))
            << taxCase.fields << taxCase.xrechnung << taxCase.locale << taxCase.expected;
}

// The XML is used only if eInvoiceXml reported no problems; each expected pair is then read back
// from the written file with ciiXPath.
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

    // Written beside the rules folder, not in it, so it cannot clash with checkAll's file of the
    // same case.
    const QString path = m_folder.filePath(
        QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + ".xml");
    QVERIFY(write(path, *xml));
    for (const QString &pair : expected) {
        // The '=' between path and value is sought after the first ']', because a predicate can
        // hold one: in vatAt("19") the '=' of ='19' lies inside the brackets. With no ']' indexOf
        // gives -1, so the search starts at 0. Values may contain '=', but a path may not after
        // its first ']'.
        const qsizetype equals = pair.indexOf(u'=', pair.indexOf(u']') + 1);
        QCOMPARE(ciiXPath(path, pair.left(equals)), pair.mid(equals + 1));
    }
}

void TestCiiExport::invoicesHoldByTheRules_data()
{
    QTest::addColumn<QString>("name");
    for (const TaxCase &taxCase : taxCases())
        QTest::newRow(qPrintable(taxCase.name)) << taxCase.name;
}

// The schema, the EN 16931 rules and, for an XRechnung, the XRechnung rules; warnings are
// allowed, as the kit's validate allows them.
void TestCiiExport::invoicesHoldByTheRules()
{
    QFETCH(QString, name);
    // Without the rules kit the test is skipped with the reason EInvoiceRules gives.
    if (!m_rules.isPresent())
        QSKIP(qPrintable(m_rules.missingText()));
    checkAll();
    QVERIFY2(m_checkError.isEmpty(), qPrintable(m_checkError));
    // A case that eInvoiceXml refused, or whose file failed to write, has no verdict.
    QVERIFY2(m_verdicts.contains(pathOf(name)), "the writer refused the invoice");
    const EInvoiceRules::Verdict verdict = m_verdicts.value(pathOf(name));
    QVERIFY2(verdict.valid, qPrintable(verdict.lines.join(u'\n')));
}

void TestCiiExport::brokenFilesAreCaught_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rule");
    for (const BrokenCase &broken : brokenCases())
        QTest::newRow(qPrintable(broken.name)) << broken.name << broken.rule;
}

void TestCiiExport::brokenFilesAreCaught()
{
    QFETCH(QString, name);
    QFETCH(QString, rule);
    if (!m_rules.isPresent())
        QSKIP(qPrintable(m_rules.missingText()));
    checkAll();
    QVERIFY2(m_checkError.isEmpty(), qPrintable(m_checkError));
    QVERIFY2(m_verdicts.contains(pathOf(name)),
             "no file: the case it is made from is not in the table, or an edit did not match");
    const EInvoiceRules::Verdict verdict = m_verdicts.value(pathOf(name));
    QVERIFY(!verdict.valid);
    // A schema error names the file and its line.
    const QString expected = rule == QLatin1String("SCHEMA: ") ? rule + pathOf(name) + u':' : rule;
    // One line starting with the rule's prefix is enough; other findings in the same file do not
    // matter.
    QVERIFY2(std::any_of(verdict.lines.cbegin(), verdict.lines.cend(),
                         [&](const QString &line) { return line.startsWith(expected); }),
             qPrintable(verdict.lines.join(u'\n')));
}

void TestCiiExport::theCheckSaysWhatValidateSays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("xrechnung");
    // Each row names a file of the table and whether it was checked with the XRechnung rules,
    // which validate then needs as --xrechnung.
    QTest::newRow("a valid XRechnung, both rule sets") << "XRechnung with a Leitweg-ID" << true;
    QTest::newRow("a failed rule") << "amount due a cent short" << false;
    QTest::newRow("a schema error") << "an element the schema does not know" << false;
}

// The kit's own validate on a file of the table, one rule-engine start per rule set: the
// same lines and the same verdict as the check of the whole table.
void TestCiiExport::theCheckSaysWhatValidateSays()
{
    QFETCH(QString, name);
    QFETCH(bool, xrechnung);
    if (!m_rules.isPresent())
        QSKIP(qPrintable(m_rules.missingText()));
    checkAll();
    QVERIFY2(m_checkError.isEmpty(), qPrintable(m_checkError));
    QVERIFY(m_verdicts.contains(pathOf(name)));
    const EInvoiceRules::Verdict verdict = m_verdicts.value(pathOf(name));

    QProcess validate;
    QStringList arguments;
    if (xrechnung)
        arguments << QStringLiteral("--xrechnung");
    // validate runs from the kit's folder on the same path the table check used.
    validate.start(m_rules.kit() + QStringLiteral("/validate"), arguments << pathOf(name));
    // Allows up to 300,000 ms, five minutes, for the rule engine.
    QVERIFY(validate.waitForFinished(300'000));
    QStringList lines = QString::fromUtf8(validate.readAllStandardOutput()).split(u'\n');
    // Splitting output that ends in a newline leaves empty last entries; they are dropped.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // On success validate ends with a "valid" line that the verdict lines lack. For example,
    // output "valid\n" splits into "valid" and "", leaves nothing after both removals, and must
    // then equal an empty verdict.lines.
    if (validate.exitCode() == 0 && !lines.isEmpty() && lines.last() == QLatin1String("valid"))
        lines.removeLast();
    // Exit code 0 is validate's verdict of valid.
    QCOMPARE(verdict.valid, validate.exitCode() == 0);
    QCOMPARE(verdict.lines, lines);
}

// A total one cent above the sum of the lines is refused before any XML exists.
void TestCiiExport::refusedInvoiceWritesNothing()
{
    InvoiceFields fields = sampleInvoice();
    fields.setText(Field::I_Total, "4940.89");
    QStringList problems;
    QVERIFY(!eInvoiceXml(fields, EInvoiceProfile::En16931, &problems, QLocale(QLocale::English))
                 .has_value());
    // The message carries exactly this one problem, with amounts in the English locale's form.
    QCOMPARE(problems, QStringList{QStringLiteral(
                           "The total 4,940.89 is not the sum of the lines, 4,940.88.")});
}

void TestCiiExport::unwritableCharacterWritesNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");

    // Each row puts into one field of the valid sample a character that XML cannot hold, or that
    // Qt's writer would drop.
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
    // The field is cast back from the int the data column stored.
    fields.setText(Field(field), value);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The review accepts the invoice, so the refusal comes from writeCii alone, which gives an
    // empty byte array.
    const EInvoiceReview review = reviewEInvoice(fields, EInvoiceProfile::En16931, english);
    QVERIFY2(review.invoice.has_value(), qPrintable(review.problems.join(u'\n')));
    QCOMPARE(writeCii(*review.invoice, EInvoiceProfile::En16931), QByteArray());
    QStringList problems;
    // eInvoiceXml refuses as well and reports this single message.
    QVERIFY(!eInvoiceXml(fields, EInvoiceProfile::En16931, &problems, english).has_value());
    QCOMPARE(problems, QStringList{"A field holds a character that an e-invoice cannot hold, such "
                                   "as a control character."});
}

// A QCoreApplication exists before the test object and the QProcess it starts; the run itself goes
// through EInvoiceRules::exec with the command line.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestCiiExport test;
    // Records this source file's folder, which Qt's test data lookup uses.
    QTEST_SET_MAIN_SOURCE_PATH
    return EInvoiceRules::exec(&test, argc, argv);
}

#include "tst_ciiexport.moc"
