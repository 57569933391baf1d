/*
 * Drives the document commands (open, save, save as, save default, load default, reset) and the
 * output commands (show, export PDF, print, e-invoice, send) of a Bench, and checks the boxes
 * shown, the names the dialogs were offered, the document's name afterwards and the bytes left in
 * the data folder. Each test builds a Bench, fills the editors, sets the window's answer hooks,
 * queues the answers the message boxes will give, runs one command and compares. Most slots are
 * data-driven: QtTest calls the `_data` slot to add columns and rows, then runs the slot of the
 * same name once per row, which fetches them with QFETCH. PDF rendering runs a shell script named
 * by the test, so exit codes, stderr lines and the file written can be chosen per row.
 */
#include "document/FieldTable.h"
#include "operations/DocumentCommands.h"
#include "operations/OutputCommands.h"
#include "support/ChildProcess.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/FixtureFiles.h"
#include "support/OpenRecorder.h"
#include "support/PdfStandIn.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>

using namespace tv;

namespace {

// A name question's answer that stands for the user cancelling the dialog.
const QString cancelled = QStringLiteral("<cancelled>");

// Asked before a file named exactly "Default.xml" is written as the template; the saving rows show
// that Yes writes it and No or a closed box writes nothing.
const QString defaultQuestion = QStringLiteral("Do you want to save the data as default?");
// Asked by the output commands when the invoice has no name yet; the tests compare box texts
// exactly, so this wording has to match the program's.
const QString showQuestion = QStringLiteral(
    "The file must be saved before it can be displayed. Do you want to save the file?");
// The save failure box as the tests provoke it, by removing Data/ or by saving under a "gone/"
// folder; the system's text follows a "\r\n" line break.
const QString saveFailed = QStringLiteral(
    "The following error occured during the save process:\r\nNo such file or directory");
// The load failure box, with a plain "\n" and the same system text; it shows up for a missing file
// in open, load default and a failed load.
const QString loadFailed =
    QStringLiteral("The following error occurred while loading:\nNo such file or directory");
// Built with the default menu names; resetAll() shows that the quoted menu path follows the
// window's fileMenu and loadDefault strings.
const QString resetQuestion = QStringLiteral(
    "Do you really want to start with a blank document?\n\nNote:\nThe initial values can be "
    "retrieved by loading the default values in the menu \"&File/&Load Default\".");
// Asked by the output commands for an invoice that has a name but differs from what was last
// loaded or saved.
const QString outputQuestion =
    QStringLiteral("The invoice has changes that are not saved. Save them first?");

// Content put into files that a command must leave alone; afterwards they are compared byte for
// byte against it.
const QByteArray earlier = "earlier content";
// What a saved ordinary document must contain for the date that saving() types in: CRLF line ends
// and a two-space indent.
const QByteArray datedLine = "\r\n  <InvoiceDate>3 Mar 2024</InvoiceDate>\r\n";
// A template save writes the date element empty, although saving() still finds "3 Mar 2024" in the
// editors afterwards.
const QByteArray emptyDateLine = "\r\n  <InvoiceDate/>\r\n";

// TALLYVANE_TEST_DATA is a string literal macro joined at compile time with "/load/", so the
// result is an absolute path under that fixture folder.
QString fixture(const QString &name)
{
    return QStringLiteral(TALLYVANE_TEST_DATA "/load/") + name;
}

// A name question that gives the same answer each time and notes what it was offered.
struct NameQuestion
{
    // The answer is read only when the hook runs, so a test may change it after Bench has
    // installed the hook.
    explicit NameQuestion(const QString &answer) : answer(answer) {}

    // The lambda captures this, so the NameQuestion has to live as long as the window that holds
    // the hook; Bench keeps both as members.
    FakeCommandWindow::Question function()
    {
        return [this](const QString &proposed) -> std::optional<QString> {
            // Every call is recorded, cancelled ones too; the tests compare this list to learn how
            // often the dialog was opened and with which proposal.
            proposals.append(proposed);
            // The cancel marker is matched as a string, so any other answer, even an empty one, is
            // returned as a name.
            if (answer == cancelled)
                return std::nullopt;
            return answer;
        };
    }

    // What every call returns; cancelled turns it into std::nullopt.
    QString answer;
    // One entry per call, in call order; an empty string means the dialog was opened with no name
    // proposed.
    QStringList proposals;
};

// The commands over fake editors and a throw-away program folder.
struct Bench
{
    // Members are built in declaration order, so folder exists before installation is taken from
    // it, and document and output get editors, window and installation after these are built; the
    // hooks are set in the body, once saveName and loadName exist too.
    Bench() : installation(folder.installation())
    {
        window.saveName = saveName.function();
        window.loadName = loadName.function();
    }

    // A saved invoice "shown.xml" and its style sheet, for the commands that render it.
    bool saveShown()
    {
        // The style sheet has to be in place before any command renders the saved invoice.
        folder.putStyle(QStringLiteral("Standard.xsl"));
        // Returns whether the save wrote the file; the tests wrap it in QVERIFY so a failed
        // fixture stops the test early.
        return document.save(folder.dataDir() + "shown.xml", false);
    }

    // Plain files only, sorted by name, and without hidden ones; the checks that must also see
    // dot-files left by a write list the folder with QDir::Hidden themselves.
    QStringList dataFiles() const
    {
        return QDir(folder.dataDir()).entryList(QDir::Files, QDir::Name);
    }

    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    NameQuestion saveName{cancelled};
    NameQuestion loadName{cancelled};
    DocumentCommands document{editors, window, installation};
    OutputCommands output{editors, window, installation, document};
};

// Which of the three save slots saving() calls for a row.
enum class Command
{
    Save,
    SaveAs,
    SaveDefault
};

// The commands that would lose or leave out unsaved changes; Close is what closing the window
// asks of the commands.
enum class Guarded
{
    Close,
    Open,
    LoadDefault,
    ResetAll,
    ShowInvoice,
    ExportPdf,
    Print
};

// The three commands whose address check addressMustFitTheWindow() runs.
enum class Output
{
    Show,
    Export,
    Print
};

// Every command that sends the invoice out.
enum class Outgoing
{
    Show,
    ExportPdf,
    ExportEInvoice,
    Print,
    Send
};

// PATH without any program while it lives, so that Send by E-mail finds no mail program.
class NoProgramsOnPath
{
public:
    // m_empty is declared first and so already exists when PATH is pointed at it; a PATH holding
    // one empty folder finds no program at all.
    NoProgramsOnPath() : m_path(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(m_empty.path()));
    }
    // PATH goes back to the value saved at construction, also when the test ends early.
    ~NoProgramsOnPath() { qputenv("PATH", m_path); }
    // Not copyable, so only one object ever restores the saved PATH.
    NoProgramsOnPath(const NoProgramsOnPath &) = delete;
    NoProgramsOnPath &operator=(const NoProgramsOnPath &) = delete;

private:
    // Removed with this object, after the destructor body has put PATH back.
    QTemporaryDir m_empty;
    QByteArray m_path;
};

} // namespace

// Registers the enums with the meta-type system, which QTest::addColumn and QFETCH need to store
// them in a row.
Q_DECLARE_METATYPE(Outgoing)
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Guarded)
Q_DECLARE_METATYPE(Output)

class TestFileCommandsLogic : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each slot ending in `_data` before the slot of the same name and then that slot
    // once for each of its rows.
    void open_data();
    void open();
    void saving_data();
    void saving();
    void showInvoice_data();
    void showInvoice();
    void exportPdf_data();
    void exportPdf();
    void exportPdfTargetFaults_data();
    void exportPdfTargetFaults();
    void pdfCommandsKeepTheEngineReady_data();
    void pdfCommandsKeepTheEngineReady();
    void print_data();
    void print();
    void loadDefault_data();
    void loadDefault();
    void resetAll_data();
    void resetAll();
    void unsavedChanges_data();
    void unsavedChanges();
    void whatCountsAsAChange();
    void addressMustFitTheWindow_data();
    void addressMustFitTheWindow();
    void totalMustMatchTheLines_data();
    void totalMustMatchTheLines();
    void withoutQuestionsNothingHappens();
    void pagesGoToOnePrivateFolder();
};

// Open with each kind of answer to the load dialog, starting from a document named "old.xml" whose
// invoice number reads "earlier".
void TestFileCommandsLogic::open_data()
{
    QTest::addColumn<QString>("answer"); // the load question's answer
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("number"); // I_InvoiceNumber afterwards

    // a.xml is a copy of the full.xml fixture, whose invoice number the row expects to be 17
    // afterwards.
    QTest::newRow("OK: loaded and named") << "a.xml" << QStringList() << "a.xml"
                                          << "17";
    QTest::newRow("cancelled: nothing changes") << cancelled << QStringList() << "old.xml"
                                                << "earlier";
    // A name with a control character is refused before any load, so the fields and the name both
    // stay.
    QTest::newRow("a name with a line break: refused, nothing loaded, the name kept")
        << "a\nb.xml" << QStringList{"The file name must not contain control characters."}
        << "old.xml"
        << "earlier";
    // Loading a file that is not there resets the fields, so the number is empty, yet the chosen
    // name is still taken.
    QTest::newRow("a file that is not there: fields reset, the chosen name kept")
        << "gone.xml" << QStringList{loadFailed} << "gone.xml"
        << "";
}

