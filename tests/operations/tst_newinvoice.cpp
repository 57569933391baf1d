/*
 * Checks how DocumentCommands starts new invoices, marks invoices paid and handles the paid date,
 * over fake editors, a fake command window and a temporary program folder, with the clock on 14
 * December 2026 in a German locale. A new invoice starts from Default.xml as the template. Its
 * number is one past the highest number found in Data/, or in an InvoiceNumbers source set through
 * setInvoiceNumbers. markPaid writes a PaidOn element into a file on disk, and goes through the
 * window when that file is the one open. The failure cases show the file left byte for byte as it
 * was. Typed paid dates are parsed on save and must round-trip through Open and Save unchanged.
 */
#include "document/FieldTable.h"
#include "document/InvoiceXml.h"
#include "invoices/InvoiceNumbers.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "support/ChildProcess.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/FixtureFiles.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "xml/XmlError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace tv;

namespace {

// The day the mock clock stands on, as the invoice date field writes it in German.
const QString today = QStringLiteral("14.12.2026");

// The loader's box for a file that does not exist; the part after the newline is the system's text
// for that error.
const QString loadFailed =
    QStringLiteral("The following error occurred while loading:\nNo such file or directory");
// Asked before a new invoice or Load Default replaces a window with unsaved changes.
const QString newQuestion = QStringLiteral("Save the new invoice?");

// An invoice file as a user's hand might write it: the header the reader needs and body
// inside <Invoice>.
QByteArray invoiceFile(const QByteArray &body)
{
    // The body bytes are placed verbatim, so callers write their own indentation and CRLF line
    // ends to match the header.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>\r\n" +
           body + "</Invoice>\r\n";
}

// An invoice holding nothing but a number, enough for the number search.
QByteArray numbered(const QByteArray &number)
{
    return invoiceFile("  <InvoiceNumber>" + number + "</InvoiceNumber>\r\n");
}

// Written as Default.xml; the checks expect its issuer, IBAN and greetings in new invoices, and
// its number T-1 wherever no numeric number is found.
const QByteArray templateFile = invoiceFile("  <Me>\r\n"
                                            "    <Name>Template Trading</Name>\r\n"
                                            "    <IBAN>DE00 1111</IBAN>\r\n"
                                            "  </Me>\r\n"
                                            "  <Customer>\r\n"
                                            "    <Name>Template customer</Name>\r\n"
                                            "  </Customer>\r\n"
                                            "  <Kind>Invoice</Kind>\r\n"
                                            "  <InvoiceNumber>T-1</InvoiceNumber>\r\n"
                                            "  <InvoiceDate/>\r\n"
                                            "  <Greetings>Kind regards</Greetings>\r\n"
                                            "  <Signature/>\r\n");

// An invoice to copy from: its own issuer, signature, number, date and paid date, which a new
// invoice does not take over.
const QByteArray sourceFile = invoiceFile("  <Me>\r\n"
                                          "    <Name>Old Trading</Name>\r\n"
                                          "  </Me>\r\n"
                                          "  <Customer>\r\n"
                                          "    <Salutation>Dear Ms Meyer</Salutation>\r\n"
                                          "    <Name>Meyer GmbH</Name>\r\n"
                                          "    <Name>Accounts</Name>\r\n"
                                          "    <Street>Hauptstr. 1</Street>\r\n"
                                          "    <ZIP>10115</ZIP>\r\n"
                                          "    <City>Berlin</City>\r\n"
                                          "    <State>BE</State>\r\n"
                                          "    <Country>Germany</Country>\r\n"
                                          "    <ATU>DE123456789</ATU>\r\n"
                                          "  </Customer>\r\n"
                                          "  <Kind>Credit note</Kind>\r\n"
                                          "  <InvoiceNumber>2026-014</InvoiceNumber>\r\n"
                                          "  <InvoiceDate>01.03.2026</InvoiceDate>\r\n"
                                          "  <Subject>Support\r\nMarch</Subject>\r\n"
                                          "  <Currency>EUR</Currency>\r\n"
                                          "  <Pos>\r\n"
                                          "    <Text>Support</Text>\r\n"
                                          "    <Amount>120.00</Amount>\r\n"
                                          "    <Quantity>2</Quantity>\r\n"
                                          "  </Pos>\r\n"
                                          "  <TotalName>Total</TotalName>\r\n"
                                          "  <Total>120.00</Total>\r\n"
                                          "  <PleasePayHere>Within 14 days</PleasePayHere>\r\n"
                                          "  <Greetings>Best</Greetings>\r\n"
                                          "  <Signature>old.png</Signature>\r\n"
                                          "  <EInvoice>\r\n"
                                          "    <DueDate>2026-03-31</DueDate>\r\n"
                                          "    <BuyerReference>991-1234</BuyerReference>\r\n"
                                          "    <BuyerEmail>ap@meyer.example</BuyerEmail>\r\n"
                                          "  </EInvoice>\r\n"
                                          "  <PaidOn>2026-03-20</PaidOn>\r\n");

using Files = QMap<QString, QByteArray>;

// TALLYVANE_TEST_DATA is a string literal joined at compile time with "/" and the name.
QString fixture(const QString &name)
{
    return QStringLiteral(TALLYVANE_TEST_DATA "/") + name;
}

// A field as one text: the lines of a lines field joined by "|".
QString shown(const FakeEditors &editors, Field field)
{
    // A lines field such as the customer name is compared as one string, so two name lines give
    // "first|second".
    if (fieldTable()[indexOf(field)].kind == FieldKind::Lines)
        return editors.fieldLines(indexOf(field)).join(u'|');
    return editors.fieldText(indexOf(field));
}

// The commands over fake editors and a throw-away program folder, on 14 December 2026 in a
// German locale.
struct Bench
{
    Bench() : installation(folder.installation())
    {
        // German formats amounts with a decimal comma and dates as 14.12.2026; the destructor puts
        // back the C locale so a later test does not inherit it.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // Each name the save dialog would propose is recorded, and saveAnswer is returned; left
        // unset, it is an empty optional, which acts as a cancelled dialog.
        window.saveName = [this](const QString &proposed) -> std::optional<QString> {
            saveProposals.append(proposed);
            return saveAnswer;
        };
    }
    ~Bench() { QLocale::setDefault(QLocale::c()); }

