/*
 * Tests start-up of the main window against temporary program folders.
 * Installation::fromProgramFile places every working folder and tool beside the program file. In
 * the variants rows, files are laid out under Styles/, Signatures/ and Data/, startMainWindow runs
 * on a fresh TForm1 while ScriptedMessages records each box, and the test then checks the boxes,
 * the termination flag, the offered lists, the labels and the loaded fields. The shipped invoices
 * are then loaded with a fixed clock and the C locale and must start without a single box.
 */
#include "app/Startup.h"
#include "help/HelpKey.h"
#include "platform/Installation.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TForm1.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QTest>

using namespace tv;

namespace {

// The box text for a folder without usable style sheets; every row that expects termination lists
// it first.
const QString noStyleSheets =
    QStringLiteral("No style sheets were found! The program will therefore be terminated!");

// Collects item texts from index 0 upwards, so the signature list's placeholder stays at position
// 0; an empty combo box gives an empty list.
QStringList entriesOf(const QComboBox *list)
{
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->itemText(i));
    return entries;
}

// The found entries in a stable order; the search's own order is the file system's.
QStringList sorted(QStringList list)
{
    // The sort is case-sensitive, so "A.XSL" comes before "b.xsl"; the argument is a copy, so the
    // caller's list keeps the form's order.
    list.sort();
    return list;
}

// Names ending in "/" become folders.
void put(TempProgramFolder &folder, const QString &subfolder, const QStringList &names)
{
    for (const QString &name : names) {
        // A row can hold a folder named like a style sheet, for example "folder.xsl/", which must
        // not be listed.
        if (name.endsWith(u'/'))
            QVERIFY(QDir().mkpath(folder.path(subfolder + name)));
        else
            folder.putFile(subfolder + name, "content");
    }
}

} // namespace

// Each slot builds its own temporary folder, so rows never see each other's files.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void foldersBesideTheProgram();
    void variants_data();
    void variants();
    void shippedInvoicesLoad_data();
    void shippedInvoicesLoad();
};

// The space in the path must survive, each folder gets a trailing slash, and the Python
// interpreter is an absolute system path rather than one beside the program.
void TestStartup::foldersBesideTheProgram()
{
    const Installation workspace =
        Installation::fromProgramFile(QStringLiteral("/opt/tally vane/Tallyvane"));
    QCOMPARE(workspace.programDir, QStringLiteral("/opt/tally vane/"));
    QCOMPARE(workspace.dataDir, QStringLiteral("/opt/tally vane/Data/"));
    QCOMPARE(workspace.signatureDir, QStringLiteral("/opt/tally vane/Signatures/"));
    QCOMPARE(workspace.styleDir, QStringLiteral("/opt/tally vane/Styles/"));
    QCOMPARE(workspace.renderWorker, QStringLiteral("/opt/tally vane/tallyvane-render"));
    QCOMPARE(workspace.pdfScript, QStringLiteral("/opt/tally vane/tallyvane-pdf.py"));
    QCOMPARE(workspace.printModule, QStringLiteral("/opt/tally vane/tallyvane-print"));
    QCOMPARE(workspace.python, QStringLiteral("/usr/bin/python3"));
    QCOMPARE(workspace.helpFileName, QStringLiteral("Tallyvane.chm"));
}