// Runs Open once per row and checks what the dialogs were offered, the boxes, the fields and that
// Data/ holds only a.xml.
void TestFileCommandsLogic::open()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, boxes);
    QFETCH(QString, nameAfter);
    QFETCH(QString, number);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // Copies the fixture into Data/ under the name the load dialog will answer with.
    bench.folder.copyToData(fixture(QStringLiteral("full.xml")), QStringLiteral("a.xml"));
    // The signature the file names.
    bench.editors.signatures.append(QStringLiteral("sign.png"));
    // A marker value: if it is still there afterwards, nothing was loaded.
    bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("earlier"));
    bench.editors.dateiName = QStringLiteral("old.xml");
    // The load dialog's hook returns this answer, or std::nullopt for the cancel marker.
    bench.loadName.answer = answer;

    // Created before the command so that the boxes it shows are collected here for the comparison
    // below.
    ScriptedMessages messages;
    bench.document.open();

    // The load dialog was opened once, offering the current name; no save question came first
    // because nothing had been loaded or saved yet, so the typed value counted as no change.
    QCOMPARE(bench.loadName.proposals, QStringList{"old.xml"});
    QCOMPARE(bench.saveName.proposals, QStringList());
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(bench.editors.values.text(Field::I_InvoiceNumber), number);
    QCOMPARE(bench.editors.DateiName(), nameAfter);
    // Open writes nothing into the data folder.
    QCOMPARE(bench.dataFiles(), QStringList{"a.xml"});
}

// Save, Save As and Save Default from several starting names, with each dialog and box answer,
// with and without a data folder.
void TestFileCommandsLogic::saving_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("answer"); // the save question's answer
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<bool>("dataFolder"); // false: Data/ is missing
    QTest::addColumn<QStringList>("proposals");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("written"); // the file saved; empty: none
    QTest::addColumn<QByteArray>("dateLine");

    // The box answers queued for a row; saving() also checks that none is left over, so every
    // listed answer must be asked for.
    const QList<MessageResult> none;
    const QList<MessageResult> yes{MessageResult::Yes};
    const QList<MessageResult> no{MessageResult::No};
    const QList<MessageResult> closed{MessageResult::Cancel};
    const QStringList noProposal;
    // The only box a row expects when the template question comes up.
    const QStringList asked{defaultQuestion};

    // With no name, Save opens the save dialog with an empty proposal and takes the chosen name.
    QTest::newRow("save without a name, OK: saved as the chosen name")
        << Command::Save << ""
        << "new.xml" << none << true << QStringList{""} << QStringList() << "new.xml"
        << "new.xml" << datedLine;
    QTest::newRow("save without a name, cancelled: nothing")
        << Command::Save << "" << cancelled << none << true << QStringList{""} << QStringList()
        << ""
        << "" << QByteArray();
    // Only the exact name "Default.xml" brings the template question; Yes writes the template,
    // with its date element empty.
    QTest::newRow("save Default.xml, Yes: the template")
        << Command::Save << "Default.xml" << cancelled << yes << true << noProposal << asked
        << "Default.xml"
        << "Default.xml" << emptyDateLine;
    QTest::newRow("save Default.xml, No: nothing")
        << Command::Save << "Default.xml" << cancelled << no << true << noProposal << asked
        << "Default.xml"
        << "" << QByteArray();
    QTest::newRow("save Default.xml, box closed: nothing")
        << Command::Save << "Default.xml" << cancelled << closed << true << noProposal << asked
        << "Default.xml"
        << "" << QByteArray();
    // The name check is case-sensitive: "default.xml" is an ordinary document and is written at
    // once with its date.
    QTest::newRow("save default.xml with a small d: saved at once with its date")
        << Command::Save << "default.xml" << cancelled << none << true << noProposal
        << QStringList() << "default.xml"
        << "default.xml" << datedLine;
    QTest::newRow("save another name: saved at once")
        << Command::Save << "old.xml" << cancelled << none << true << noProposal << QStringList()
        << "old.xml"
        << "old.xml" << datedLine;
    QTest::newRow("save as, OK: named and saved")
        << Command::SaveAs << "old.xml"
        << "new.xml" << none << true << QStringList{"old.xml"} << QStringList() << "new.xml"
        << "new.xml" << datedLine;
    QTest::newRow("save as, cancelled: name kept, nothing saved")
        << Command::SaveAs << "old.xml" << cancelled << none << true << QStringList{"old.xml"}
        << QStringList() << "old.xml"
        << "" << QByteArray();
    // With Data/ removed the write fails and shows saveFailed, yet the document still carries the
    // chosen name.
    QTest::newRow("save as, the save fails: the chosen name kept")
        << Command::SaveAs << "old.xml"
        << "new.xml" << none << false << QStringList{"old.xml"} << QStringList{saveFailed}
        << "new.xml"
        << "" << QByteArray();
    // Save As never asks the template question, even for "Default.xml"; the file is written as an
    // ordinary document, date included.
    QTest::newRow("save as Default.xml: an ordinary document with its date")
        << Command::SaveAs << "old.xml"
        << "Default.xml" << none << true << QStringList{"old.xml"} << QStringList() << "Default.xml"
        << "Default.xml" << datedLine;
    // Save Default asks the template question whatever the current name; Yes writes Default.xml
    // and renames the document to it.
    QTest::newRow("save default, Yes: the template, named")
        << Command::SaveDefault << "old.xml" << cancelled << yes << true << noProposal << asked
        << "Default.xml"
        << "Default.xml" << emptyDateLine;
    QTest::newRow("save default, No: nothing") << Command::SaveDefault << "old.xml" << cancelled
                                               << no << true << noProposal << asked << "old.xml"
                                               << "" << QByteArray();
    QTest::newRow("save default, box closed: nothing")
        << Command::SaveDefault << "old.xml" << cancelled << closed << true << noProposal << asked
        << "old.xml"
        << "" << QByteArray();
}

// Runs one save command per row and checks dialogs, boxes, the name, the editors and every file in
// Data/.
void TestFileCommandsLogic::saving()
{
    QFETCH(Command, command);
    QFETCH(QString, before);
    QFETCH(QString, answer);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(bool, dataFolder);
    QFETCH(QStringList, proposals);
    QFETCH(QStringList, boxes);
    QFETCH(QString, nameAfter);
    QFETCH(QString, written);
    QFETCH(QByteArray, dateLine);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // All three names hold the marker content first, so the check below sees which single file was
    // overwritten and that the others kept their bytes.
    const QStringList present{"Default.xml", "default.xml", "old.xml"};
    for (const QString &name : present)
        bench.folder.putData(name, earlier);
    // Removing Data/ after filling it makes every write fail with the system's "No such file or
    // directory".
    if (!dataFolder)
        QVERIFY(QDir(bench.folder.dataDir()).removeRecursively());
    // The kind and the date are what the written file is searched for below.
    bench.editors.values.setText(Field::I_Kind, QStringLiteral("Invoice"));
    bench.editors.values.setText(Field::I_InvoiceDate, QStringLiteral("3 Mar 2024"));
    bench.editors.dateiName = before;
    bench.saveName.answer = answer;

    ScriptedMessages messages;
    // Queued in order; each box the command shows takes the next answer.
    for (MessageResult box : answers)
        messages.queueAnswer(box);
    switch (command) {
    case Command::Save:
        bench.document.save();
        break;
    case Command::SaveAs:
        bench.document.saveAs();
        break;
    case Command::SaveDefault:
        bench.document.saveDefault();
        break;
    }

    QCOMPARE(bench.saveName.proposals, proposals);
    QCOMPARE(bench.loadName.proposals, QStringList());
    QCOMPARE(messages.texts(), boxes);
    // Every queued answer was used, so the command showed exactly the boxes the row expects.
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(bench.editors.DateiName(), nameAfter);
    // Saving reads the editors only.
    QCOMPARE(bench.editors.clears, 0);
    // Even a template save, which writes the date empty, leaves the date in the editors.
    QCOMPARE(bench.editors.values.text(Field::I_InvoiceDate), QStringLiteral("3 Mar 2024"));

    // A failed save must not create the data folder again.
    if (!dataFolder) {
        QVERIFY(!QFileInfo::exists(bench.folder.dataDir()));
        return;
    }
    // The expected listing: the three starting files plus the written one if it is new, sorted the
    // way dataFiles() sorts.
    QStringList files = present;
    if (!written.isEmpty() && !files.contains(written))
        files.append(written);
    files.sort();
    QCOMPARE(bench.dataFiles(), files);
    // Files other than the written one must still hold the marker; the written one must carry the
    // kind line and the row's date line.
    for (const QString &name : files) {
        const QByteArray bytes = bench.folder.readData(name);
        if (name != written) {
            QCOMPARE(bytes, earlier);
            continue;
        }
        QVERIFY2(bytes.contains("\r\n  <Kind>Invoice</Kind>\r\n"), bytes.constData());
        QVERIFY2(bytes.contains(dateLine), bytes.constData());
    }
}