    QString data(const QString &name) const { return folder.dataDir() + name; }

    MockClock clock{QDate(2026, 12, 14)};
    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    std::optional<QString> saveAnswer;
    QStringList saveProposals;
    DocumentCommands document{editors, window, installation};
    OutputCommands output{editors, window, installation, document};
};

} // namespace

// Lets Field be used as a QTest column type in newInvoiceFrom_data.
Q_DECLARE_METATYPE(Field)

class TestNewInvoice : public QObject
{
    Q_OBJECT

private slots:
    void nextNumber_data();
    void nextNumber();
    void numbersFromAnotherSource();
    void newInvoice_data();
    void newInvoice();
    void newInvoiceFrom_data();
    void newInvoiceFrom();
    void newInvoiceFromUnreadableFile();
    void newInvoiceFromKeepsEveryLine();
    void markPaidFileNotOpen_data();
    void markPaidFileNotOpen();
    void markPaidFileNotOpenFails();
    void markPaidWriteFails_data();
    void markPaidWriteFails();
    void markPaidRefusesToWrite_data();
    void markPaidRefusesToWrite();
    void markPaidFileOpen_data();
    void markPaidFileOpen();
    void paidOnTyped_data();
    void paidOnTyped();
    void paidOnRoundTrip_data();
    void paidOnRoundTrip();
    void paidOnIsAChangeAndResets();
};

void TestNewInvoice::nextNumber_data()
{
    // Maps file names to the bytes written into Data/ beside the template.
    QTest::addColumn<Files>("files"); // Data/ besides Default.xml
    QTest::addColumn<QString>("number");

    QTest::newRow("no invoice files: the template's number stays") << Files() << "T-1";
    QTest::newRow("letters only: the template's number stays")
        << Files{{"a.xml", numbered("draft")}, {"b.xml", numbered("R-A")}} << "T-1";
    // A number of digits only is counted up and keeps no fixed width: 9 gives 10.
    QTest::newRow("9 gives 10") << Files{{"a.xml", numbered("9")}} << "10";
    // The width of the numeric part is kept: the highest, 2026-009, gives 2026-010.
    QTest::newRow("leading zeros kept")
        << Files{{"a.xml", numbered("2026-009")}, {"b.xml", numbered("2026-008")}} << "2026-010";
    // The highest is 2026-10, because 10 counts more than 9, although it sorts first as text;
    // counting it up gives 2026-11.
    QTest::newRow("highest by natural order, not by text") << Files{{"a.xml", numbered("2026-9")},
                                                                    {"b.xml", numbered("2026-10")},
                                                                    {"c.xml", numbered("2025-120")}}
                                                           << "2026-11";
    QTest::newRow("the template's own number does not count")
        << Files{{"a.xml", numbered("5")}} << "6";
    // The broken file and the .txt file are skipped without a box, so a.xml's 7 gives 8.
    QTest::newRow("a broken file and other files are left out")
        << Files{{"a.xml", numbered("7")},
                 {"broken.xml", "<Invoice><InvoiceNumber>80</Invoice>"},
                 {"notes.txt", numbered("90")}}
        << "8";
}

void TestNewInvoice::nextNumber()
{
    QFETCH(Files, files);
    QFETCH(QString, number);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // The template's "T-1" would come after any number of digits alone.
    bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        bench.folder.putData(it.key(), it.value());

    ScriptedMessages messages;
    bench.document.newInvoice();

    // No box is expected, even for the broken file in Data/.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(shown(bench.editors, Field::I_InvoiceNumber), number);
}