// In the kind column, the I_Kind field text expected after start-up is empty when nothing was
// loaded.
void TestStartup::variants_data()
{
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QString>("defaultXml"); // fixture copied as Data/Default.xml, "/" a folder
    QTest::addColumn<QStringList>("styleEntries");
    QTest::addColumn<QStringList>("signatureEntries"); // after "<no signature>"
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("terminate");
    QTest::addColumn<QString>("kind");

    const QStringList standard{"Standard.xsl"};

    QTest::newRow("one style sheet and nothing else")
        << standard << QStringList() << "" << standard << QStringList() << QStringList() << false
        << "";
    QTest::newRow("no style sheet")
        << QStringList() << QStringList() << "" << QStringList{"<no style sheet>"} << QStringList()
        << QStringList{noStyleSheets} << true << "";
    // A dot-file and a folder both fail as style sheets, so this ends the same way as an empty
    // Styles/.
    QTest::newRow("only folders and hidden style sheets")
        << QStringList{".hidden.xsl", "folder.xsl/"} << QStringList() << ""
        << QStringList{"<no style sheet>"} << QStringList() << QStringList{noStyleSheets} << true
        << "";
    // The extension is matched without regard to case, but the bare name "xsl" and other
    // extensions are left out.
    QTest::newRow("extension in capitals listed, other files not")
        << QStringList{"A.XSL", "b.xsl", "notes.txt", "xsl"} << QStringList() << ""
        << QStringList{"A.XSL", "b.xsl"} << QStringList() << QStringList() << false << "";
    // Any file name with an extension is offered, whatever the type: "a.b.c" counts, while "logo",
    // ".png" and the folder "old.png/" do not.
    QTest::newRow("signatures: only files whose names have an extension")
        << standard << QStringList{"logo", "logo.png", ".png", "old.png/", "sign.PNG", "a.b.c"}
        << "" << standard << QStringList{"a.b.c", "logo.png", "sign.PNG"} << QStringList() << false
        << "";
    QTest::newRow("Default.xml loaded")
        << standard << QStringList{"sign.png"} << "full.xml" << standard << QStringList{"sign.png"}
        << QStringList() << false << "Invoice";
    QTest::newRow("Default.xml a folder: reset without a word")
        << standard << QStringList() << "/" << standard << QStringList() << QStringList() << false
        << "";
    // Termination is requested, yet Default.xml still loads; the style sheet it names is missing
    // from the empty list, so a second box reports the replacement.
    QTest::newRow("no style sheet: Default.xml still loaded")
        << QStringList() << QStringList{"sign.png"} << "full.xml" << QStringList{"<no style sheet>"}
        << QStringList{"sign.png"}
        << QStringList{noStyleSheets, "The style sheet \"Standard.xsl\" is not available. It was "
                                      "replaced by \"<no style sheet>\"."}
        << true << "Invoice";
    // The reader's own error text is shown and start-up continues with empty fields.
    QTest::newRow("Default.xml the reader refuses: error box, start-up goes on")
        << standard << QStringList() << "empty.xml" << standard << QStringList()
        << QStringList{"Unsupported string encoding."} << false << "";
}

void TestStartup::variants()
{
    QFETCH(QStringList, styles);
    QFETCH(QStringList, signatures);
    QFETCH(QString, defaultXml);
    QFETCH(QStringList, styleEntries);
    QFETCH(QStringList, signatureEntries);
    QFETCH(QStringList, messages);
    QFETCH(bool, terminate);
    QFETCH(QString, kind);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    put(folder, QStringLiteral("Styles/"), styles);
    put(folder, QStringLiteral("Signatures/"), signatures);
    // "/" stands for a folder named Default.xml in Data/, and an empty value for no file at all.
    if (defaultXml == "/")
        QVERIFY(QDir().mkpath(folder.dataDir() + "Default.xml"));
    else if (!defaultXml.isEmpty())
        folder.copyToData(QStringLiteral(TALLYVANE_TEST_DATA "/load/") + defaultXml,
                          QStringLiteral("Default.xml"));

    // The recorder is created before startMainWindow, so every box shown during start-up lands in
    // it.
    ScriptedMessages boxes;
    TForm1 form;
    const StartupResult result = startMainWindow(form, folder.installation());

    QCOMPARE(boxes.texts(), messages);
    QCOMPARE(result.terminationRequested, terminate);
    // Only the first box is checked for kind and buttons; in the terminating rows that box is the
    // no-style-sheet error.
    if (terminate) {
        QCOMPARE(boxes.requests().first().kind, MessageKind::Error);
        QCOMPARE(boxes.requests().first().buttons, MessageButtons::Ok);
    }

    // The form keeps the temporary folder's paths even when termination is requested.
    QCOMPARE(form.installation().dataDir, folder.dataDir());
    QCOMPARE(form.installation().styleDir, folder.styleDir());
    QCOMPARE(form.installation().signatureDir, folder.signatureDir());
    QCOMPARE(form.installation().helpFileName, QStringLiteral("Tallyvane.chm"));

    const QStringList offered = entriesOf(form.I_Signature());
    QCOMPARE(offered.value(0), QStringLiteral("<no signature>"));
    // Only the entries after the placeholder are sorted, because the search returns files in the
    // file system's order.
    QCOMPARE(sorted(offered.mid(1)), signatureEntries);
    QCOMPARE(sorted(entriesOf(form.O_Style())), styleEntries);

    // The label texts keep a CR LF line break before the note in brackets.
    QCOMPARE(form.findChild<QLabel *>("Label5")->text(), QStringLiteral("Name\r\n(multiline)"));
    QCOMPARE(form.findChild<QLabel *>("Label2")->text(), QStringLiteral("Street\r\n(multiline)"));

    QCOMPARE(form.fieldText(indexOf(Field::I_Kind)), kind);
    // sign.png is selected only when an invoice was loaded and that file exists; otherwise the
    // placeholder stays current.
    const bool loadedSignature = kind == "Invoice" && signatures.contains("sign.png");
    QCOMPARE(form.I_Signature()->currentText(),
             loadedSignature ? QStringLiteral("sign.png") : QStringLiteral("<no signature>"));
    if (kind.isEmpty())
        QCOMPARE(form.O_Style()->currentIndex(), 0);
    // Loading Default.xml at start-up sets no document name, so the title ends with the dash.
    QCOMPARE(form.DateiName(), QString());
    QCOMPARE(form.windowTitle(), QStringLiteral("Tallyvane - "));
}