// Show Invoice on an invoice saved as "shown.xml" with number R-1, then left as is or changed to
// R-2 and unnamed.
void TestFileCommandsLogic::showInvoice_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("number"); // I_InvoiceNumber at the command; "R-1" was saved
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QString>("answer");  // the save question's answer
    QTest::addColumn<bool>("dataFolder"); // false: Data/ goes after "shown.xml" was saved
    QTest::addColumn<QStringList>("proposals");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("written"); // the file the command saved; empty: none
    QTest::addColumn<QString>("page");    // the number on the page opened; empty: none

    const QList<MessageResult> none;
    const QList<MessageResult> yes{MessageResult::Yes};
    const QStringList asked{showQuestion};

    // Named and unchanged since the save: no box, nothing written, the page shows the saved number
    // R-1.
    QTest::newRow("with a name, unchanged since the save: the file, nothing asked")
        << "shown.xml"
        << "R-1" << none << cancelled << true << QStringList() << QStringList() << "shown.xml"
        << ""
        << "R-1";
    QTest::newRow("without a name, No: nothing")
        << ""
        << "R-2" << QList<MessageResult>{MessageResult::No} << cancelled << true << QStringList()
        << asked << ""
        << ""
        << "";
    QTest::newRow("without a name, box closed: nothing")
        << ""
        << "R-2" << QList<MessageResult>{MessageResult::Cancel} << cancelled << true
        << QStringList() << asked << ""
        << ""
        << "";
    // After Yes the save dialog opens with an empty proposal; cancelling it ends the command with
    // nothing saved or shown.
    QTest::newRow("without a name, Yes, dialog cancelled: nothing")
        << ""
        << "R-2" << yes << cancelled << true << QStringList{""} << asked << ""
        << ""
        << "";
    // With Data/ removed the save fails after Yes; the name is still taken, only the save warning
    // follows the question, and no page opens.
    QTest::newRow("without a name, Yes, the save fails: only the save warning")
        << ""
        << "R-2" << yes << "fresh.xml" << false << QStringList{""}
        << QStringList{showQuestion, saveFailed} << "fresh.xml"
        << ""
        << "";
    // Yes and a name: the invoice is written as fresh.xml with R-2 and its page opened.
    QTest::newRow("without a name, Yes, OK: saved, named, shown")
        << ""
        << "R-2" << yes << "fresh.xml" << true << QStringList{""} << asked << "fresh.xml"
        << "fresh.xml"
        << "R-2";
}

// Saves shown.xml with R-1, then sets up the row's number, name and folder, runs Show Invoice and
// checks dialogs, boxes, the page and the files.
void TestFileCommandsLogic::showInvoice()
{
    QFETCH(QString, before);
    QFETCH(QString, number);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QString, answer);
    QFETCH(bool, dataFolder);
    QFETCH(QStringList, proposals);
    QFETCH(QStringList, boxes);
    QFETCH(QString, nameAfter);
    QFETCH(QString, written);
    QFETCH(QString, page);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.putStyle(QStringLiteral("Standard.xsl"));
    bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("R-1"));
    // The file the named row shows; it is saved before the number changes, so only the R-1 row
    // matches it.
    QVERIFY(bench.document.save(bench.folder.dataDir() + "shown.xml", false));
    // Kept to prove afterwards that showing only read the file.
    const QByteArray saved = bench.folder.readData(QStringLiteral("shown.xml"));
    bench.editors.values.setText(Field::I_InvoiceNumber, number);
    // Removed after the save, so shown.xml is gone with it and any later save fails.
    if (!dataFolder)
        QVERIFY(QDir(bench.folder.dataDir()).removeRecursively());
    bench.editors.dateiName = before;
    bench.saveName.answer = answer;

    ScriptedMessages messages;
    for (MessageResult box : answers)
        messages.queueAnswer(box);
    // The recorder collects the paths the command asks the system to open; the test reads the page
    // back through them.
    OpenRecorder shell;
    bench.output.showInvoice();

    QCOMPARE(bench.saveName.proposals, proposals);
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(bench.editors.DateiName(), nameAfter);

    // An empty page column means no path may have been opened at all.
    if (page.isEmpty()) {
        QCOMPARE(shell.paths(), QStringList());
    } else {
        QCOMPARE(shell.count(), 1);
        const QString htmlPath = shell.paths().first();
        // The page is named after the document, "fresh.xml" becoming "fresh.html";
        // completeBaseName drops only the last suffix.
        QCOMPARE(QFileInfo(htmlPath).fileName(), QFileInfo(nameAfter).completeBaseName() + ".html");
        QFile file(htmlPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        // The test expects the rendered page to hold the invoice number as a paragraph, R-1 or R-2
        // by row.
        QVERIFY2(html.contains("<p>" + page.toUtf8() + "</p>"), html.constData());
    }
    // With Data/ removed there are no files left to check.
    if (!dataFolder)
        return;
    // The shown file is only read.
    QCOMPARE(bench.folder.readData(QStringLiteral("shown.xml")), saved);
    // A newly written file, "fresh.xml", sorts ahead of "shown.xml", hence prepend.
    QStringList files{"shown.xml"};
    if (!written.isEmpty())
        files.prepend(written);
    QCOMPARE(bench.dataFiles(), files);
    if (!written.isEmpty())
        QVERIFY(bench.folder.readData(written).contains("<InvoiceNumber>R-2</InvoiceNumber>"));
}

// Export PDF with engine scripts that succeed, fail, crash or write nothing, and with targets that
// are the earlier PDF, another name, cancelled or in a missing folder.
void TestFileCommandsLogic::exportPdf_data()
{
    QTest::addColumn<QString>("before"); // the document's name
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QString>("target"); // the PDF question's answer, under Data/
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QStringList>("pdfProposals");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("pdfAfter"); // the target's content afterwards

    const QList<MessageResult> none;
    // A shell line for the engine: printf turns "%%" into "%", so the target named by $out gets
    // the bytes "%PDF-new".
    const QByteArray writes = "printf '%%PDF-new' > \"$out\"\n";
    // The PDF dialog proposes the document's name with ".pdf" under Data/, relative to the program
    // folder once exportPdf() strips that prefix.
    const QStringList proposed{"Data/shown.pdf"};
    QTest::newRow("written over the earlier PDF")
        << "shown.xml" << none << "shown.pdf" << writes << proposed << QStringList()
        << QByteArray("%PDF-new");
    QTest::newRow("another name") << "shown.xml" << none << "other.pdf" << writes << proposed
                                  << QStringList() << QByteArray("%PDF-new");
    // The engine would fail here, but no box is expected, because a cancelled dialog ends the
    // command before any engine result is reported.
    QTest::newRow("PDF dialog cancelled: no engine, nothing written")
        << "shown.xml" << none << cancelled << QByteArray("exit 1\n") << proposed << QStringList()
        << QByteArray("earlier");
    // An error line on stderr naming the missing module, with exit code 3, is to be reported as
    // the engine not being installed.
    QTest::newRow("engine not installed")
        << "shown.xml" << none << "shown.pdf"
        << QByteArray("echo 'ERROR: No module named weasyprint' >&2; exit 3\n") << proposed
        << QStringList{"PDF export needs WeasyPrint, which is not installed."}
        << QByteArray("earlier");
    // The script writes a PDF and exits with 0, but an "ERROR:" line on stderr still counts as
    // failure: the line's text after the prefix is shown and the earlier PDF stays.
    QTest::newRow("an error line although it ended well")
        << "shown.xml" << none << "shown.pdf"
        << QByteArray("printf '%%PDF-new' > \"$out\"\necho 'ERROR: Failed to load image at "
                      "x.png' >&2\n")
        << proposed << QStringList{"The PDF could not be made:\nFailed to load image at x.png"}
        << QByteArray("earlier");
    // The script kills its own shell, so the engine ends abnormally rather than with an exit code.
    QTest::newRow("engine crashed")
        << "shown.xml" << none << "shown.pdf" << QByteArray("kill -9 $$\n") << proposed
        << QStringList{"The PDF could not be made:\nThe PDF engine stopped unexpectedly."}
        << QByteArray("earlier");
    // The target's folder does not exist; the box has the same shape as saveFailed, with the
    // system's text after "\r\n".
    QTest::newRow("folder missing: the system's text")
        << "shown.xml" << none << "gone/shown.pdf" << writes << proposed
        << QStringList{"The following error occurred while saving the PDF:\r\nNo such file or "
                       "directory"}
        << QByteArray("earlier");
    // Unnamed and No to the save question: the PDF dialog is never opened.
    QTest::newRow("without a name, No: nothing")
        << "" << QList<MessageResult>{MessageResult::No} << "shown.pdf" << writes << QStringList()
        << QStringList{showQuestion} << QByteArray("earlier");
}