void TestNewInvoice::numbersFromAnotherSource()
{
    // A numbers source that lists two files without reading Data/; R-41 is its highest, so the
    // next is R-42, and a.xml's 900 is not counted while it is set.
    struct Listed : InvoiceNumbers
    {
        QList<NumberedFile> numberedFiles() const override
        {
            return {{"b.xml", "R-41"}, {"c.xml", "R-7"}};
        }
    } listed;

    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    bench.folder.putData(QStringLiteral("a.xml"), numbered("900"));
    // listed is declared before bench, so it outlives the commands; the pointer is cleared again
    // before the test ends.
    bench.document.setInvoiceNumbers(&listed);

    ScriptedMessages messages;
    bench.document.newInvoice();
    QCOMPARE(shown(bench.editors, Field::I_InvoiceNumber), QStringLiteral("R-42"));

    // Without it, Data/ again.
    bench.document.setInvoiceNumbers(nullptr);
    // Without the source, Data/ is read again: a.xml's 900 gives 901, and the template's T-1 does
    // not count.
    bench.document.newInvoice();
    QCOMPARE(shown(bench.editors, Field::I_InvoiceNumber), QStringLiteral("901"));
    QCOMPARE(messages.texts(), QStringList());
}

void TestNewInvoice::newInvoice_data()
{
    QTest::addColumn<bool>("edited"); // the window has unsaved changes
    QTest::addColumn<bool>("templateThere");
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("kind"); // I_Kind afterwards
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QStringList>("dataFiles");

    const QStringList before{"Default.xml", "a.xml"};
    // a.xml holds 41, so a counted Data/ gives 42.
    QTest::newRow("unchanged: no question, the template with number and date")
        << false << true << QList<MessageResult>() << QStringList() << "Invoice"
        << "42" << today << before;
    // Answering No throws the edits away unsaved, so the window's 50 is not counted and the number
    // is 42 again.
    QTest::newRow("unsaved changes, No: given up, their number not counted")
        << true << true << QList<MessageResult>{MessageResult::No} << QStringList{newQuestion}
        << "Invoice"
        << "42" << today << before;
    // Cancel leaves the window as it was: kind and number as typed, and a date FakeEditors shows
    // after a clear.
    QTest::newRow("unsaved changes, Cancel: nothing changes")
        << true << true << QList<MessageResult>{MessageResult::Cancel} << QStringList{newQuestion}
        << "edited"
        << "50" << FakeEditors::clearedDate() << before;
    // Yes saves first, under saveAnswer's name, so edited.xml with 50 is in Data/ when counting,
    // giving 51.
    QTest::newRow("unsaved changes, Yes: saved under the chosen name first, then counted")
        << true << true << QList<MessageResult>{MessageResult::Yes} << QStringList{newQuestion}
        << "Invoice"
        << "51" << today << QStringList{"Default.xml", "a.xml", "edited.xml"};
    // With no template the loader's box appears; the fields are reset, yet the number and date are
    // still filled.
    QTest::newRow("no template: the loader's warning, reset fields with number and date")
        << false << false << QList<MessageResult>() << QStringList{loadFailed} << ""
        << "42" << today << QStringList{"a.xml"};
}

void TestNewInvoice::newInvoice()
{
    QFETCH(bool, edited);
    QFETCH(bool, templateThere);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, kind);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QStringList, dataFiles);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    if (templateThere)
        bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    bench.folder.putData(QStringLiteral("a.xml"), numbered("41"));
    // Loading the start document first sets the state that later edits are measured against.
    bench.document.loadStartDocument();
    if (edited) {
        bench.editors.setFieldText(indexOf(Field::I_Kind), QStringLiteral("edited"));
        bench.editors.setFieldText(indexOf(Field::I_InvoiceNumber), QStringLiteral("50"));
    }
    bench.saveAnswer = QStringLiteral("edited.xml");

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    bench.document.newInvoice();

    QCOMPARE(messages.texts(), boxes);
    // Every queued answer must have been used, so a row cannot pass with a question left unasked.
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(shown(bench.editors, Field::I_Kind), kind);
    QCOMPARE(shown(bench.editors, Field::I_InvoiceNumber), number);
    QCOMPARE(shown(bench.editors, Field::I_InvoiceDate), date);
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files, QDir::Name), dataFiles);
    // The Cancel row keeps the edited invoice, so the checks on a fresh invoice do not apply.
    if (kind == "edited")
        return;
    // A new invoice has no file until Save asks for a name, and nothing typed is lost yet.
    QCOMPARE(bench.editors.DateiName(), QString());
    QVERIFY(!bench.document.hasUnsavedChanges());
    QCOMPARE(shown(bench.editors, Field::Me_Name), templateThere ? "Template Trading" : "");
    bench.saveAnswer = QStringLiteral("new.xml");
    QVERIFY(bench.document.save());
    // The first Save of the new invoice proposes an empty name rather than the template's.
    QCOMPARE(bench.saveProposals.last(), QString());
}

