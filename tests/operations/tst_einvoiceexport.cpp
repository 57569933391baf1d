/*
 * Runs OutputCommands::exportEInvoice on an invoice saved by Bench and checks what lands on disk
 * and what the user is told. A .pdf target gives a PDF whose embedded factur-x.xml is pulled out
 * with the external pdfdetach tool; a .xml target is the XRechnung XML itself. Either is queried
 * by XPath with ciiXPath and compared byte for byte with eInvoiceXml for the same fields and
 * locale. The refusal tests check that a failed check, a wrong name or folder, or a cancelled
 * dialog leaves Data/ as it was and E-Invoices/ empty. Two more tests cover character references
 * in the invoice file.
 */
#include "document/FieldTable.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/CiiXPath.h"
#include "einvoice/SampleInvoice.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/FixtureFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>

using namespace tv;
using namespace tv::cii;

// Lets InvoiceFields be a QTest column and a QFETCH type.
Q_DECLARE_METATYPE(tv::InvoiceFields)

namespace {

// XPath of the guideline identifier; the PDF row expects the EN 16931 value and the XRechnung row
// a longer value that starts with it.
const QString profile = QStringLiteral("//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID");

// First line of each box that reports failed checks; the sentences follow, one per line.
const QString notYet = QStringLiteral("The invoice cannot be exported as an e-invoice yet:\n");

// The locale the user works in, while it lives.
class LocaleScope
{
public:
    explicit LocaleScope(const QString &name) { QLocale::setDefault(QLocale(name)); }
    // Restores en_US, the default initTestCase sets, so one row's locale does not carry into the
    // next.
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// A program folder with an invoice saved as "r.xml", the File commands on it and the real
// render worker and PDF engine.
struct Bench
{
    // Saves fields as Data/r.xml with the Standard.xsl style and sets the window's file name to
    // r.xml so the commands work on it; saved records whether the save worked, and each test
    // checks it.
    explicit Bench(const InvoiceFields &fields) : installation(folder.installation())
    {
        folder.putStyle(QStringLiteral("Standard.xsl"));
        editors.values = fields;
        editors.values.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
        saved = document.save(folder.dataDir() + "r.xml", false);
        editors.dateiName = QStringLiteral("r.xml");
    }
    QString eInvoiceDir() const { return folder.programDir() + "E-Invoices/"; }
    QStringList exported() const
    {
        // Hidden files count too, so any stray file in E-Invoices/ shows up.
        return QDir(eInvoiceDir()).entryList(QDir::Files | QDir::Hidden);
    }

    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document{editors, window, installation};
    // Declared after document because the output commands take it.
    OutputCommands output{editors, window, installation, document};
    bool saved = false;
};

// The embedded factur-x.xml of a PDF, by pdfdetach, saved as xmlPath; pdfdetach's complaint
// when there is none.
QString detachFacturX(const QString &pdf, const QString &xmlPath)
{
    QProcess pdfdetach;
    // Extracts the attachment named factur-x.xml into xmlPath.
    pdfdetach.start(QStringLiteral("pdfdetach"),
                    {QStringLiteral("-savefile"), QStringLiteral("factur-x.xml"),
                     QStringLiteral("-o"), xmlPath, pdf});
    // Waits at most 60 seconds; a timeout or a nonzero exit returns the tool's error output, so
    // the failed compare shows it, and success returns an empty string.
    if (!pdfdetach.waitForFinished(60'000) || pdfdetach.exitCode() != 0)
        return QStringLiteral("pdfdetach failed: ") + pdfdetach.readAllStandardError();
    return QString();
}

} // namespace

class TestEInvoiceExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exported_data();
    void exported();
    void refused_data();
    void refused();
    void surrogateReferencesStayAsWritten_data();
    void surrogateReferencesStayAsWritten();
    void unwritableCharacterWritesNothing();

private:
    // Holds the XML detached from each PDF for the whole run.
    QTemporaryDir m_out;
};

void TestEInvoiceExport::initTestCase()
{
    QVERIFY(m_out.isValid());
    // en_US is the default each test starts from and LocaleScope returns to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestEInvoiceExport::exported_data()
{
    QTest::addColumn<InvoiceFields>("fields");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("fileName"); // chosen in E-Invoices/; .xml is XRechnung
    // XPath = expected value, worked out by hand.
    QTest::addColumn<QStringList>("expected");

    // The command's two outputs and what each carries; the tax cases and the rules they must
    // hold by are the writer's test's (tst_ciiexport).
    const QString en = QStringLiteral("urn:cen.eu:en16931:2017");
    // Worked: 19 % of 4152.00 is 788.88, and 4152.00 + 788.88 = 4940.88, both the grand total and
    // the amount due.
    QTest::newRow("one VAT rate") << sampleInvoice() << "en_US"
                                  << "r.pdf"
                                  << QStringList{basisTotal + "=4152.00",
                                                 vatAt("19") + "=788.88",
                                                 taxTotal + "=788.88",
                                                 grand + "=4940.88",
                                                 due + "=4940.88",
                                                 issueDate + "=20261214",
                                                 iban + "=DE02120300000000202051",
                                                 profile + "=" + en};

    // Amounts are written with a decimal comma and read under de_DE: 19 % of 800,00 is 152,00, and
    // 800 + 152 = 952, the total set below.
    InvoiceFields xr = withoutLines();
    setLine(xr, 1, "Maintenance", "800,00", {"", "", "19", "", "", ""});
    setLine(xr, 2, "VAT 19 %", "152,00", {"", "", "", "19", "", ""});
    xr.setText(Field::I_Total, "952,00");
    // An XRechnung needs the buyer reference and the e-mail, both given here; refused_data shows
    // the boxes when they are missing.
    setPage(xr, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(xr, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    // The billing period comes out as yyyyMMdd: 2026-11-01 gives 20261101.
    setPage(xr, EInvoiceField::PeriodStart, "2026-11-01");
    setPage(xr, EInvoiceField::PeriodEnd, "2026-11-30");
    QTest::newRow("XRechnung XML with a Leitweg-ID")
        << xr << "de_DE"
        << "r.xml"
        << QStringList{"//ram:BuyerReference=04011000-12345-67",
                       profile + "=urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:"
                                 "xrechnung_3.0",
                       "//ram:BillingSpecifiedPeriod/ram:StartDateTime/udt:DateTimeString="
                       "20261101",
                       vatAt("19") + "=152.00",
                       due + "=952.00",
                       iban + "=DE02120300000000202051"};
}

void TestEInvoiceExport::exported()
{
    QFETCH(InvoiceFields, fields);
    QFETCH(QString, locale);
    QFETCH(QString, fileName);
    QFETCH(QStringList, expected);

    // The locale stays set for the whole test, export included.
    const LocaleScope scope(locale);
    Bench bench(fields);
    QVERIFY(bench.saved);
    const QString target = bench.eInvoiceDir() + fileName;
    // The dialog answers with target; eInvoiceProposals records the name the command proposed.
    bench.window.eInvoiceName = answering(target);
    ScriptedMessages messages;
    bench.output.exportEInvoice();

    QCOMPARE(messages.texts(), QStringList());
    // Proposed in the folder beside Data/, which the command made.
    QCOMPARE(bench.window.eInvoiceProposals, QStringList{bench.eInvoiceDir() + "r.pdf"});
    QCOMPARE(bench.exported(), QStringList{fileName});
    // Nothing beside the invoice in Data/, which now records the day it was issued.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files), QStringList{"r.xml"});
    QVERIFY(bench.folder.readData(QStringLiteral("r.xml")).contains("<IssuedOn>"));

    // The profile follows the extension the user chose.
    const bool xrechnung = fileName.endsWith(QLatin1String(".xml"));
    QString xml = target;
    if (!xrechnung) {
        // For a PDF the embedded XML is detached into m_out, named after the data tag so rows do
        // not overwrite each other.
        xml = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".xml");
        QCOMPARE(detachFacturX(target, xml), QString());
    }
    for (const QString &pair : expected) {
        // The divider is the first '=' after the first ']', so an '=' inside a bracketed predicate
        // stays in the path: "a[b=1]=2" splits into "a[b=1]" and "2"; with no ']', indexOf gives
        // -1 and the search starts at 0.
        const qsizetype equals = pair.indexOf(u'=', pair.indexOf(u']') + 1);
        QCOMPARE(ciiXPath(xml, pair.left(equals)), pair.mid(equals + 1));
    }
    // The writer's XML for the editors' fields in the user's locale, byte for byte.
    QStringList problems;
    const std::optional<QByteArray> written =
        eInvoiceXml(fields, xrechnung ? EInvoiceProfile::XRechnung : EInvoiceProfile::En16931,
                    &problems, QLocale(locale));
    // On failure the writer's problems are printed, one per line.
    QVERIFY2(written.has_value(), qPrintable(problems.join(u'\n')));
    QCOMPARE(readFile(xml), *written);
}

void TestEInvoiceExport::refused_data()
{
    QTest::addColumn<InvoiceFields>("fields");
    // Relative to the program folder; empty: the user cancels the dialog.
    QTest::addColumn<QString>("answer");
    // asked tells whether the save dialog was shown, and boxes holds the message texts expected in
    // order.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("boxes");

    // Two faults give two sentences in one box, joined by a newline in this order.
    InvoiceFields twoFaults = sampleInvoice();
    twoFaults.setText(Field::C_Country, "Bavaria");
    // (A total that is not the lines' sum is asked about before the check.)
    setPage(twoFaults, EInvoiceField::DueDate, "soon");
    QTest::newRow("the check fails: its sentences, no dialog")
        << twoFaults << "E-Invoices/r.pdf" << false
        << QStringList{notYet + "The customer's country \"Bavaria\" is not a country.\n"
                                "The due date \"soon\" is not a date (E-Invoice page)."};

    // The fourth invoice line is emptied and the total set to the net 4152.00, so the 788.88 of
    // VAT has no line.
    InvoiceFields vatMissing = sampleInvoice();
    setLine(vatMissing, 4, QString(), QString(), {});
    vatMissing.setText(Field::I_Total, "4152.00");
    QTest::newRow("VAT line missing")
        << vatMissing << "E-Invoices/r.pdf" << false
        << QStringList{notYet +
                       "The VAT of 19 % (788.88) is not on the invoice: add a line for it."};

    // asked is true: the XRechnung rules are checked only once the .xml name has been chosen in
    // the dialog.
    QTest::newRow("the XRechnung rules fail after the .xml name")
        << sampleInvoice() << "E-Invoices/r.xml" << true
        << QStringList{"The invoice cannot be exported as an XRechnung XML yet:\n"
                       "An XRechnung needs the buyer reference, for public buyers the "
                       "Leitweg-ID (E-Invoice page).\n"
                       "An XRechnung needs the customer's e-mail (E-Invoice page)."};

    InvoiceFields xr = sampleInvoice();
    setPage(xr, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(xr, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    const QString inData = QStringLiteral(
        "An XRechnung XML cannot be saved in the invoice folder Data/, where Open would list it "
        "as an invoice. Please choose another folder, such as E-Invoices/.");
    QTest::newRow(".xml into Data/") << xr << "Data/r-e.xml" << true << QStringList{inData};
    // A path through ".." with an upper-case extension still resolves to Data/ and is refused
    // alike.
    QTest::newRow(".xml into Data/ by another way")
        << xr << "E-Invoices/../Data/r-e.XML" << true << QStringList{inData};
    QTest::newRow("neither .pdf nor .xml")
        << sampleInvoice() << "E-Invoices/r.txt" << true
        << QStringList{"An e-invoice is saved as a ZUGFeRD/Factur-X PDF (.pdf) or as an "
                       "XRechnung XML (.xml); \"r.txt\" is neither."};
    QTest::newRow("cancel in the dialog") << sampleInvoice() << "" << true << QStringList();
    // The saving error is the system's text after a CR LF.
    QTest::newRow("a folder that is not there: the saving error")
        << sampleInvoice() << "E-Invoices/gone/r.pdf" << true
        << QStringList{"The following error occurred while saving the PDF:\r\nNo such file or "
                       "directory"};
    QTest::newRow("an XML into a folder that is not there")
        << xr << "E-Invoices/gone/r.xml" << true
        << QStringList{"The following error occurred while saving the XML:\r\nNo such file or "
                       "directory"};
}

void TestEInvoiceExport::refused()
{
    QFETCH(InvoiceFields, fields);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(QStringList, boxes);

    Bench bench(fields);
    QVERIFY(bench.saved);
    const QByteArray saved = bench.folder.readData(QStringLiteral("r.xml"));
    // An empty answer stands for Cancel and returns nullopt; any other answer is resolved inside
    // the program folder.
    bench.window.eInvoiceName = [&](const QString &) -> std::optional<QString> {
        if (answer.isEmpty())
            return std::nullopt;
        return bench.folder.path(answer);
    };
    ScriptedMessages messages;
    bench.output.exportEInvoice();

    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(bench.window.eInvoiceProposals.size(), asked ? 1 : 0);
    QCOMPARE(bench.exported(), QStringList());
    // Data/ holds only the invoice, byte for byte as Bench saved it.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files), QStringList{"r.xml"});
    QCOMPARE(bench.folder.readData(QStringLiteral("r.xml")), saved);
    // No page and no PDF was made for nothing.
    if (!answer.endsWith(QLatin1String(".pdf")))
        QCOMPARE(bench.window.waits.size(), 0);
}

void TestEInvoiceExport::surrogateReferencesStayAsWritten_data()
{
    QTest::addColumn<QString>("reference");

    // Lone halves in hex and decimal, and a pair split into two references; each must stay literal
    // text.
    QTest::newRow("lone high, hex") << "&#xD800;";
    QTest::newRow("lone high, decimal") << "&#55296;";
    QTest::newRow("lone low, hex") << "&#xDC00;";
    QTest::newRow("lone low, decimal") << "&#57343;";
    QTest::newRow("a pair as two references") << "&#xD83D;&#xDE00;";
}

// A reference to half a character in an invoice file is kept as its text: the invoice saved
// from it and its XRechnung XML read back, whole, with the text as written.
void TestEInvoiceExport::surrogateReferencesStayAsWritten()
{
    QFETCH(QString, reference);

    InvoiceFields fields = sampleInvoice();
    setPage(fields, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(fields, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    Bench bench(fields);
    QVERIFY(bench.saved);
    QByteArray bytes = bench.folder.readData(QStringLiteral("r.xml"));
    const QByteArray street = "<Street>Marienplatz 2</Street>";
    QVERIFY(bytes.contains(street));
    // The reference is plain ASCII, so toLatin1 keeps it as written.
    bytes.replace(street, "<Street>Marienplatz 2 " + reference.toLatin1() + "</Street>");
    const QString path = bench.folder.putData(QStringLiteral("r.xml"), bytes);
    ScriptedMessages messages;
    // Loaded and saved again so the reference passes through both the reader and the writer of the
    // invoice file.
    QVERIFY(bench.document.load(path));
    QVERIFY(bench.document.save(path, false));
    bench.editors.dateiName = QStringLiteral("r.xml");
    const QString target = bench.eInvoiceDir() + "r.xml";
    bench.window.eInvoiceName = answering(target);
    bench.output.exportEInvoice();

    QCOMPARE(messages.texts(), QStringList());
    const QString written = "Marienplatz 2 " + reference;
    // The saved invoice reads back the reference text, and the XRechnung carries the same text in
    // LineTwo.
    QCOMPARE(ciiXPath(path, "//Customer/Street"), written);
    QCOMPARE(ciiXPath(target, "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:LineTwo"), written);
    // The city, with a non-ASCII letter, comes through unchanged beside it.
    QCOMPARE(ciiXPath(target, "//ram:BuyerTradeParty/ram:PostalTradeAddress/ram:CityName"),
             QStringLiteral("München"));
}

// A file may hold what no XML can carry, written as a reference the reader decodes: an
// invoice left as it was is not saved again, so the e-invoice's writer is what stops it.
void TestEInvoiceExport::unwritableCharacterWritesNothing()
{
    InvoiceFields fields = sampleInvoice();
    setPage(fields, EInvoiceField::BuyerReference, "04011000-12345-67");
    setPage(fields, EInvoiceField::BuyerEmail, "rechnung@stadt.example");
    Bench bench(fields);
    QVERIFY(bench.saved);
    QByteArray bytes = bench.folder.readData(QStringLiteral("r.xml"));
    bytes.replace("<Street>Marienplatz 2</Street>", "<Street>Marienplatz&#27;2</Street>");
    const QString path = bench.folder.putData(QStringLiteral("r.xml"), bytes);
    QVERIFY(bench.document.load(path));
    bench.editors.dateiName = QStringLiteral("r.xml");
    // A file already at the target; it must keep its bytes after the refusal.
    const QString earlier = bench.folder.putFile(QStringLiteral("E-Invoices/r.xml"), "earlier");
    bench.window.eInvoiceName = answering(earlier);
    ScriptedMessages messages;
    bench.output.exportEInvoice();

    QCOMPARE(messages.texts(),
             QStringList{notYet + "A field holds a character that an e-invoice cannot hold, such "
                                  "as a control character."});
    // No proposal: the export is refused before the dialog opens.
    QCOMPARE(bench.window.eInvoiceProposals.size(), 0);
    QCOMPARE(bench.folder.read(QStringLiteral("E-Invoices/r.xml")), QByteArray("earlier"));
    // The invoice file is not rewritten either.
    QCOMPARE(bench.folder.readData(QStringLiteral("r.xml")), bytes);
    QCOMPARE(bench.window.waits.size(), 0);
}

QTEST_MAIN(TestEInvoiceExport)
#include "tst_einvoiceexport.moc"