// Installs the row's engine script, saves shown.xml and an earlier shown.pdf, runs Export PDF and
// checks the dialog, the boxes and the bytes in Data/.
void TestFileCommandsLogic::exportPdf()
{
    QFETCH(QString, before);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QString, target);
    QFETCH(QByteArray, engine);
    QFETCH(QStringList, pdfProposals);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, pdfAfter);

    // The script folder is declared before Bench, so it outlives everything the command started.
    QTemporaryDir scripts;
    Bench bench;
    QVERIFY(useStandInPdfEngine(bench.installation, scripts.filePath(QStringLiteral("engine.sh")),
                                engine));
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveShown());
    // The earlier PDF that every failing row must leave untouched.
    bench.folder.putData(QStringLiteral("shown.pdf"), "earlier");
    bench.editors.dateiName = before;
    QStringList asked;
    const QString programDir = bench.folder.programDir();
    // Records each proposal with the program folder removed, e.g. "<program folder>Data/shown.pdf"
    // becomes "Data/shown.pdf".
    bench.window.pdfName = [&](const QString &proposed) -> std::optional<QString> {
        asked << QString(proposed).remove(programDir);
        if (target == cancelled)
            return std::nullopt;
        // Answers with the row's target under Data/, e.g. "gone/shown.pdf" for the missing-folder
        // row.
        return programDir + "Data/" + target;
    };

    ScriptedMessages messages;
    for (MessageResult box : answers)
        messages.queueAnswer(box);
    bench.output.exportPdf();

    QCOMPARE(asked, pdfProposals);
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    // The file whose bytes are checked: the target, or shown.pdf when the dialog was cancelled or
    // the target could not exist.
    const QString written =
        target == cancelled || target.startsWith("gone/") ? "shown.pdf" : target;
    QCOMPARE(bench.folder.readData(written), pdfAfter);
    // No temporary file is left beside the invoices.
    QStringList expected{"shown.pdf", "shown.xml"};
    // "other.pdf" sorts before both earlier files, hence prepend.
    if (written != "shown.pdf")
        expected.prepend(written);
    // QDir::Hidden is needed here so that a leftover dot-file would show in the listing.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             expected);
}

// The two ways the finished PDF fails to reach the data folder, with the system text each gives.
void TestFileCommandsLogic::exportPdfTargetFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("systemText");
    QTest::newRow("data folder read-only") << "read-only folder"
                                           << "Permission denied";
    QTest::newRow("disk full: the write stops part-way") << "size limit"
                                                         << "File too large";
}

// The PDF is made but cannot be placed: the system's text as for saving, the earlier PDF
// whole, no stray file. The command runs in a child that cannot write to the folder.
void TestFileCommandsLogic::exportPdfTargetFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, systemText);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // The dropped-privilege child has to be able to enter the program folder.
    QVERIFY(setMode(bench.folder.programDir(), 0755));
    bench.folder.putData(QStringLiteral("shown.pdf"), "earlier");
    bench.editors.dateiName = QStringLiteral("shown.xml");
    // The made page and PDF live outside Data/, open to everyone, so the child can read them after
    // dropping root.
    QTemporaryDir made;
    QVERIFY(made.isValid());
    QVERIFY(setMode(made.path(), 0777));
    // The page and the PDF are made before the fault; the child starts no process of its
    // own (no engine to prepare, the jobs' results handed back as made).
    const QString madePdf = made.filePath(QStringLiteral("made.pdf"));
    // Larger than the 100-byte file size limit below, so that copy stops part-way.
    QVERIFY(writeFile(madePdf, "%PDF-1.7\n" + QByteArray(4000, 'x')));
    QVERIFY(setMode(madePdf, 0666));
    // With no Python there is no engine to prepare, so no process is started inside the child.
    bench.installation.python.clear();
    // The window hands back the page first, then the PDF, as the results of the command's two
    // jobs.
    bench.window.cannedResults = {JobResult::done(made.filePath(QStringLiteral("shown.html"))),
                                  JobResult::done(madePdf)};
    // Accepts the proposal unchanged, so the target is Data/shown.pdf, the file holding "earlier".
    bench.window.pdfName = [](const QString &proposed) { return proposed; };

    ChildProcess::Options options;
    if (fault == "read-only folder") {
        // Root ignores mode bits, so the read-only folder only matters once the child has dropped
        // root.
        QVERIFY(setMode(bench.folder.dataDir(), 0555));
        options.dropRoot = true;
    } else {
        // The child may write at most 100 bytes to a file; the system then stops the write with
        // "File too large".
        options.fileSizeLimit = 100;
    }
    // The command runs in a child process; the lambda's return value comes back as result.lines.
    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        ScriptedMessages boxes;
        bench.output.exportPdf();
        return boxes.texts();
    });
    // Restored before the first check, so the folder stays removable even if a check below fails.
    setMode(bench.folder.dataDir(), 0755);
    QVERIFY2(result.ok(), qPrintable(result.problem));

    // Exactly one box, with the system's text in the save shape.
    QCOMPARE(result.lines,
             QStringList{"The following error occurred while saving the PDF:\r\n" + systemText});
    QCOMPARE(bench.folder.readData(QStringLiteral("shown.pdf")), QByteArray("earlier"));
    // Hidden files are listed too: the part-written copy must be gone.
    QCOMPARE(QDir(bench.folder.dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList{"shown.pdf"});
}

// Two Export PDF commands in a row, with the engine process counted through a start log.
void TestFileCommandsLogic::pdfCommandsKeepTheEngineReady_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QString>("secondTarget"); // the second export's answer
    QTest::addColumn<int>("starts");           // engine processes started
    QTest::addColumn<bool>("waiting");         // one waits afterwards

    const QByteArray writes = "printf '%%PDF-new' > \"$out\"\n";
    // Started as the first command began, taken by it; the next started after its PDF, taken
    // by the second; and one more after that.
    QTest::newRow("two exports") << writes << "b.pdf" << 3 << true;
    // The second command's process waits for the one after it.
    QTest::newRow("the second cancelled at its PDF question") << writes << cancelled << 2 << true;
    // After a failure nothing is started for later.
    QTest::newRow("the engine failed")
        << QByteArray("echo 'ERROR: bad' >&2; exit 4\n") << "b.pdf" << 2 << false;
}

// With an engine, Export PDF starts its process as the command begins and, after a PDF,
// keeps one waiting for the next.
void TestFileCommandsLogic::pdfCommandsKeepTheEngineReady()
{
    // Checks how many engine processes were started over two exports and whether one is left
    // waiting.
    QFETCH(QByteArray, engine);
    QFETCH(QString, secondTarget);
    QFETCH(int, starts);
    QFETCH(bool, waiting);

    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    // The log path as bytes, for pasting into the engine script.
    const QByteArray log = scripts.filePath(QStringLiteral("starts.log")).toUtf8();
    Bench bench;
    // The extra line makes every engine process append "started" to the log when it starts.
    QVERIFY(useStandInPdfEngine(bench.installation, scripts.filePath(QStringLiteral("engine.sh")),
                                engine, "echo started >> '" + log + "'\n"));
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveShown());
    bench.editors.dateiName = QStringLiteral("shown.xml");
    QStringList answers{QStringLiteral("a.pdf"), secondTarget};
    // Each call takes the next answer, so the first export gets "a.pdf" and the second the row's
    // answer.
    bench.window.pdfName = [&](const QString &) -> std::optional<QString> {
        const QString answer = answers.takeFirst();
        if (answer == cancelled)
            return std::nullopt;
        return bench.folder.dataDir() + answer;
    };

    ScriptedMessages messages;
    bench.output.exportPdf();
    bench.output.exportPdf();

    // Processes start in the background, so this polls: "started\n" is 8 bytes, e.g. 3 starts make
    // 24 bytes.
    QTRY_COMPARE(QFile(QString::fromUtf8(log)).size(), qint64(starts) * 8);
    QCOMPARE(readFile(QString::fromUtf8(log)).count("started"), starts);
    // After a failure the output commands hold no waiting process.
    QCOMPARE(bench.output.pdfEngine().isWaiting(), waiting);
    // Both exports opened the PDF dialog exactly once.
    QCOMPARE(answers, QStringList());
}