void TestNewInvoice::newInvoiceFrom_data()
{
    QTest::addColumn<Field>("field");
    QTest::addColumn<QString>("value");

    QTest::newRow("customer: salutation") << Field::C_Salutation << "Dear Ms Meyer";
    QTest::newRow("customer: name lines") << Field::C_Name << "Meyer GmbH|Accounts";
    QTest::newRow("customer: street") << Field::C_Street << "Hauptstr. 1";
    QTest::newRow("customer: VAT ID") << Field::C_ATU << "DE123456789";
    QTest::newRow("texts: kind") << Field::I_Kind << "Credit note";
    QTest::newRow("texts: purpose") << Field::I_Subject << "Support\r\nMarch";
    QTest::newRow("texts: currency") << Field::I_Currency << "EUR";
    QTest::newRow("lines: text") << Field::I_Zeile1_N << "Support";
    // The source's 120.00 is shown with the German decimal comma.
    QTest::newRow("lines: amount") << Field::I_Zeile1_W << "120,00";
    QTest::newRow("lines: total") << Field::I_Total << "120,00";
    QTest::newRow("texts: greetings, the invoice's over the template's")
        << Field::I_Greetings << "Best";
    QTest::newRow("texts: comment, empty in the invoice") << Field::I_Comment << "";
    QTest::newRow("not the issuer: the template's") << Field::Me_Name << "Template Trading";
    QTest::newRow("not the issuer's IBAN: the template's") << Field::Me_IBAN << "DE00 1111";
    // Source 2026-014.xml lies in Data/, so its number is the highest there and the next is
    // 2026-015.
    QTest::newRow("not the number: the next") << Field::I_InvoiceNumber << "2026-015";
    QTest::newRow("not the date: today") << Field::I_InvoiceDate << today;
    // The expected text for the template's empty Signature element, although the source's old.png
    // can be chosen.
    QTest::newRow("not the signature: the template's") << Field::I_Signature << "<no signature>";
}

void TestNewInvoice::newInvoiceFrom()
{
    QFETCH(Field, field);
    QFETCH(QString, value);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    const QString source = bench.folder.putData(QStringLiteral("2026-014.xml"), sourceFile);
    // The source's signature is made available in the list, so its absence in the new invoice
    // comes from the command and not from a missing entry.
    bench.editors.signatures.append(QStringLiteral("old.png"));
    // The window holds the source file, yet the new invoice ends with no file name and no unsaved
    // changes.
    bench.editors.dateiName = QStringLiteral("2026-014.xml");

    ScriptedMessages messages;
    bench.document.newInvoiceFrom(source);

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(shown(bench.editors, field), value);
    // What is not a field: the e-invoice data is kept, the paid date and the name are not.
    QCOMPARE(bench.editors.eInvoiceData().text(EInvoiceField::BuyerReference),
             QStringLiteral("991-1234"));
    QCOMPARE(bench.editors.eInvoiceData().text(EInvoiceField::BuyerEmail),
             QStringLiteral("ap@meyer.example"));
    // The source has a single position, so line(1) is its quantity 2, kept with the e-invoice
    // data.
    QCOMPARE(bench.editors.eInvoiceData().line(1).quantity, QStringLiteral("2"));
    QCOMPARE(bench.editors.paidOnText(), QString());
    QCOMPARE(bench.editors.DateiName(), QString());
    QVERIFY(!bench.document.hasUnsavedChanges());
    // The invoice copied from is only read.
    QCOMPARE(readFile(source), sourceFile);
}

void TestNewInvoice::newInvoiceFromKeepsEveryLine()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    // The source is written by writeInvoice itself, eight lines each with its own amount and
    // quantity, so any line dropped between reading and showing fails the loop below.
    InvoiceFields long_;
    std::vector<LineItem> lines;
    for (int i = 1; i <= 8; ++i) {
        LineItem line;
        line.text = QStringLiteral("Item %1").arg(i);
        line.amount = QStringLiteral("%1,00").arg(i); // the test's decimal comma
        line.details.quantity = QString::number(i);
        lines.push_back(line);
    }
    long_.setLineItems(lines);
    long_.setText(Field::O_Style, QStringLiteral("Standard.xsl"));
    const QString source =
        bench.folder.putData(QStringLiteral("long.xml"), writeInvoice(long_, false));

    ScriptedMessages messages;
    bench.document.newInvoiceFrom(source);

    QCOMPARE(messages.texts(), QStringList());
    const std::vector<LineItem> shown = bench.editors.lineItems();
    QCOMPARE(shown.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QCOMPARE(shown[i].text, lines[i].text);
        QCOMPARE(shown[i].amount, lines[i].amount);
        QCOMPARE(shown[i].details.quantity, lines[i].details.quantity);
    }
}