void TestStartup::shippedInvoicesLoad_data()
{
    QTest::addColumn<QString>("source"); // under data/template, started as Data/Default.xml
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("date"); // on 5 January 2027 in the C locale
    QTest::addColumn<QString>("iban");
    QTest::addColumn<QString>("salutation");

    // The neutral template's date field shows the mock clock's day as the C locale writes it,
    // while the example keeps its own date.
    QTest::newRow("the neutral template") << "Default.xml"
                                          << "Standard.xsl"
                                          << "<no signature>"
                                          << "5 Jan 2027"
                                          << ""
                                          << "";
    QTest::newRow("the example") << "Example.xml"
                                 << "Standard.xsl"
                                 << "example-signature.png"
                                 << "14.12.2026"
                                 << "DE65 9991 2345 0012 3456 78"
                                 << "Dear Ms Keller,";
}

// The invoices shipped in Data/ load beside the shipped style sheets and signature without a
// single box.
void TestStartup::shippedInvoicesLoad()
{
    QFETCH(QString, source);
    QFETCH(QString, style);
    QFETCH(QString, signature);
    QFETCH(QString, date);
    QFETCH(QString, iban);
    QFETCH(QString, salutation);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QString sourceDir = QStringLiteral(TALLYVANE_SOURCE_DIR "/data/");
    // Only the names matter, so each shipped sheet is copied as an empty file, and the signature
    // likewise.
    for (const QString &sheet : QDir(sourceDir + "styles").entryList({"*.xsl"}, QDir::Files))
        folder.putFile("Styles/" + sheet, QByteArray());
    folder.putFile(QStringLiteral("Signatures/example-signature.png"), QByteArray());
    folder.copyToData(sourceDir + "template/" + source, QStringLiteral("Default.xml"));

    // The locale is set before the form exists; setDefault is process-wide and stays for the rest
    // of the run.
    QLocale::setDefault(QLocale::c());
    MockClock clock(QDate(2027, 1, 5));
    ScriptedMessages boxes;
    TForm1 form;
    const StartupResult result = startMainWindow(form, folder.installation());

    QCOMPARE(boxes.texts(), QStringList());
    QVERIFY(!result.terminationRequested);
    // This line ties the test to the exact set of sheets in data/styles.
    QCOMPARE(sorted(entriesOf(form.O_Style())),
             (QStringList{"Standard-Deutsch.xsl", "Standard.xsl"}));
    QCOMPARE(form.O_Style()->currentText(), style);
    QCOMPARE(form.I_Signature()->currentText(), signature);
    QCOMPARE(form.fieldText(indexOf(Field::I_Kind)), QStringLiteral("Invoice"));
    QCOMPARE(form.fieldText(indexOf(Field::I_Currency)), QStringLiteral("EUR"));
    QCOMPARE(form.fieldText(indexOf(Field::I_InvoiceDate)), date);
    QCOMPARE(form.fieldText(indexOf(Field::Me_IBAN)), iban);
    QCOMPARE(form.fieldText(indexOf(Field::C_Salutation)), salutation);
}

// QTEST_MAIN builds the application object that the widgets in these tests need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