// Print with a working or failing engine and a printer hook that succeeds or reports an error.
void TestFileCommandsLogic::print_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QString>("printerAnswer"); // the printer hook's answer
    QTest::addColumn<int>("printed");           // PDFs handed to the printer
    QTest::addColumn<QStringList>("boxes");

    const QByteArray writes = "printf '%%PDF-new' > \"$out\"\n";
    // An empty printer answer means the printer took the PDF.
    QTest::newRow("printed") << writes << "" << 1 << QStringList();
    QTest::newRow("the printer failed")
        << writes << "The printer could not be started." << 1
        << QStringList{"The invoice could not be printed:\nThe printer could not be started."};
    // Exit code 3 without any stderr text is still reported as the engine not being installed.
    QTest::newRow("engine not installed")
        << QByteArray("exit 3\n") << "" << 0
        << QStringList{"PDF export needs WeasyPrint, which is not installed."};
    // The "ERROR: " prefix is cut off and the rest shown after the box's own line.
    QTest::newRow("engine error") << QByteArray("echo 'ERROR: bad' >&2; exit 4\n") << "" << 0
                                  << QStringList{"The PDF could not be made:\nbad"};
}

// Runs Print with the row's engine and printer answer and checks the boxes, what reached the
// printer and that no PDF remains.
void TestFileCommandsLogic::print()
{
    QFETCH(QByteArray, engine);
    QFETCH(QString, printerAnswer);
    QFETCH(int, printed);
    QFETCH(QStringList, boxes);

    QTemporaryDir scripts;
    Bench bench;
    QVERIFY(useStandInPdfEngine(bench.installation, scripts.filePath(QStringLiteral("engine.sh")),
                                engine));
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveShown());
    bench.editors.dateiName = QStringLiteral("shown.xml");
    QStringList paths;
    QByteArrayList contents;
    // Reads the PDF while the hook runs, since the check below expects the file to be gone
    // afterwards.
    bench.window.printer = [&](const QString &pdf) {
        paths << pdf;
        QFile file(pdf);
        // An unreadable file gives empty bytes, which then fail the content check.
        contents << (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        return printerAnswer;
    };

    ScriptedMessages messages;
    bench.output.print();

    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(paths.size(), printed);
    for (const QByteArray &content : contents)
        QCOMPARE(content, QByteArray("%PDF-new"));
    // The PDF was only for the printer.
    for (const QString &path : paths)
        QVERIFY(!QFileInfo::exists(path));
    // Printing leaves nothing in the data folder.
    QCOMPARE(bench.dataFiles(), QStringList{"shown.xml"});
}

// Load Default with a template in Data/ and without one.
void TestFileCommandsLogic::loadDefault_data()
{
    QTest::addColumn<QString>("source"); // fixture copied to Data/Default.xml; empty: none
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("kind");

    QTest::newRow("template loaded") << "template.xml" << QStringList() << "Invoice";
    QTest::newRow("missing: fields reset") << "" << QStringList{loadFailed} << "";
}

// Runs Load Default over a named document and checks the boxes, the kind and that no dialog
// opened.
void TestFileCommandsLogic::loadDefault()
{
    QFETCH(QString, source);
    QFETCH(QStringList, boxes);
    QFETCH(QString, kind);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // The missing row puts no Default.xml into Data/, so the load fails with loadFailed.
    if (!source.isEmpty())
        bench.folder.copyToData(fixture(source), QStringLiteral("Default.xml"));
    // A marker that a successful load replaces and a failed one resets.
    bench.editors.values.setText(Field::I_Kind, QStringLiteral("earlier"));
    bench.editors.dateiName = QStringLiteral("a.xml");

    ScriptedMessages messages;
    bench.document.loadDefault();

    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(bench.editors.values.text(Field::I_Kind), kind);
    // In both cases the document ends up unnamed, so a later Save asks for a name.
    QCOMPARE(bench.editors.DateiName(), QString());
    QCOMPARE(bench.saveName.proposals, QStringList());
    QCOMPARE(bench.loadName.proposals, QStringList());
}

// Each answer to the reset question.
void TestFileCommandsLogic::resetAll_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("reset");

    QTest::newRow("Yes") << MessageResult::Yes << true;
    QTest::newRow("No") << MessageResult::No << false;
    QTest::newRow("box closed") << MessageResult::Cancel << false;
}

// Runs Reset All with German menu names and checks the question's kind, buttons and text, and what
// was reset.
void TestFileCommandsLogic::resetAll()
{
    QFETCH(MessageResult, answer);
    QFETCH(bool, reset);

    Bench bench;
    QVERIFY(bench.folder.isValid());
    // These strings appear in the question's text, showing that the menu path is taken from the
    // window.
    bench.window.fileMenu = QStringLiteral("&Datei");
    bench.window.loadDefault = QStringLiteral("&Vorlage laden");
    bench.editors.values.setText(Field::I_Kind, QStringLiteral("Invoice"));
    bench.editors.dateiName = QStringLiteral("a.xml");

    ScriptedMessages messages;
    messages.queueAnswer(answer);
    bench.document.resetAll();

    // One Yes/No confirmation and no other box, whatever the answer.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, MessageKind::Confirmation);
    QCOMPARE(messages.last().buttons, MessageButtons::YesNo);
    QCOMPARE(messages.last().text,
             QStringLiteral("Do you really want to start with a blank document?\n\nNote:\nThe "
                            "initial values can be retrieved by loading the default values in "
                            "the menu \"&Datei/&Vorlage laden\"."));
    // clears counts how often the editors were emptied: once on Yes, never otherwise.
    QCOMPARE(bench.editors.clears, reset ? 1 : 0);
    QCOMPARE(bench.editors.values.text(Field::I_Kind), reset ? "" : "Invoice");
    QCOMPARE(bench.editors.DateiName(), reset ? "" : "a.xml");
    // Resetting writes nothing.
    QCOMPARE(bench.dataFiles(), QStringList());
}

// Each guarded command against a named, an unnamed and a template document, edited or not, with
// each answer to the boxes.
void TestFileCommandsLogic::unsavedChanges_data()
{
    QTest::addColumn<Guarded>("command");
    QTest::addColumn<QString>("document"); // loaded and named; empty: the template, unnamed
    QTest::addColumn<bool>("edited");      // the invoice number typed over with "R-9"
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QString>("saveAnswer"); // the save dialog's answer
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("wentOn");     // the command did its work
    QTest::addColumn<QString>("written"); // the file holding "R-9" afterwards; empty: none

    const QList<MessageResult> none;
    const QList<MessageResult> yes{MessageResult::Yes};
    const QList<MessageResult> no{MessageResult::No};
    const QList<MessageResult> esc{MessageResult::Cancel};
    const QString changesToA = QStringLiteral("Save the changes to \"a.xml\"?");
    const QString changesToDefault = QStringLiteral("Save the changes to \"Default.xml\"?");
    const QString newInvoice = QStringLiteral("Save the new invoice?");

    // Commands that replace what the window holds; they share one set of rows.
    const QList<std::pair<Guarded, QString>> replacing{
        {Guarded::Close, "close"}, {Guarded::Open, "open"}, {Guarded::LoadDefault, "load default"}};
    for (const auto &entry : replacing) {
        // Named copies: clang 14 lets no lambda capture a structured binding.
        const Guarded command = entry.first;
        const QString word = entry.second;
        // Prefixes the row name with the command's word, e.g. "close: a.xml unchanged: nothing
        // asked", and puts the command in the first column; the returned row takes the remaining
        // columns.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(word + ": " + what)) << command;
        };
        row("a.xml unchanged: nothing asked")
            << "a.xml" << false << none << cancelled << QStringList() << true << "";
        // Yes saves a.xml with the edited number before the command goes on.
        row("a.xml changed, Yes: saved, goes on")
            << "a.xml" << true << yes << cancelled << QStringList{changesToA} << true << "a.xml";
        row("a.xml changed, No: goes on, nothing saved")
            << "a.xml" << true << no << cancelled << QStringList{changesToA} << true << "";
        // Cancel (Esc) stops the command and saves nothing.
        row("a.xml changed, Esc: stops, nothing saved")
            << "a.xml" << true << esc << cancelled << QStringList{changesToA} << false << "";
        row("new invoice unchanged: nothing asked")
            << "" << false << none << cancelled << QStringList() << true << "";
        // An unnamed invoice gets its own question, then the save dialog, then is written under
        // the chosen name.
        row("new invoice changed, Yes, named: saved under the name, goes on")
            << "" << true << yes << "new.xml" << QStringList{newInvoice} << true << "new.xml";
        row("new invoice changed, Yes, name dialog cancelled: stops")
            << "" << true << yes << cancelled << QStringList{newInvoice} << false << "";
        // A name in a missing folder makes the save fail; its warning follows the question and the
        // command stops.
        row("new invoice changed, Yes, the save fails: stops")
            << "" << true << yes << "gone/new.xml" << QStringList{newInvoice, saveFailed} << false
            << "";
        row("new invoice changed, No: goes on")
            << "" << true << no << cancelled << QStringList{newInvoice} << true << "";
        // Saving Default.xml brings the template question after the change question; both Yes
        // writes the template and lets the command go on.
        row("Default.xml changed, Yes, Yes to the default question: the template, goes on")
            << "Default.xml" << true << QList<MessageResult>{MessageResult::Yes, MessageResult::Yes}
            << cancelled << QStringList{changesToDefault, defaultQuestion} << true << "Default.xml";
        row("Default.xml changed, Yes, No to the default question: stops")
            << "Default.xml" << true << QList<MessageResult>{MessageResult::Yes, MessageResult::No}
            << cancelled << QStringList{changesToDefault, defaultQuestion} << false << "";
    }

    // Its own question says what is lost.
    QTest::newRow("reset all: a.xml changed, Yes: emptied, nothing more asked")
        << Guarded::ResetAll << "a.xml" << true << yes << cancelled << QStringList{resetQuestion}
        << true << "";
    // Reset asks only its own question; No leaves everything as it was.
    QTest::newRow("reset all: a.xml changed, No: nothing")
        << Guarded::ResetAll << "a.xml" << true << no << cancelled << QStringList{resetQuestion}
        << false << "";
    QTest::newRow("reset all: new invoice changed, Yes: emptied, nothing more asked")
        << Guarded::ResetAll << "" << true << yes << cancelled << QStringList{resetQuestion} << true
        << "";

    // Commands that send the invoice out; they share a second set of rows.
    const QList<std::pair<Guarded, QString>> output{{Guarded::ShowInvoice, "show invoice"},
                                                    {Guarded::ExportPdf, "export PDF"},
                                                    {Guarded::Print, "print"}};
    for (const auto &entry : output) {
        const Guarded command = entry.first;
        const QString word = entry.second;
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(word + ": " + what)) << command;
        };
        row("a.xml unchanged: the file, nothing asked")
            << "a.xml" << false << none << cancelled << QStringList() << true << "";
        // A named, changed invoice is saved before it goes out.
        row("a.xml changed, Yes: saved first, then out")
            << "a.xml" << true << yes << cancelled << QStringList{outputQuestion} << true
            << "a.xml";
        row("a.xml changed, Esc: stops, nothing saved")
            << "a.xml" << true << esc << cancelled << QStringList{outputQuestion} << false << "";
        // An unnamed invoice is saved anyway: its own question, never a second one.
        row("new invoice changed, Yes, named: one question, saved, out")
            << "" << true << yes << "new.xml" << QStringList{showQuestion} << true << "new.xml";
        row("new invoice changed, No: stops")
            << "" << true << no << cancelled << QStringList{showQuestion} << false << "";
        // An unnamed invoice is asked about even when nothing changed, because output needs a
        // saved file.
        row("new invoice unchanged, No: its question all the same, stops")
            << "" << false << no << cancelled << QStringList{showQuestion} << false << "";
        // The output question comes first, then the template question; No to the latter stops the
        // command.
        row("Default.xml changed, Yes, No to the default question: stops")
            << "Default.xml" << true << QList<MessageResult>{MessageResult::Yes, MessageResult::No}
            << cancelled << QStringList{outputQuestion, defaultQuestion} << false << "";
    }
}