void TestNewInvoice::newInvoiceFromUnreadableFile()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.putData(QStringLiteral("Default.xml"), templateFile);
    bench.editors.setFieldText(indexOf(Field::I_InvoiceNumber), QStringLiteral("R-5"));
    bench.editors.dateiName = QStringLiteral("open.xml");

    ScriptedMessages messages;
    // The source is read before the window changes, so a missing file leaves the window's number
    // and name as they were.
    bench.document.newInvoiceFrom(bench.data(QStringLiteral("gone.xml")));

    // The window keeps its invoice.
    QCOMPARE(messages.texts(), QStringList{loadFailed});
    QCOMPARE(shown(bench.editors, Field::I_InvoiceNumber), QStringLiteral("R-5"));
    QCOMPARE(bench.editors.DateiName(), QStringLiteral("open.xml"));
    // No clear ran at all, so the window was never reset before the load failed.
    QCOMPARE(bench.editors.clears, 0);
}

void TestNewInvoice::markPaidFileNotOpen_data()
{
    QTest::addColumn<QByteArray>("tail");  // the file's end before
    QTest::addColumn<QByteArray>("after"); // and after

    // PaidOn is added just before the closing tag, in the file's own indentation and line ends.
    QTest::newRow("open invoice: PaidOn added at the end")
        << QByteArray("  <Signature/>\r\n</Invoice>\r\n")
        << QByteArray("  <Signature/>\r\n  <PaidOn>2026-12-14</PaidOn>\r\n</Invoice>\r\n");
    // An existing PaidOn is replaced in place, not doubled.
    QTest::newRow("paid on another day: the date replaced")
        << QByteArray("  <Signature/>\r\n  <PaidOn>2026-11-02</PaidOn>\r\n</Invoice>\r\n")
        << QByteArray("  <Signature/>\r\n  <PaidOn>2026-12-14</PaidOn>\r\n</Invoice>\r\n");
}

// Another invoice than the window's: its file gains the date, every other byte as it was.
void TestNewInvoice::markPaidFileNotOpen()
{
    QFETCH(QByteArray, tail);
    QFETCH(QByteArray, after);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    QByteArray example = readFile(fixture(QStringLiteral("example-invoice.xml")));
    const QByteArray end("  <Signature/>\r\n</Invoice>\r\n");
    // The chop below removes exactly this tail, so the fixture must end with it.
    QVERIFY(example.endsWith(end));
    example.chop(end.size());
    const QString path = bench.folder.putData(QStringLiteral("17.xml"), example + tail);
    // The window names another file and holds a typed kind, so the checks below show the command
    // did not go through it.
    bench.editors.dateiName = QStringLiteral("other.xml");
    bench.editors.setFieldText(indexOf(Field::I_Kind), QStringLiteral("typed"));

    ScriptedMessages messages;
    QVERIFY(bench.document.markPaid(path, QDate(2026, 12, 14)));

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(readFile(path), example + after);
    // The window is not touched.
    QCOMPARE(bench.editors.paidOnText(), QString());
    QCOMPARE(shown(bench.editors, Field::I_Kind), QStringLiteral("typed"));
    // Hidden files are listed too, so no kept copy or temporary file may remain beside 17.xml.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"17.xml"});
}

void TestNewInvoice::markPaidFileNotOpenFails()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());

    ScriptedMessages messages;
    // A missing file fails with the loader's box and creates nothing in Data/.
    QVERIFY(!bench.document.markPaid(bench.data(QStringLiteral("gone.xml")), QDate(2026, 12, 14)));
    QCOMPARE(messages.texts(), QStringList{loadFailed});
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files), QStringList());

    // Not an invoice: the loader's reason, the file as it was.
    const QString other =
        bench.folder.putData(QStringLiteral("other.xml"), "<?xml version=\"1.0\"?>\r\n<List/>\r\n");
    messages.clear();
    // A well-formed file with the wrong main tag fails with the loader's format box and is left as
    // it was.
    QVERIFY(!bench.document.markPaid(other, QDate(2026, 12, 14)));
    QCOMPARE(messages.texts(),
             QStringList{"The file could not be loaded due to format errors (The main data tag "
                         "is missing)."});
    QCOMPARE(readFile(other), QByteArray("<?xml version=\"1.0\"?>\r\n<List/>\r\n"));

    // A reader error ends the command as Open's does; the file stays as it was.
    const QByteArray cut = invoiceFile("  <InvoiceNumber>7</Invoice");
    const QString broken = bench.folder.putData(QStringLiteral("broken.xml"), cut);
    messages.clear();
    // Badly formed XML throws XmlError out of markPaid instead of showing a box, and the file
    // stays as it was.
    QVERIFY_THROWS_EXCEPTION(XmlError, bench.document.markPaid(broken, QDate(2026, 12, 14)));
    QCOMPARE(readFile(broken), cut);
    QCOMPARE(messages.texts(), QStringList());
}