// Each command with and without changes and each answer: the boxes, whether the command went
// on, the edits kept when it stopped, and the files on disk afterwards.
void TestFileCommandsLogic::unsavedChanges()
{
    QFETCH(Guarded, command);
    QFETCH(QString, document);
    QFETCH(bool, edited);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QString, saveAnswer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, wentOn);
    QFETCH(QString, written);

    QTemporaryDir out;
    QVERIFY(out.isValid());
    Bench bench;
    QVERIFY(bench.folder.isValid());
    // A working engine script that writes "%PDF-new" to its target.
    QVERIFY(useStandInPdfEngine(bench.installation, out.filePath(QStringLiteral("engine.sh")),
                                "printf '%%PDF-new' > \"$out\"\n"));
    bench.folder.putStyle(QStringLiteral("Standard.xsl"));
    // a.xml holds the invoice number 17, the template and b.xml none. a.xml's total is the
    // sum of its lines, so that the output commands have nothing to ask about it.
    bench.folder.copyToData(fixture(QStringLiteral("full.xml")), QStringLiteral("a.xml"));
    // Removing the currency from the total makes it read as the plain sum of the lines.
    QByteArray full = bench.folder.readData(QStringLiteral("a.xml"));
    QVERIFY(full.contains("<Total>1254.50 EUR</Total>"));
    bench.folder.putData(QStringLiteral("a.xml"),
                         full.replace("<Total>1254.50 EUR</Total>", "<Total>1254.50</Total>"));
    // The file the Open rows load.
    bench.folder.copyToData(fixture(QStringLiteral("template.xml")), QStringLiteral("b.xml"));
    // The template the Load Default rows load.
    bench.folder.copyToData(fixture(QStringLiteral("template.xml")), QStringLiteral("Default.xml"));
    bench.editors.signatures.append(QStringLiteral("sign.png"));
    // An empty document column starts from the start document, unnamed; otherwise the file is
    // loaded and named.
    if (document.isEmpty()) {
        bench.document.loadStartDocument();
    } else {
        QVERIFY(bench.document.load(bench.folder.dataDir() + document));
        bench.editors.SetDateiName(document);
    }
    // The one edit every changed row makes.
    if (edited)
        bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("R-9"));
    // Snapshots of the fields and of every file's bytes, compared once the command is done.
    const InvoiceFields before = bench.editors.values;
    const QStringList filesBefore = bench.dataFiles();
    QMap<QString, QByteArray> bytesBefore;
    for (const QString &name : filesBefore)
        bytesBefore.insert(name, bench.folder.readData(name));
    bench.saveName.answer = saveAnswer;
    // Open's dialog always answers b.xml, so an Open that went on leaves the document named b.xml.
    bench.loadName.answer = QStringLiteral("b.xml");
    const QString pdf = out.filePath(QStringLiteral("out.pdf"));
    // The PDF goes to out.pdf outside Data/, so the file listing below is not affected by it.
    bench.window.pdfName = answering(pdf);

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    OpenRecorder shell;
    // Editor clears before the command, so that only clears done by Load Default or Reset count.
    const int clears = bench.editors.clears;
    bool went = false;
    switch (command) {
    case Guarded::Close:
        // Closing asks the commands whether it may go on; the return value is that answer.
        went = bench.document.askToSaveChanges();
        break;
    case Guarded::Open:
        bench.document.open();
        // Open went on exactly when it opened the load dialog, and only then is the name b.xml.
        went = !bench.loadName.proposals.isEmpty();
        QCOMPARE(bench.editors.DateiName() == "b.xml", went);
        break;
    case Guarded::LoadDefault:
        bench.document.loadDefault();
        // Load Default and Reset All show that they ran by clearing the editors.
        went = bench.editors.clears > clears;
        break;
    case Guarded::ResetAll:
        bench.document.resetAll();
        went = bench.editors.clears > clears;
        break;
    case Guarded::ShowInvoice:
        bench.output.showInvoice();
        // Show went on if one page was opened.
        went = shell.count() == 1;
        break;
    case Guarded::ExportPdf:
        bench.output.exportPdf();
        // Export went on if its PDF exists.
        went = QFileInfo::exists(pdf);
        break;
    case Guarded::Print:
        bench.output.print();
        // Print went on if one document reached the printer.
        went = bench.window.printedDocuments.size() == 1;
        break;
    }

    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(went, wentOn);
    // A command that stopped must leave every field as the user left it.
    if (!wentOn)
        QVERIFY(bench.editors.values == before);

    // The expected listing: the files present before, plus the written one if it is new.
    QStringList files = filesBefore;
    if (!written.isEmpty() && !files.contains(written))
        files.append(written);
    files.sort();
    QCOMPARE(bench.dataFiles(), files);
    // A PDF that went out issued the invoice: its file records the day.
    const bool issued = wentOn && (command == Guarded::ExportPdf || command == Guarded::Print);
    for (const QString &name : files) {
        const QByteArray bytes = bench.folder.readData(name);
        // The written file holds the edited number; an issued document's own file gains an
        // IssuedOn line; every other file keeps its bytes.
        if (name == written)
            QVERIFY2(bytes.contains("\r\n  <InvoiceNumber>R-9</InvoiceNumber>\r\n"),
                     bytes.constData());
        else if (issued && name == bench.editors.DateiName())
            QVERIFY2(bytes.contains("\r\n  <IssuedOn>"), bytes.constData());
        else
            QCOMPARE(bytes, bytesBefore.value(name));
    }
    // The editors hold an issue date exactly when a PDF went out.
    QCOMPARE(!bench.editors.issuedOn().isEmpty(), issued);
    // What left the program is what the window showed.
    if (command == Guarded::ShowInvoice && wentOn) {
        const QByteArray page = readFile(shell.paths().first());
        // The page shows what the editors held: R-9 if edited, else a.xml's 17.
        const QByteArray number = edited ? "<p>R-9</p>" : "<p>17</p>";
        QVERIFY2(page.contains(number), page.constData());
    }
}