void TestNewInvoice::markPaidWriteFails_data()
{
    QTest::addColumn<bool>("open"); // the file is the window's
    QTest::newRow("another file") << false;
    QTest::newRow("the window's file: its field as before") << true;
}

// The disk is full: the warning, and the file as it was. The command runs in a child
// whose file size limit stops the write part-way.
void TestNewInvoice::markPaidWriteFails()
{
    QFETCH(bool, open);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // The fixture is loaded and written in the C locale, so its amounts keep their points.
    QLocale::setDefault(QLocale::c());
    const QByteArray example = readFile(fixture(QStringLiteral("example-invoice.xml")));
    const QString path = bench.folder.putData(QStringLiteral("17.xml"), example);
    if (open) {
        QVERIFY(bench.document.load(path));
        bench.editors.dateiName = QStringLiteral("17.xml");
    }

    ChildProcess::Options options;
    // 100 bytes is below the fixture's size, so the first file the command writes fails part-way.
    options.fileSizeLimit = 100;
    // The lambda runs in the child; the lines it returns come back as result.lines: boxes, then
    // whether it wrote, the window's paid field and its change state.
    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        ScriptedMessages boxes;
        const bool written = bench.document.markPaid(path, QDate(2026, 12, 14));
        return boxes.texts() << (written ? "written" : "not written")
                             << "field: " + bench.editors.paidOnText()
                             << (bench.document.hasUnsavedChanges() ? "changed" : "unchanged");
    });
    // On failure of the child itself, its problem text is printed.
    QVERIFY2(result.ok(), qPrintable(result.problem));

    // The first write to fail is that of the earlier version, which stops the save.
    QCOMPARE(result.lines,
             (QStringList{"The invoice was not saved: its earlier version could not be kept in "
                          "the folder \".versions\", and the file stays as it was:\r\nFile too "
                          "large",
                          "not written", "field: ", "unchanged"}));
    // Nothing changed on disk and nothing was left beside 17.xml, whether or not it was the
    // window's file.
    QCOMPARE(readFile(path), example);
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"17.xml"});
}

void TestNewInvoice::markPaidRefusesToWrite_data()
{
    QTest::addColumn<QString>("kind"); // "file" or "link" to a file outside Data/
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a character reference no file can hold")
        << "file" << invoiceFile("  <Customer>\r\n    <Name>Ring&#7;</Name>\r\n  </Customer>\r\n")
        << "A field holds a character that an invoice file cannot hold, such as a control "
           "character.";
    QTest::newRow("a link to a file outside Data/")
        << "link" << numbered("7") << "Too many levels of symbolic links";
}

// The save warning, and nothing written: the file as it was, a link still the link, and the
// file it points to with its bytes and mode.
void TestNewInvoice::markPaidRefusesToWrite()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    QString target = bench.data(QStringLiteral("x.xml"));
    if (kind == "link") {
        target = bench.folder.putFile(QStringLiteral("outside/file.xml"), content);
        // A known mode on the target, so the stat below can show the refusal did not change it.
        QVERIFY(setMode(target, 0600));
        // Creates the link x.xml in Data/ pointing at the file outside it.
        QVERIFY(QFile::link(target, bench.data(QStringLiteral("x.xml"))));
    } else {
        bench.folder.putData(QStringLiteral("x.xml"), content);
    }

    ScriptedMessages messages;
    QVERIFY(!bench.document.markPaid(bench.data(QStringLiteral("x.xml")), QDate(2026, 12, 14)));
    QCOMPARE(messages.texts(),
             QStringList{"The following error occured during the save process:\r\n" + reason});
    QCOMPARE(readFile(target), content);
    QCOMPARE(QFileInfo(bench.data(QStringLiteral("x.xml"))).isSymLink(), kind == "link");
    // System entries are listed as well, so a link replaced by another file or left beside it
    // would show here.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files | QDir::System | QDir::Hidden),
             QStringList{"x.xml"});
    struct stat status
    {
    };
    // stat follows the link, so the mode checked is that of the file outside Data/.
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    if (kind == "link")
        QCOMPARE(int(status.st_mode & 07777), 0600);
}

void TestNewInvoice::markPaidFileOpen_data()
{
    QTest::addColumn<bool>("edited"); // unsaved changes in the window
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("field"); // the window's Paid on afterwards
    QTest::addColumn<QByteArray>("number");

    const QString question = QStringLiteral(
        "\"17.xml\" has changes that are not saved. Save them together with the paid date?");
    // The number column is what the written file must hold: 18 only when the window's edit was
    // saved together with the date.
    QTest::newRow("unchanged: the field set and saved")
        << false << QList<MessageResult>() << true << today << QByteArray("17");
    QTest::newRow("unsaved changes, Yes: saved with the date")
        << true << QList<MessageResult>{MessageResult::Yes} << true << today << QByteArray("18");
    QTest::newRow("unsaved changes, Cancel: nothing written, nothing set")
        << true << QList<MessageResult>{MessageResult::Cancel} << false << "" << QByteArray("17");
}

// The file open in the window is saved from the window, so that a later Save cannot write the
// state before the date over it.
void TestNewInvoice::markPaidFileOpen()
{
    QFETCH(bool, edited);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(bool, written);
    QFETCH(QString, field);
    QFETCH(QByteArray, number);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    QLocale::setDefault(QLocale::c()); // the fixture's amounts as they are
    const QByteArray example = readFile(fixture(QStringLiteral("example-invoice.xml")));
    const QString path = bench.folder.putData(QStringLiteral("17.xml"), example);
    QVERIFY(bench.document.load(path));
    bench.editors.dateiName = QStringLiteral("17.xml");
    if (edited)
        bench.editors.setFieldText(indexOf(Field::I_InvoiceNumber), QStringLiteral("18"));
    // The German locale is set only after loading, so the fixture's amounts were read with points
    // while the date field now shows 14.12.2026.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    // The path is spelt with "./", so the command must still recognise it as the window's open
    // file.
    QCOMPARE(bench.document.markPaid(bench.data(QStringLiteral("./17.xml")), QDate(2026, 12, 14)),
             written);

    QCOMPARE(messages.count(), edited ? 1 : 0);
    if (edited)
        QCOMPARE(messages.last().text,
                 QStringLiteral("\"17.xml\" has changes that are not saved. Save them together "
                                "with the paid date?"));
    QCOMPARE(bench.editors.paidOnText(), field);
    // Only a cancelled question leaves the edit unsaved; the other rows end saved.
    QCOMPARE(bench.document.hasUnsavedChanges(), edited && !written);
    QByteArray expected = example;
    if (written) {
        // Expected bytes: the number that was saved, and PaidOn inserted before the closing tag.
        expected.replace("<InvoiceNumber>17<", "<InvoiceNumber>" + number + "<");
        expected.replace("  <Signature/>\r\n</Invoice>",
                         "  <Signature/>\r\n  <PaidOn>2026-12-14</PaidOn>\r\n</Invoice>");
    }
    QCOMPARE(readFile(path), expected);
    // A later Save writes what the file now holds.
    if (written) {
        // The window now holds the paid date, so a later Save writes the same bytes.
        QVERIFY(bench.document.save());
        QCOMPARE(readFile(path), expected);
    }
}

void TestNewInvoice::paidOnTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("tail"); // of the saved file; empty: not saved
    QTest::addColumn<QStringList>("boxes");

    const QByteArray paid("  <Signature/>\r\n  <PaidOn>2026-12-01</PaidOn>\r\n</Invoice>\r\n");
    // Each accepted form is stored as 2026-12-01.
    QTest::newRow("the locale's date") << "01.12.2026" << paid << QStringList();
    QTest::newRow("one-digit day and month") << "1.12.2026" << paid << QStringList();
    QTest::newRow("as stored, blanks around") << " 2026-12-01 " << paid << QStringList();
    // An empty or blank field writes no PaidOn element at all.
    QTest::newRow("empty: no element")
        << "" << QByteArray("  <Signature/>\r\n</Invoice>\r\n") << QStringList();
    QTest::newRow("blanks only: no element")
        << "   " << QByteArray("  <Signature/>\r\n</Invoice>\r\n") << QStringList();
    // A two-digit year is refused, and the box spells out the four-digit form.
    QTest::newRow("two-digit year: refused with the year written out")
        << "01.12.26" << QByteArray()
        << QStringList{"The paid date \"01.12.26\" has a two-digit year: write 01.12.2026. The "
                       "invoice was not saved."};
    QTest::newRow("no date: refused")
        << "last week" << QByteArray()
        << QStringList{"The paid date \"last week\" is not a date (Invoice Details page). The "
                       "invoice was not saved."};
    // A day that does not exist is refused like any text that is not a date.
    QTest::newRow("no such day: refused")
        << "31.02.2026" << QByteArray()
        << QStringList{"The paid date \"31.02.2026\" is not a date (Invoice Details page). The "
                       "invoice was not saved."};
}