// A change is a difference from what was last loaded, saved or reset, whatever was typed in
// between.
void TestFileCommandsLogic::whatCountsAsAChange()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    bench.folder.copyToData(fixture(QStringLiteral("full.xml")), QStringLiteral("a.xml"));
    bench.editors.signatures.append(QStringLiteral("sign.png"));
    // Indexes into the field table, used by the editor helpers below.
    const int number = indexOf(Field::I_InvoiceNumber);
    const int street = indexOf(Field::C_Street);
    const int signature = indexOf(Field::I_Signature);
    // Collects the boxes of the whole test, compared at the end as saveFailed, loadFailed,
    // resetQuestion.
    ScriptedMessages messages;

    // Before start-up the window has held no invoice.
    QVERIFY(!bench.document.hasUnsavedChanges());
    bench.document.loadStartDocument();
    QVERIFY(!bench.document.hasUnsavedChanges());

    QVERIFY(bench.document.load(bench.folder.dataDir() + "a.xml"));
    QVERIFY(!bench.document.hasUnsavedChanges());
    // A different number is a change; typing back the loaded 17 below ends it.
    bench.editors.setFieldText(number, QStringLiteral("170"));
    QVERIFY(bench.document.hasUnsavedChanges());
    // Typed and taken back: no change.
    bench.editors.setFieldText(number, QStringLiteral("17"));
    QVERIFY(!bench.document.hasUnsavedChanges());

    const QStringList lines = bench.editors.fieldLines(street);
    // A multi-line field works the same way: an added line is a change, the loaded lines again are
    // none.
    bench.editors.setFieldLines(street, lines + QStringList{QStringLiteral("2nd floor")});
    QVERIFY(bench.document.hasUnsavedChanges());
    bench.editors.setFieldLines(street, lines);
    QVERIFY(!bench.document.hasUnsavedChanges());

    // Choosing the first signature entry makes the field differ from what a.xml loaded.
    bench.editors.selectChoice(signature, 0);
    QVERIFY(bench.document.hasUnsavedChanges());
    // A failed save keeps the change; a save that wrote the file ends it.
    QVERIFY(!bench.document.save(bench.folder.dataDir() + "gone/a.xml", false));
    QVERIFY(bench.document.hasUnsavedChanges());
    QVERIFY(bench.document.save(bench.folder.dataDir() + "a.xml", false));
    QVERIFY(!bench.document.hasUnsavedChanges());

    // A load that fails leaves reset fields, and those are what the window holds.
    bench.editors.setFieldText(number, QStringLiteral("R-9"));
    // The failed load resets the fields and shows loadFailed; the reset fields become the new
    // baseline, wiping out the R-9 typed before.
    QVERIFY(!bench.document.load(bench.folder.dataDir() + "missing.xml"));
    QVERIFY(!bench.document.hasUnsavedChanges());

    bench.editors.setFieldText(number, QStringLiteral("R-9"));
    // Yes to the reset question; after the reset the emptied fields are the baseline.
    messages.queueAnswer(MessageResult::Yes);
    bench.document.resetAll();
    QVERIFY(!bench.document.hasUnsavedChanges());
    QCOMPARE(messages.texts(), (QStringList{saveFailed, loadFailed, resetQuestion}));
}

// Every name question cancelled: the commands write, show and rename nothing, also after
// agreeing to save an unnamed invoice first.
void TestFileCommandsLogic::addressMustFitTheWindow_data()
{
    // Columns for addressMustFitTheWindow(); the rows below hold addresses of nine, ten and eleven
    // lines.
    QTest::addColumn<Output>("output");
    QTest::addColumn<QString>("name"); // the document's name
    QTest::addColumn<QStringList>("streets");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("made"); // the page opened, the PDF written or printed

    // The address is salutation, four name lines, the streets, the place, the state and the
    // country: one street gives 1+4+1+1+1+1 = 9 lines, two give 10, three give 11.
    const QStringList oneStreet{"Leopoldstra\u00DFe 244"};
    const QStringList twoStreets{"Leopoldstra\u00DFe 244", "Aufgang C"};
    const QStringList threeStreets{"Leopoldstra\u00DFe 244", "Aufgang C", "3. OG"};
    // At 10 lines only the last line, the country, exceeds the 9 the window holds; at 11 the state
    // and the country do.
    const QString tenLines = QStringLiteral(
        "The customer's address has 10 lines, but the envelope window holds only 9. These lines "
        "would not be printed:\n\nDeutschland\n\nPlease shorten the address on the \"Customer\" "
        "page.");
    const QString elevenLines = QStringLiteral(
        "The customer's address has 11 lines, but the envelope window holds only 9. These lines "
        "would not be printed:\n\nBayern\nDeutschland\n\nPlease shorten the address on the "
        "\"Customer\" page.");
    // The three output commands with their names for the row labels.
    const struct
    {
        Output output;
        const char *name;
    } outputs[] = {
        {Output::Show, "Show Invoice"}, {Output::Export, "Export PDF"}, {Output::Print, "Print"}};
    for (const auto &output : outputs) {
        // addRow formats the label like printf, so the command's name goes in for %s.
        QTest::addRow("%s, nine lines: made", output.name)
            << output.output << "shown.xml" << oneStreet << QStringList() << true;
        QTest::addRow("%s, ten lines: one warning, nothing made", output.name)
            << output.output << "shown.xml" << twoStreets << QStringList{tenLines} << false;
        QTest::addRow("%s, eleven lines: both named", output.name)
            << output.output << "shown.xml" << threeStreets << QStringList{elevenLines} << false;
        // Warned before the question to save: nothing is written either.
        QTest::addRow("%s, ten lines, no file yet: nothing asked or saved", output.name)
            << output.output << "" << twoStreets << QStringList{tenLines} << false;
    }
}

// Each outgoing command with a total that disagrees with the lines, answered No or Yes, and with
// one that agrees but is written differently.
void TestFileCommandsLogic::totalMustMatchTheLines_data()
{
    QTest::addColumn<Outgoing>("command");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QList<MessageResult>>("answers");

    const struct
    {
        Outgoing command;
        const char *name;
    } commands[] = {{Outgoing::Show, "Show Invoice"},
                    {Outgoing::ExportPdf, "Export PDF"},
                    {Outgoing::ExportEInvoice, "Export E-Invoice"},
                    {Outgoing::Print, "Print"},
                    {Outgoing::Send, "Send by E-mail"}};
    for (const auto &command : commands) {
        // The lines set in the test add up to 250.00 + 36.10 = 286.10, so 226.10 disagrees by 60.
        QTest::addRow("%s, another total, No", command.name)
            << command.command << "226.10" << QList<MessageResult>{MessageResult::No};
        QTest::addRow("%s, another total, Yes", command.name)
            << command.command << "226.10" << QList<MessageResult>{MessageResult::Yes};
        // "286.1" is the sum written without its last zero; the total is compared as an amount, so
        // no question comes.
        QTest::addRow("%s, the lines' sum written otherwise: no question", command.name)
            << command.command << "286.1" << QList<MessageResult>();
    }
}