void TestNewInvoice::paidOnTyped()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, tail);
    QFETCH(QStringList, boxes);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // Placeholder content, so a refused save can be shown to leave the file untouched.
    const QString path = bench.folder.putData(QStringLiteral("a.xml"), "earlier");
    bench.editors.dateiName = QStringLiteral("a.xml");
    bench.editors.setPaidOnText(typed);

    ScriptedMessages messages;
    // The save succeeds exactly in the rows that give an expected file tail.
    QCOMPARE(bench.document.save(), !tail.isEmpty());

    QCOMPARE(messages.texts(), boxes);
    if (tail.isEmpty()) {
        QCOMPARE(readFile(path), QByteArray("earlier"));
        return;
    }
    const QByteArray bytes = readFile(path);
    // On failure the written bytes are printed.
    QVERIFY2(bytes.endsWith(tail), bytes.constData());
    // Save Default writes no paid date, whatever the field holds.
    messages.queueAnswer(MessageResult::Yes);
    QVERIFY(bench.document.saveDefault());
    QVERIFY(!bench.folder.readData(QStringLiteral("Default.xml")).contains("PaidOn"));
}

void TestNewInvoice::paidOnRoundTrip_data()
{
    QTest::addColumn<QByteArray>("paidLine"); // in the file; empty: none
    QTest::addColumn<QString>("field");

    QTest::newRow("without a paid date: the field empty") << QByteArray() << "";
    // In the US English locale the stored 2012-02-20 is shown in its short date form, 2/20/2012,
    // and saved back as stored.
    QTest::newRow("paid: shown as the invoice date is written")
        << QByteArray("  <PaidOn>2012-02-20</PaidOn>\r\n") << "2/20/2012";
    // A stored text that is not a date is shown unchanged, yet cannot be saved back.
    QTest::newRow("a stored text that is no date: shown as it is")
        << QByteArray("  <PaidOn>soon</PaidOn>\r\n") << "soon";
}

// Open then Save writes the file as it was, byte for byte.
void TestNewInvoice::paidOnRoundTrip()
{
    QFETCH(QByteArray, paidLine);
    QFETCH(QString, field);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // The amounts with a point, as the fixture writes them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QByteArray bytes = readFile(fixture(QStringLiteral("example-invoice.xml")));
    // The row's PaidOn line, or nothing, goes in before the closing tag.
    bytes.replace("  <Signature/>\r\n</Invoice>", "  <Signature/>\r\n" + paidLine + "</Invoice>");
    const QString path = bench.folder.putData(QStringLiteral("17.xml"), bytes);

    ScriptedMessages messages;
    QVERIFY(bench.document.load(path));
    QCOMPARE(bench.editors.paidOnText(), field);
    QVERIFY(!bench.document.hasUnsavedChanges());
    // The save refuses the text with one box and leaves the file as loaded.
    if (field == "soon") {
        // Saving refuses what it cannot store as a date.
        QVERIFY(!bench.document.save(path, false));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(readFile(path), bytes);
        return;
    }
    // Every other row must write the file back byte for byte.
    QVERIFY(bench.document.save(path, false));
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(readFile(path), bytes);
}

// The paid date is part of what a question about unsaved changes looks at, and Reset All and
// Load Default empty it.
void TestNewInvoice::paidOnIsAChangeAndResets()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    // A template with a paid date added after the signature.
    bench.folder.putData(
        QStringLiteral("Default.xml"),
        QByteArray(templateFile)
            .replace("  <Signature/>\r\n", "  <Signature/>\r\n  <PaidOn>2026-01-01</PaidOn>\r\n"));
    ScriptedMessages messages;
    bench.document.loadDefault();
    // A template edited by hand to hold one still gives an open invoice.
    QCOMPARE(bench.editors.paidOnText(), QString());
    QVERIFY(!bench.document.hasUnsavedChanges());

    // Setting a paid date makes the window count as changed.
    bench.editors.setPaidOnText(QStringLiteral("01.12.2026"));
    QVERIFY(bench.document.hasUnsavedChanges());
    // The same day written another way is no change.
    bench.document.save(bench.data(QStringLiteral("a.xml")), false);
    bench.editors.setPaidOnText(QStringLiteral("2026-12-01"));
    QVERIFY(!bench.document.hasUnsavedChanges());

    // Yes answers resetAll's question, after which the paid field is empty.
    messages.queueAnswer(MessageResult::Yes);
    bench.document.resetAll();
    QCOMPARE(bench.editors.paidOnText(), QString());

    bench.editors.setPaidOnText(QStringLiteral("01.12.2026"));
    // loadDefault asks newQuestion first because the paid date is an unsaved change; No drops it
    // and the template loads with the field empty.
    messages.queueAnswer(MessageResult::No);
    bench.document.loadDefault();
    QCOMPARE(bench.editors.paidOnText(), QString());
    // The boxes seen, in order: resetAll's question, then loadDefault's question about unsaved
    // changes.
    QCOMPARE(messages.texts(),
             (QStringList{"Do you really want to start with a blank document?\n\nNote:\nThe "
                          "initial values can be retrieved by loading the default values in the "
                          "menu \"&File/&Load Default\".",
                          newQuestion}));
}

// A main that starts no GUI application; these tests use only fake windows.
QTEST_GUILESS_MAIN(TestNewInvoice)
#include "tst_newinvoice.moc"