// Nothing leaves the program with a total that is not the sum of its lines unless the user
// says so, first of all; Save keeps such a total without a word.
void TestFileCommandsLogic::totalMustMatchTheLines()
{
    QFETCH(Outgoing, command);
    QFETCH(QString, total);
    QFETCH(QList<MessageResult>, answers);
    // The question is expected exactly when the row queues an answer; the command goes on without
    // one or after Yes.
    const bool asked = !answers.isEmpty();
    const bool goesOn = !asked || answers.first() == MessageResult::Yes;

    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    Bench bench;
    QVERIFY(bench.folder.isValid());
    // A working engine script, with an empty extra line.
    QVERIFY(useStandInPdfEngine(bench.installation, scripts.filePath(QStringLiteral("engine.sh")),
                                "printf '%%PDF-new' > \"$out\"\n", ""));
    bench.editors.values.setText(Field::I_Zeile1_N, QStringLiteral("Design"));
    bench.editors.values.setText(Field::I_Zeile1_W, QStringLiteral("250.00"));
    bench.editors.values.setText(Field::I_Zeile2_N, QStringLiteral("Print"));
    bench.editors.values.setText(Field::I_Zeile2_W, QStringLiteral("36.10"));
    bench.editors.values.setText(Field::I_Total, total);
    bool pdfAsked = false;
    // Records that Export PDF got as far as its PDF dialog.
    bench.window.pdfName = [&](const QString &) -> std::optional<QString> {
        pdfAsked = true;
        return bench.folder.dataDir() + "shown.pdf";
    };
    bool eInvoiceAsked = false;
    // Cancels at once; the e-invoice row expects this dialog never to be reached.
    bench.window.eInvoiceName = [&](const QString &) -> std::optional<QString> {
        eInvoiceAsked = true;
        return std::nullopt;
    };
    // Send by E-mail going on finds no mail program; the PDF engine needs the PATH.
    std::optional<NoProgramsOnPath> noMailProgram;
    if (command == Outgoing::Send)
        noMailProgram.emplace();

    ScriptedMessages messages;
    // Saving a total that does not match brings no box; only the outgoing commands check it.
    QVERIFY(bench.saveShown());
    bench.editors.dateiName = QStringLiteral("shown.xml");
    // Nothing was shown before the command runs, so every box below comes from it.
    QCOMPARE(messages.count(), 0);
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    OpenRecorder shell;
    switch (command) {
    case Outgoing::Show:
        bench.output.showInvoice();
        QCOMPARE(shell.count(), goesOn ? 1 : 0);
        break;
    case Outgoing::ExportPdf:
        bench.output.exportPdf();
        QCOMPARE(pdfAsked, goesOn);
        QCOMPARE(bench.folder.exists(QStringLiteral("Data/shown.pdf")), goesOn);
        break;
    case Outgoing::ExportEInvoice:
        bench.output.exportEInvoice();
        // The sample is no e-invoice: going on, the check says why.
        QCOMPARE(messages.texts().filter("cannot be exported as an e-invoice yet").size(),
                 goesOn ? 1 : 0);
        QVERIFY(!eInvoiceAsked);
        break;
    case Outgoing::Print:
        bench.output.print();
        QCOMPARE(bench.window.printedDocuments.size(), goesOn ? 1 : 0);
        break;
    case Outgoing::Send:
        bench.output.sendByEmail();
        // With no programs on PATH, Send by E-mail reports that it needs xdg-email, but only if it
        // got past the question.
        QCOMPARE(messages.texts().filter("needs xdg-email").size(), goesOn ? 1 : 0);
        break;
    }

    const QString question = QStringLiteral(
        "The total 226.10 does not match the lines, which add up to 286.10. Continue anyway?");
    // The question shows the total and the lines' sum with two decimals and comes before any other
    // box.
    QCOMPARE(messages.texts().contains(question), asked);
    if (asked)
        QCOMPARE(messages.texts().first(), question);
    QCOMPARE(messages.pendingAnswers(), 0);
    // After No the editors are asked to show the Total field; after Yes, or with no question,
    // nothing is shown.
    QCOMPARE(bench.editors.shownFields,
             goesOn ? QList<int>() : QList<int>{indexOf(Field::I_Total)});
}

// The output commands check the customer's address first: one that has more lines than the
// envelope's window gets a warning naming those that would be lost, and nothing else happens.
void TestFileCommandsLogic::addressMustFitTheWindow()
{
    QFETCH(Output, output);
    QFETCH(QString, name);
    QFETCH(QStringList, streets);
    QFETCH(QStringList, boxes);
    QFETCH(bool, made);

    QTemporaryDir scripts;
    QVERIFY(scripts.isValid());
    // The engine script appends to this log on every start; if no start happens the file is never
    // created.
    const QByteArray log = scripts.filePath(QStringLiteral("starts.log")).toUtf8();
    Bench bench;
    QVERIFY(useStandInPdfEngine(bench.installation, scripts.filePath(QStringLiteral("engine.sh")),
                                "printf '%%PDF-new' > \"$out\"\n",
                                "echo started >> '" + log + "'\n"));
    QVERIFY(bench.folder.isValid());
    // Salutation, four name lines, the streets, the place, the state and the country.
    bench.editors.values.setText(Field::C_Salutation, QStringLiteral("Firma"));
    // Four name lines, the most common part of the nine-line count.
    bench.editors.values.setLines(Field::C_Name, {"Lindner & Partner", "Ingenieurgesellschaft mbH",
                                                  "z. Hd. Frau Keller", "Einkauf"});
    bench.editors.values.setLines(Field::C_Street, streets);
    bench.editors.values.setText(Field::C_ZIP, QStringLiteral("80802"));
    bench.editors.values.setText(Field::C_City, QStringLiteral("M\u00FCnchen"));
    bench.editors.values.setText(Field::C_State, QStringLiteral("Bayern"));
    bench.editors.values.setText(Field::C_Country, QStringLiteral("Deutschland"));
    // Saved so that the named rows have a file to show.
    QVERIFY(bench.saveShown());
    bench.editors.dateiName = name;
    // An answer for the save dialog, which the rows expect never to be opened, since the warning
    // comes first.
    bench.saveName.answer = QStringLiteral("fresh.xml");
    bool pdfAsked = false;
    // Records that Export PDF got as far as its PDF dialog.
    bench.window.pdfName = [&](const QString &) -> std::optional<QString> {
        pdfAsked = true;
        return bench.folder.dataDir() + "shown.pdf";
    };

    ScriptedMessages messages;
    OpenRecorder shell;
    switch (output) {
    case Output::Show:
        bench.output.showInvoice();
        QCOMPARE(shell.count(), made ? 1 : 0);
        break;
    case Output::Export:
        bench.output.exportPdf();
        QCOMPARE(pdfAsked, made);
        QCOMPARE(bench.folder.exists(QStringLiteral("Data/shown.pdf")), made);
        break;
    case Output::Print:
        bench.output.print();
        QCOMPARE(bench.window.printedDocuments.size(), made ? 1 : 0);
        break;
    }

    QCOMPARE(messages.texts(), boxes);
    // Neither the save question nor the dialog came up, also for the unnamed rows.
    QCOMPARE(bench.saveName.proposals, QStringList());
    QStringList files{"shown.xml"};
    // Only a successful export adds shown.pdf, which sorts before shown.xml.
    if (made && output == Output::Export)
        files.prepend("shown.pdf");
    QCOMPARE(bench.dataFiles(), files);
    // Not even the PDF engine was started for a command that stopped at the warning.
    if (!made)
        QVERIFY(!QFile::exists(QString::fromUtf8(log)));
}

// Every name dialog of the Bench stays cancelled; three Yes answers are queued for the three
// output commands' save questions.
void TestFileCommandsLogic::withoutQuestionsNothingHappens()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());

    ScriptedMessages messages;
    messages.queueAnswers({MessageResult::Yes, MessageResult::Yes, MessageResult::Yes});
    OpenRecorder shell;
    // Open's load dialog and Save As' save dialog are both cancelled; Save on an unnamed document
    // opens the same dialog and is cancelled too.
    bench.document.open();
    bench.document.saveAs();
    bench.document.save();
    // Show, export and print each ask the save question, take a Yes, then meet the cancelled
    // dialog and stop.
    bench.output.showInvoice();
    bench.output.exportPdf();
    bench.output.print();

    // Exactly the three save questions and no failure box.
    QCOMPARE(messages.texts(), (QStringList{showQuestion, showQuestion, showQuestion}));
    QCOMPARE(shell.paths(), QStringList());
    QCOMPARE(bench.editors.DateiName(), QString());
    // No file was written and the document remains unnamed.
    QCOMPARE(bench.dataFiles(), QStringList());
    QCOMPARE(bench.window.printedDocuments, QStringList());
}

// Rendered pages stay out of the data folder, in one folder of the program's own that only
// the user can read.
void TestFileCommandsLogic::pagesGoToOnePrivateFolder()
{
    Bench bench;
    QVERIFY(bench.folder.isValid());
    QVERIFY(bench.saveShown());
    // A second document, so that two pages are rendered from different files.
    QVERIFY(bench.document.save(bench.folder.dataDir() + "other.xml", false));

    ScriptedMessages messages;
    OpenRecorder shell;
    // Named, unchanged documents go out without a question, so no box is expected.
    bench.editors.dateiName = QStringLiteral("shown.xml");
    bench.output.showInvoice();
    bench.editors.dateiName = QStringLiteral("other.xml");
    bench.output.showInvoice();

    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(shell.paths().size(), 2);
    const QFileInfo first(shell.paths().at(0));
    const QFileInfo second(shell.paths().at(1));
    QCOMPARE(first.fileName(), QStringLiteral("shown.html"));
    QCOMPARE(second.fileName(), QStringLiteral("other.html"));
    // Both pages land in the same folder.
    QCOMPARE(first.absolutePath(), second.absolutePath());
    const QFileInfo folder(first.absolutePath());
    // The folder's name begins with "Tallyvane-" and it lies outside the program folder.
    QVERIFY2(folder.fileName().startsWith(QStringLiteral("Tallyvane-")),
             qPrintable(folder.fileName()));
    QVERIFY(!folder.absoluteFilePath().startsWith(bench.folder.programDir()));
    // No group or other permission bit may be set on that folder.
    QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                     QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

// QTEST_MAIN builds main() for the class; the .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestFileCommandsLogic)
#include "tst_filecommands_logic.moc"
