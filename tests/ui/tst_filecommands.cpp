/*
 * Drives the main window's file commands through its real actions, shortcuts and close event,
 * against a temporary program folder, and checks the message boxes, modal dialogs, files and
 * document name that result. Before each test, init builds a fresh folder with one style sheet and
 * one signature and a shown window on it; cleanup deletes both. ScriptedMessages records the
 * message boxes and answers them from a queue, ModalDialogs hands each modal dialog to a queued
 * action, and AnsweredForm lets a test answer Qt's PDF and print dialogs. External programs are
 * shell scripts written into the folder; for long commands a Gate holds the script back and
 * WhenFileAppears inspects the window from inside the command's own wait.
 */
#include "document/FieldTable.h"
#include "help/Help.h"
#include "help/HelpKey.h"
#include "pdf/PdfEngine.h"
#include "platform/Installation.h"
#include "print/PrintClient.h"
#include "render/RenderJob.h"
#include "support/Gate.h"
#include "support/HelpRecorder.h"
#include "support/MockClock.h"
#include "support/ModalDialogs.h"
#include "support/OpenRecorder.h"
#include "support/PdfStandIn.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TAbout.h"
#include "ui/TForm1.h"
#include "ui/TLoadMe.h"
#include "ui/TSaveMe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace tv;

namespace {

// A dialog action's word for "end the dialog with Esc".
const QString escape = QStringLiteral("<Esc>");

// Asked by Save when the document is named Default.xml and by Save Default; Yes writes the file as
// a template, whose date element is empty.
const QString defaultQuestion = QStringLiteral("Do you want to save the data as default?");
// Asked by Show when the document has no name; only Yes goes on to the save dialog.
const QString showQuestion = QStringLiteral(
    "The file must be saved before it can be displayed. Do you want to save the file?");
// Asked when the name typed into the save dialog is "Default"; Yes still saves an ordinary
// document that keeps its date.
const QString replaceDefaultQuestion =
    QStringLiteral("You are about to replace the default-setting (just like the menu "
                   "\"&File/Sa&ve Default\"). Do you really want this?");
// The warning of a save into a removed Data/ folder, ending in the system's wording for a missing
// path.
const QString saveFailed = QStringLiteral(
    "The following error occured during the save process:\r\nNo such file or directory");

// An ordinary save of the date typed as "3 Mar 2024" in the C locale; the CRLF and two-space
// indent are part of the match, so a hit also pins the element's place in the file.
const QByteArray datedLine = "\r\n  <InvoiceDate>3 Mar 2024</InvoiceDate>\r\n";
// A template save leaves the date element empty, so that a later load fills in the current day.
const QByteArray emptyDateLine = "\r\n  <InvoiceDate/>\r\n";

// The question of File/Reset; only its text, kind and buttons are checked.
const QString resetQuestion = QStringLiteral(
    "Do you really want to start with a blank document?\n\nNote:\nThe initial values can be "
    "retrieved by loading the default values in the menu \"&File/&Load Default\".");

// German number and date forms while it lives, for the tests of what the fields turn into.
class GermanLocale
{
public:
    // Numbers and dates in the fields take German forms while this object lives: "1.234,5" has a
    // grouping dot and a decimal comma.
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restores the C locale that the other tests compare against, also when a test leaves through
    // a failed QCOMPARE.
    ~GermanLocale() { QLocale::setDefault(QLocale::c()); }
    // Not copyable, so a single destructor restores the locale.
    GermanLocale(const GermanLocale &) = delete;
    GermanLocale &operator=(const GermanLocale &) = delete;
};

// Path of a fixture in the load folder of the test data; the macro is a string literal that the
// compiler joins to "/load/".
QString fixture(const QString &name)
{
    return QStringLiteral(TALLYVANE_TEST_DATA "/load/") + name;
}

// Waiting for active as well as exposed makes key clicks sent to the dialog's window handle land
// in the dialog and not in the main window.
bool waitForDialog(QDialog *dialog)
{
    return QTest::qWaitForWindowExposed(dialog) && QTest::qWaitForWindowActive(dialog);
}

// Save dialog: notes the name it was opened with, types over it and presses Return, or
// presses Esc.
ModalDialogs::Action typeName(const QString &typed, QString *proposed)
{
    // Captures the text by value and the pointer as given, so the QString it points to must
    // outlive the dialog; each test keeps it as a local.
    return [typed, proposed](QDialog *dialog) {
        // A dialog other than the save dialog fails the action, and ModalDialogs reports that
        // through faulty().
        QVERIFY(qobject_cast<TSaveMe *>(dialog));
        QVERIFY(waitForDialog(dialog));
        auto *editor = dialog->findChild<QLineEdit *>(QStringLiteral("FileName"));
        *proposed = editor->text();
        // The proposed name is recorded before Esc, so a cancelled dialog still tells what it
        // offered.
        if (typed == escape) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            return;
        }
        // Selecting all first makes the keys replace the proposal instead of adding to it: "new"
        // typed over "old.xml" becomes the name "new.xml".
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    };
}

// Load dialog: notes the preselected row, selects the row of chosen (none: keeps the
// preselection) and presses Return, or presses Esc.
ModalDialogs::Action chooseFile(const QString &chosen, QString *preselected)
{
    // The load dialog's counterpart of typeName, with the same lifetime rule for the pointer.
    return [chosen, preselected](QDialog *dialog) {
        QVERIFY(qobject_cast<TLoadMe *>(dialog));
        QVERIFY(waitForDialog(dialog));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("FileList"));
        // Records the selection when the dialog opens; in the open rows an unnamed document still
        // gets "b.xml" preselected.
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        *preselected = selected.isEmpty() ? QString() : selected.first()->text(0);
        if (chosen == escape) {
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Escape);
            return;
        }
        // An empty name keeps the preselected row, so Return loads it.
        if (!chosen.isEmpty()) {
            // An exact match must give one row; otherwise QCOMPARE ends the action and the dialog
            // is left to ModalDialogs.
            const QList<QTreeWidgetItem *> rows = list->findItems(chosen, Qt::MatchExactly);
            QCOMPARE(rows.size(), 1);
            list->setCurrentItem(rows.first());
        }
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    };
}

// Plain files only, with folders left out, sorted by name with case counting: "Default.xml" comes
// before "a.xml", and "a.xml" before "default.xml".
QStringList dataFiles(const TempProgramFolder &folder)
{
    return QDir(folder.dataDir()).entryList(QDir::Files, QDir::Name);
}

// A file that cannot be opened reads as an empty array, so a missing output compares as empty.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs what, once, as soon as the file appears: from inside a command's own wait, where a test
// cannot block.
class WhenFileAppears
{
public:
    // Polls every 10 ms on a QTimer; the timer only fires while an event loop runs, which is why
    // it can act from within the nested loop of a command that is waiting for an external program.
    WhenFileAppears(QString path, std::function<void()> what)
        : m_path(std::move(path)), m_what(std::move(what))
    {
        // A file that never appears leaves the timer polling until this object is destroyed at the
        // end of the test's scope.
        m_timer.setInterval(10);
        // The lambda holds this; the QTimer member makes the object non-copyable, so the pointer
        // stays valid as long as the object lives.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!QFileInfo::exists(m_path))
                return;
            // Stopping before the call makes the action run once, even when it spins the event
            // loop itself and the timer would fire again meanwhile.
            m_timer.stop();
            m_what();
        });
        m_timer.start();
    }

private:
    QString m_path;
    std::function<void()> m_what;
    QTimer m_timer;
};

// The main window with Qt's PDF and print dialogs answered by the test through the window's
// questions: no answer set, the real dialog opens.
class AnsweredForm : public TForm1
{
public:
    // Gets the proposed PDF path and returns the chosen path; the tests that set it return the
    // proposal unchanged.
    std::function<std::optional<QString>(const QString &)> pdfName;
    // Gets the printer the print dialog would set up and returns whether printing goes on; a test
    // sets the output file here or returns false to act as a cancelled dialog.
    std::function<bool(QPrinter &)> printer;

    // Unset, the base class opens the real file dialog, which the F1 test needs.
    std::optional<QString> askPdfName(const QString &proposed) override
    {
        return pdfName ? pdfName(proposed) : TForm1::askPdfName(proposed);
    }
    // With a hook set, the print goes through the installation's print module as the real path
    // does, with the hook in place of the dialog, so the module's failures still reach the window.
    QString printPdf(const QString &pdfPath, const QString &documentName, bool *printed) override
    {
        if (!printer)
            return TForm1::printPdf(pdfPath, documentName, printed);
        return printPdfWithModule(installation().printModule, pdfPath, documentName, this, 100,
                                  printer, printed);
    }
};

} // namespace

// Each test function, and each data row, runs between init and cleanup on its own folder and
// window.
class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogsAreMadeAtFirstUseAndReadTheDataFolder();
    void open_data();
    void open();
    void saveAs_data();
    void saveAs();
    void saveAsDefaultThenSaveAsksTheDefaultQuestion();
    void saveWithName_data();
    void saveWithName();
    void showInvoice_data();
    void showInvoice();
    void closingAsksAboutUnsavedChanges_data();
    void closingAsksAboutUnsavedChanges();

    void saveAndLoadGiveEveryFieldBack();
    void eInvoiceFileOpenedAndSavedAsIsUnchanged();
    void longNameIsSavedAsTwoElements();
    void emptyLineItemsCloseUp();
    void templateLeavesTodaysDate();

    void resetAll_data();
    void resetAll();
    void saveDefault_data();
    void saveDefault();
    void loadDefault_data();
    void loadDefault();
    void help();
    void aboutIsShownModally();
    void renderWaitsBusyAndEscCancels_data();
    void renderWaitsBusyAndEscCancels();
    void exportPdfThroughTheWindow_data();
    void exportPdfThroughTheWindow();
    void printFailuresThroughTheWindow_data();
    void printFailuresThroughTheWindow();
    void f1InQtsFileAndPrintDialogs_data();
    void f1InQtsFileAndPrintDialogs();
    void pdfEngineWaitsBusyShowsStatusAndEscCancels_data();
    void pdfEngineWaitsBusyShowsStatusAndEscCancels();

private:
    // Looks the action up by its object name among the window's children.
    QAction *action(const char *name) { return m_form->findChild<QAction *>(name); }
    // Fields are addressed by their index in the field table, through indexOf.
    void setText(Field field, const QString &text) { m_form->setFieldText(indexOf(field), text); }
    QString text(Field field) const { return m_form->fieldText(indexOf(field)); }

    // Both are owned here: made in init and deleted in cleanup, the window first and then its
    // folder.
    TempProgramFolder *m_folder = nullptr;
    AnsweredForm *m_form = nullptr;
};

void TestFileCommands::init()
{
    m_folder = new TempProgramFolder;
    // A folder that could not be made ends the test before the window is built on it.
    QVERIFY(m_folder->isValid());
    // Lists the invoice number; "Blue.xsl" is offered but not in the folder.
    m_folder->putStyle(QStringLiteral("Standard.xsl"));
    // "other.png" is offered but not in the folder.
    m_folder->putSignature(QStringLiteral("sign.png"));
    m_form = new AnsweredForm;
    m_form->setInstallation(m_folder->installation());
    // The lists are filled before ClearAll, so the reset can select their first entries, "<no
    // signature>" and "Standard.xsl".
    m_form->I_Signature()->addItems({"<no signature>", "sign.png", "other.png"});
    m_form->O_Style()->addItems({"Standard.xsl", "Blue.xsl"});
    m_form->ClearAll();
    // Shown and exposed, so that shortcuts and key clicks sent to the window reach it.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestFileCommands::cleanup()
{
    delete m_form;
    m_form = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

// No dialog is made at start; each is made once, at its first use, hidden, owned by the window,
// and reads the data folder the window has by then.
void TestFileCommands::dialogsAreMadeAtFirstUseAndReadTheDataFolder()
{
    // The window must make no dialog before it is asked for one.
    QVERIFY(m_form->findChildren<QDialog *>().isEmpty());

    // Each accessor makes its dialog on the first call and returns the same object on the second.
    TSaveMe *saveDialog = m_form->saveMe();
    TLoadMe *loadDialog = m_form->loadMe();
    TAbout *aboutBox = m_form->about();
    QCOMPARE(m_form->saveMe(), saveDialog);
    QCOMPARE(m_form->loadMe(), loadDialog);
    QCOMPARE(m_form->about(), aboutBox);
    // Direct children come in the order they were made, which follows the order of the calls
    // above: save, load, about.
    const QList<QDialog *> dialogs = m_form->findChildren<QDialog *>(Qt::FindDirectChildrenOnly);
    QStringList names;
    for (const QDialog *dialog : dialogs) {
        names.append(dialog->objectName());
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), m_form);
    }
    QCOMPARE(names, (QStringList{"SaveMe", "LoadMe", "About"}));

    // The folder is read when the dialog is made, so both labels must name the data folder set
    // through setInstallation in init.
    const QString dataDir = m_folder->dataDir();
    QCOMPARE(saveDialog->findChild<QLabel *>("Label1")->text(),
             "The files will be saved in the directory \"" + dataDir +
                 "\".\r\nThe following files are already in this directory:\r\n");
    QCOMPARE(loadDialog->findChild<QLabel *>("Label1")->text(),
             "The files from the directory " + dataDir + " are available to choose from:");
}

void TestFileCommands::open_data()
{
    QTest::addColumn<QString>("before");      // DateiName before the command
    QTest::addColumn<QString>("chosen");      // row chosen; empty: the preselected one
    QTest::addColumn<QString>("preselected"); // row selected when the dialog opened
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("number"); // I_InvoiceNumber afterwards

    // No name yet: the first file in the list is preselected, full.xml is chosen, and its invoice
    // number 17 is loaded.
    QTest::newRow("OK: the file is loaded and names the document") << ""
                                                                   << "full.xml"
                                                                   << "b.xml" << QStringList() << ""
                                                                   << "full.xml"
                                                                   << "17";
    // Return on the preselected current document reloads it from the file.
    QTest::newRow("the current document is preselected; Return reloads it")
        << "full.xml"
        << ""
        << "full.xml" << QStringList() << ""
        << "full.xml"
        << "17";
    // Esc leaves the number "earlier" typed by the test and keeps the name.
    QTest::newRow("Esc: nothing changes")
        << "wrong-root.xml" << escape << "wrong-root.xml" << QStringList() << ""
        << "wrong-root.xml"
        << "earlier";
    // The loader's rejection comes as a box titled "Warning"; the fields are reset, so the number
    // is empty, yet the document takes the chosen name.
    QTest::newRow("a file the loader rejects: fields reset, the chosen name kept")
        << "b.xml"
        << "wrong-root.xml"
        << "b.xml"
        << QStringList{"The file could not be loaded due to format errors (The main data tag "
                       "is missing)."}
        << "Warning"
        << "wrong-root.xml"
        << "";
    // A reader error comes in a box titled with the program's name, and it leaves the document
    // without a name.
    QTest::newRow("a reader error: error box, fields reset, no name")
        << "b.xml"
        << "empty.xml"
        << "b.xml" << QStringList{"Unsupported string encoding."} << "Tallyvane"
        << ""
        << "";
}

void TestFileCommands::open()
{
    QFETCH(QString, before);
    QFETCH(QString, chosen);
    QFETCH(QString, preselected);
    QFETCH(QStringList, boxes);
    QFETCH(QString, boxTitle);
    QFETCH(QString, nameAfter);
    QFETCH(QString, number);

    // Each fixture keeps its name in Data/; b.xml is the template fixture under another name.
    for (const QString name : {"full.xml", "wrong-root.xml", "empty.xml"})
        m_folder->copyToData(fixture(name), name);
    m_folder->copyToData(fixture(QStringLiteral("template.xml")), QStringLiteral("b.xml"));
    // Typed before the command, so the number shows whether the command touched the fields.
    setText(Field::I_InvoiceNumber, QStringLiteral("earlier"));
    m_form->SetDateiName(before);

    // Both helpers must exist before the trigger, because the action runs the modal dialog and any
    // box before it returns.
    ScriptedMessages messages;
    ModalDialogs dialogs;
    QString opened;
    dialogs.queue(chooseFile(chosen, &opened));
    action("M_Open")->trigger();

    QCOMPARE(dialogs.shown(), QStringList{"LoadMe"});
    QVERIFY(!dialogs.faulty());
    QCOMPARE(opened, preselected);
    QCOMPARE(messages.texts(), boxes);
    // A title is only checked when a box came up.
    if (!boxes.isEmpty())
        QCOMPARE(messages.last().title, boxTitle);
    QCOMPARE(text(Field::I_InvoiceNumber), number);
    QCOMPARE(m_form->DateiName(), nameAfter);
    // The title is the program's name, a dash and the document name, also when the name is empty.
    QCOMPARE(m_form->windowTitle(), "Tallyvane - " + nameAfter);
}

void TestFileCommands::saveAs_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<bool>("dataFolder");  // false: Data/ is missing
    QTest::addColumn<QString>("proposed"); // the dialog's name when it opened
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("written"); // the file saved; empty: none

    const QList<MessageResult> none;
    // The dialog opens with the current name, the typed name gets ".xml" added, and the file is
    // written under it.
    QTest::newRow("Save as, OK: named, then saved")
        << "M_SaveAs"
        << "old.xml"
        << "new" << none << true << "old.xml" << QStringList() << "new.xml"
        << "new.xml";
    QTest::newRow("Save as, Esc: name and title kept")
        << "M_SaveAs"
        << "old.xml" << escape << none << true << "old.xml" << QStringList() << "old.xml"
        << "";
    // Save on an unnamed document opens the same dialog with an empty proposal.
    QTest::newRow("Save without a name is Save as: OK")
        << "M_Save"
        << ""
        << "new" << none << true << "" << QStringList() << "new.xml"
        << "new.xml";
    QTest::newRow("Save without a name is Save as: Esc")
        << "M_Save"
        << "" << escape << none << true << "" << QStringList() << ""
        << "";
    // A typed name that already ends in ".xml" is kept as it is; the dialog asks before it
    // replaces the existing file.
    QTest::newRow("Save as, an existing file replaced after the dialog's question")
        << "M_SaveAs"
        << ""
        << "old.xml" << QList<MessageResult>{MessageResult::Yes} << true << ""
        << QStringList{"The file name \"old.xml\" already exists. Do you want to overwrite this "
                       "file?"}
        << "old.xml"
        << "old.xml";
    // With Data/ removed the save fails with the system's wording, yet the document already
    // carries the typed name.
    QTest::newRow("Save as, the save fails: the name is set all the same")
        << "M_SaveAs"
        << "old.xml"
        << "new" << none << false << "old.xml" << QStringList{saveFailed} << "new.xml"
        << "";
    // Typing "Default" asks the default question first; Yes then saves an ordinary document,
    // checked below for its date line.
    QTest::newRow("Save as Default.xml: an ordinary document with its date")
        << "M_SaveAs"
        << "old.xml"
        << "Default" << QList<MessageResult>{MessageResult::Yes} << true << "old.xml"
        << QStringList{replaceDefaultQuestion} << "Default.xml"
        << "Default.xml";
}

void TestFileCommands::saveAs()
{
    QFETCH(QString, command);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(bool, dataFolder);
    QFETCH(QString, proposed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, nameAfter);
    QFETCH(QString, written);

    // Both files get the same bytes, so any file the command did not write must still hold them
    // afterwards.
    const QByteArray earlier = "earlier content";
    m_folder->putData(QStringLiteral("old.xml"), earlier);
    m_folder->putData(QStringLiteral("Default.xml"), earlier);
    // Removes Data/ itself along with its files, for the row where the save must fail.
    if (!dataFolder)
        QVERIFY(QDir(m_folder->dataDir()).removeRecursively());
    setText(Field::I_Kind, QStringLiteral("Invoice"));
    setText(Field::I_InvoiceDate, QStringLiteral("3 Mar 2024"));
    m_form->SetDateiName(before);

    ScriptedMessages messages;
    // Answers are used in order; the later check that none is pending shows that each queued
    // answer was asked for.
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    ModalDialogs dialogs;
    QString opened;
    dialogs.queue(typeName(typed, &opened));
    // action takes a C string, hence the conversion of the column's QString.
    action(command.toLatin1())->trigger();

    QCOMPARE(dialogs.shown(), QStringList{"SaveMe"});
    QVERIFY(!dialogs.faulty());
    QCOMPARE(opened, proposed);
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(m_form->DateiName(), nameAfter);
    QCOMPARE(m_form->windowTitle(), "Tallyvane - " + nameAfter);

    // A failed save must not create the missing folder again.
    if (!dataFolder) {
        QVERIFY(!QFileInfo::exists(m_folder->dataDir()));
        return;
    }
    // The expected listing: the two files put in above, plus the written one unless it replaced
    // one of them, sorted as dataFiles sorts.
    QStringList files{"Default.xml", "old.xml"};
    if (!written.isEmpty() && !files.contains(written))
        files.append(written);
    files.sort();
    QCOMPARE(dataFiles(*m_folder), files);
    for (const QString &name : files) {
        const QByteArray bytes = m_folder->readData(name);
        // Each file the command did not write must hold its earlier bytes.
        if (name != written) {
            QCOMPARE(bytes, earlier);
            continue;
        }
        // A written file starts with the UTF-8 byte order mark and an XML declaration ending in
        // CRLF.
        QVERIFY2(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"),
                 bytes.constData());
        QVERIFY2(bytes.contains("\r\n  <Kind>Invoice</Kind>\r\n"), bytes.constData());
        QVERIFY2(bytes.contains(datedLine), bytes.constData());
    }
}

// The first part makes Default.xml the document's name through Save As; the second part shows that
// Save under that name asks the default question and writes a template without opening any dialog.
void TestFileCommands::saveAsDefaultThenSaveAsksTheDefaultQuestion()
{
    setText(Field::I_InvoiceDate, QStringLiteral("3 Mar 2024"));
    ScriptedMessages messages;
    ModalDialogs dialogs;
    QString opened;
    messages.queueAnswer(MessageResult::Yes); // the dialog's own question
    dialogs.queue(typeName(QStringLiteral("Default.xml"), &opened));
    // The Yes queued above answers the replace question that the typed name "Default.xml" brings
    // up; the file is then an ordinary save with its date.
    action("M_SaveAs")->trigger();
    QVERIFY(m_folder->readData(QStringLiteral("Default.xml")).contains(datedLine));
    QCOMPARE(m_form->DateiName(), QStringLiteral("Default.xml"));

    // Clearing drops the box of the first part, so texts() below holds only what Save asked.
    messages.clear();
    messages.queueAnswer(MessageResult::Yes);
    action("M_Save")->trigger();
    QCOMPARE(messages.texts(), QStringList{defaultQuestion});
    // Still the single save dialog of the first part: Save with a name opens none.
    QCOMPARE(dialogs.shown(), QStringList{"SaveMe"});
    QVERIFY(!dialogs.faulty());
    const QByteArray bytes = m_folder->readData(QStringLiteral("Default.xml"));
    QVERIFY2(bytes.contains(emptyDateLine), bytes.constData());
    QCOMPARE(m_form->DateiName(), QStringLiteral("Default.xml"));
    // The editors keep their date; only the file is a template.
    QCOMPARE(text(Field::I_InvoiceDate), QStringLiteral("3 Mar 2024"));
}

// A document that is already named: Save writes at once, except under Default.xml, where it first
// asks.
void TestFileCommands::saveWithName_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("written"); // the file replaced; empty: none
    QTest::addColumn<QByteArray>("dateLine");

    // The question is a Yes/No confirmation, and Yes writes the empty date of a template.
    QTest::newRow("Default.xml, Yes: saved as template")
        << "Default.xml" << QList<MessageResult>{MessageResult::Yes} << QStringList{defaultQuestion}
        << "Default.xml" << emptyDateLine;
    // Any other name is written without a box and keeps its date.
    QTest::newRow("another name: saved at once over the file")
        << "a.xml" << QList<MessageResult>() << QStringList() << "a.xml" << datedLine;
}

void TestFileCommands::saveWithName()
{
    QFETCH(QString, before);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QString, written);
    QFETCH(QByteArray, dateLine);

    const QByteArray earlier = "earlier content";
    // The lowercase "default.xml" must keep its earlier bytes in both rows, beside the file that
    // was written.
    for (const QString name : {"Default.xml", "default.xml", "a.xml"})
        m_folder->putData(name, earlier);
    setText(Field::I_InvoiceDate, QStringLiteral("3 Mar 2024"));
    m_form->SetDateiName(before);

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    // Nothing is queued, so dialogs.shown() tells whether the command opened a dialog anyway.
    ModalDialogs dialogs; // no dialog may come up
    action("M_Save")->trigger();

    QVERIFY(dialogs.shown().isEmpty());
    QCOMPARE(messages.texts(), boxes);
    if (!boxes.isEmpty()) {
        QCOMPARE(messages.last().kind, MessageKind::Confirmation);
        QCOMPARE(messages.last().buttons, MessageButtons::YesNo);
    }
    QCOMPARE(m_form->DateiName(), before);
    QCOMPARE(m_form->windowTitle(), "Tallyvane - " + before);
    // No file is added or removed; only one of the three may change.
    QCOMPARE(dataFiles(*m_folder), (QStringList{"Default.xml", "a.xml", "default.xml"}));
    for (const QString name : {"Default.xml", "default.xml", "a.xml"}) {
        const QByteArray bytes = m_folder->readData(name);
        if (name == written)
            QVERIFY2(bytes.contains(dateLine), bytes.constData());
        else
            QCOMPARE(bytes, earlier);
    }
}

// Show renders the saved file, not the editors: a row with the number "R-2" in the editors and no
// new save still shows "R-1".
void TestFileCommands::showInvoice_data()
{
    QTest::addColumn<QString>("style"); // the style sheet of the saved file "shown.xml"
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("number"); // I_InvoiceNumber at the command; "R-1" was saved
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QString>("typed"); // in the save dialog; empty: no dialog
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("written"); // the file the command saved; empty: none
    QTest::addColumn<QString>("page");    // the rendered number; empty: nothing opened
    QTest::addColumn<bool>("dataFolder"); // false: Data/ goes after "shown.xml" was saved

    const QList<MessageResult> none;
    // The document is named and the editors match the file: nothing is saved, and the page shows
    // R-1.
    QTest::newRow("with a name, unchanged since the save: the file, nothing saved")
        << "Standard.xsl"
        << "shown.xml"
        << "R-1" << none << "" << QStringList() << "shown.xml"
        << ""
        << "R-1" << true;
    // Blue.xsl is offered in the list but not in the folder, so the render stops before anything
    // is opened.
    QTest::newRow("with a name, its style sheet missing: warning, nothing opened")
        << "Blue.xsl"
        << "shown.xml"
        << "R-1" << none << ""
        << QStringList{"The invoice could not be displayed:\nThe style sheet \"Blue.xsl\" was not "
                       "found in the style sheet folder."}
        << "shown.xml"
        << ""
        << "" << true;
    // A name whose file was never written gives a warning that quotes the system's wording.
    QTest::newRow("with the name of a file never written: warning, nothing opened")
        << "Standard.xsl"
        << "never.xml"
        << "R-1" << none << ""
        << QStringList{"The invoice could not be displayed:\nThe invoice file \"never.xml\" "
                       "cannot be read: No such file or directory."}
        << "never.xml"
        << ""
        << "" << true;
    // Yes to the question and then Esc in the save dialog leaves the document unnamed, with no
    // file and no page.
    QTest::newRow("without a name, Yes, dialog ended with Esc: nothing")
        << "Standard.xsl"
        << ""
        << "R-2" << QList<MessageResult>{MessageResult::Yes} << escape << QStringList{showQuestion}
        << ""
        << ""
        << "" << true;
    // The save dialog's name becomes the document's; the file, written with R-2, is what gets
    // shown.
    QTest::newRow("without a name, Yes, OK: saved, named, then shown with the edits")
        << "Standard.xsl"
        << ""
        << "R-2" << QList<MessageResult>{MessageResult::Yes} << "fresh" << QStringList{showQuestion}
        << "fresh.xml"
        << "fresh.xml"
        << "R-2" << true;
}

void TestFileCommands::showInvoice()
{
    QFETCH(QString, style);
    QFETCH(QString, before);
    QFETCH(QString, number);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, nameAfter);
    QFETCH(QString, written);
    QFETCH(QString, page);
    QFETCH(bool, dataFolder);

    // The style and number are set before the save, so shown.xml refers to the row's style sheet
    // and holds R-1.
    m_form->O_Style()->setCurrentText(style);
    setText(Field::I_InvoiceNumber, QStringLiteral("R-1"));
    m_form->SaveXML(m_folder->dataDir() + "shown.xml", false);
    // Kept so that the end of the test can prove that Show only read this file.
    const QByteArray saved = m_folder->readData(QStringLiteral("shown.xml"));
    QVERIFY(saved.contains("<InvoiceNumber>R-1</InvoiceNumber>"));
    setText(Field::I_InvoiceNumber, number);
    if (!dataFolder)
        QVERIFY(QDir(m_folder->dataDir()).removeRecursively());
    m_form->SetDateiName(before);
    // Left from an earlier use; the command starts the dialog empty.
    m_form->saveMe()->setFileName(QStringLiteral("leftover.xml"));

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    ModalDialogs dialogs;
    QString opened;
    if (!typed.isEmpty())
        dialogs.queue(typeName(typed, &opened));
    // Records the paths the window asks the system to open, in place of opening them.
    OpenRecorder shell;
    action("M_Show")->trigger();

    QCOMPARE(dialogs.shown(), typed.isEmpty() ? QStringList() : QStringList{"SaveMe"});
    QVERIFY(!dialogs.faulty());
    if (!typed.isEmpty())
        QCOMPARE(opened, QString());
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    // The question is a confirmation and every other box is a warning.
    for (const MessageRequest &box : messages.requests())
        QCOMPARE(box.kind,
                 box.text == showQuestion ? MessageKind::Confirmation : MessageKind::Warning);
    QCOMPARE(m_form->DateiName(), nameAfter);
    QCOMPARE(m_form->windowTitle(), "Tallyvane - " + nameAfter);

    if (!dataFolder) {
        QVERIFY(!QFileInfo::exists(m_folder->dataDir()));
        QCOMPARE(shell.count(), 0);
        return;
    }
    // The invoice file is only read.
    QCOMPARE(m_folder->readData(QStringLiteral("shown.xml")), saved);
    // A file the command wrote comes first: "fresh.xml" sorts before "shown.xml".
    QStringList files{"shown.xml"};
    if (!written.isEmpty())
        files.prepend(written);
    QCOMPARE(dataFiles(*m_folder), files);
    if (!written.isEmpty())
        QVERIFY(m_folder->readData(written).contains("<InvoiceNumber>R-2</InvoiceNumber>"));

    if (page.isEmpty()) {
        QCOMPARE(shell.count(), 0);
        return;
    }
    QCOMPARE(shell.count(), 1);
    // One page opened, named after the document: fresh.xml becomes fresh.html, in a place outside
    // the program folder.
    const QString htmlPath = shell.paths().first();
    QCOMPARE(QFileInfo(htmlPath).fileName(), QFileInfo(nameAfter).completeBaseName() + ".html");
    QVERIFY(!htmlPath.startsWith(m_folder->programDir()));
    const QByteArray html = readAll(htmlPath);
    QVERIFY2(html.contains("<p>" + page.toUtf8() + "</p>"), html.constData());
    // The page holds the row's number and not the other one, which tells a render of the file from
    // a render of the editors.
    QVERIFY2(!html.contains(page == "R-1" ? "R-2" : "R-1"), html.constData());
    // The base element points relative links of the page, such as the style's images, at the data
    // folder.
    const QByteArray base = "<base href=\"file://" + m_folder->dataDir().toUtf8() + "\">";
    QVERIFY2(html.contains(base), html.constData());
}

void TestFileCommands::closingAsksAboutUnsavedChanges_data()
{
    // a.xml always holds the full fixture; an empty name makes the window treat the loaded invoice
    // as new.
    QTest::addColumn<QString>("document"); // the name a.xml is opened under; empty: none
    QTest::addColumn<QString>("keys");     // typed after the invoice number "17"
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<QString>("typed"); // in the save dialog; empty: no dialog
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("written"); // the file holding "179" afterwards; empty: none

    const QList<MessageResult> none;
    const QList<MessageResult> yes{MessageResult::Yes};
    const QString changes = QStringLiteral("Save the changes to \"a.xml\"?");
    const QString newInvoice = QStringLiteral("Save the new invoice?");

    // The question depends on a change since the load, not on keys pressed: "9" typed and then
    // erased restores "17", and nothing is asked.
    QTest::newRow("unchanged: closes, nothing asked")
        << "a.xml"
        << "" << none << "" << QStringList() << true << "";
    QTest::newRow("a digit typed and deleted again: closes, nothing asked")
        << "a.xml"
        << "9\b" << none << "" << QStringList() << true << "";
    // Yes saves over a.xml, which then holds 179.
    QTest::newRow("changed, Yes: saved, closes")
        << "a.xml"
        << "9" << yes << "" << QStringList{changes} << true << "a.xml";
    QTest::newRow("changed, No: closes, nothing saved")
        << "a.xml"
        << "9" << QList<MessageResult>{MessageResult::No} << "" << QStringList{changes} << true
        << "";
    // Cancel keeps the window open and the edit in the editor.
    QTest::newRow("changed, Cancel: stays open, nothing saved")
        << "a.xml"
        << "9" << QList<MessageResult>{MessageResult::Cancel} << "" << QStringList{changes} << false
        << "";
    // For a new invoice Yes goes through the save dialog; the typed name gets ".xml" and receives
    // the invoice.
    QTest::newRow("new invoice changed, Yes, named in the save dialog: saved, closes")
        << ""
        << "9" << yes << "fresh" << QStringList{newInvoice} << true << "fresh.xml";
    // Esc in the save dialog also cancels the close.
    QTest::newRow("new invoice changed, Yes, save dialog ended with Esc: stays open")
        << ""
        << "9" << yes << escape << QStringList{newInvoice} << false << "";
}

// Closing the window through its close event, with edits typed into the real editors.
void TestFileCommands::closingAsksAboutUnsavedChanges()
{
    QFETCH(QString, document);
    QFETCH(QString, keys);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(bool, closed);
    QFETCH(QString, written);

    // copyToData returns the full path of the copy, which LoadXML reads.
    const QString path = m_folder->copyToData(fixture(QStringLiteral("full.xml")), "a.xml");
    const QByteArray original = m_folder->readData(QStringLiteral("a.xml"));
    m_form->LoadXML(path);
    // Set after the load: LoadXML on its own leaves the document unnamed, and an empty name here
    // makes the invoice a new one.
    m_form->SetDateiName(document);
    QCOMPARE(text(Field::I_InvoiceNumber), QStringLiteral("17"));
    auto *number = qobject_cast<QLineEdit *>(m_form->editor(indexOf(Field::I_InvoiceNumber)));
    // End puts the cursor after "17", so the typed "9" makes "179".
    QTest::keyClick(number, Qt::Key_End);
    // A backspace in the keys column stands for the Backspace key; every other character is typed
    // as text.
    for (const QChar key : keys) {
        if (key == u'\b')
            QTest::keyClick(number, Qt::Key_Backspace);
        else
            QTest::keyClicks(number, QString(key));
    }

    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);
    ModalDialogs dialogs;
    QString proposed;
    if (!typed.isEmpty())
        dialogs.queue(typeName(typed, &proposed));
    // The window's closed signal counts finished closes, which the visibility check alone could
    // not tell apart from a hidden window.
    QSignalSpy ended(m_form, &TForm1::closed);
    // close() runs the close event synchronously, with its question and any save dialog, through
    // the helpers set up above.
    m_form->close();

    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(messages.pendingAnswers(), 0);
    QCOMPARE(dialogs.shown(), typed.isEmpty() ? QStringList() : QStringList{"SaveMe"});
    QVERIFY(!dialogs.faulty());
    QCOMPARE(ended.count(), closed ? 1 : 0);
    QCOMPARE(m_form->isVisible(), !closed);
    if (!closed)
        QCOMPARE(text(Field::I_InvoiceNumber), QStringLiteral("179"));

    QStringList files{"a.xml"};
    if (!written.isEmpty() && written != "a.xml")
        files.append(written);
    QCOMPARE(dataFiles(*m_folder), files);
    // a.xml keeps its fixture bytes unless it is the file that received the save.
    if (written != "a.xml")
        QCOMPARE(m_folder->readData(QStringLiteral("a.xml")), original);
    if (!written.isEmpty())
        QVERIFY(m_folder->readData(written).contains("<InvoiceNumber>179</InvoiceNumber>"));
}

// Every field of the table goes through a save and a load under German forms; only amounts in a
// changed form come back differently.
void TestFileCommands::saveAndLoadGiveEveryFieldBack()
{
    GermanLocale german;
    InvoiceFields typed;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        // Each field's text starts from its own table name, so a field mixed up with another shows
        // in the comparison.
        const QString name = QString::fromLatin1(table[i].name);
        // List fields get three lines, with an empty middle line and spaces around the last, to
        // show that empty and padded lines survive.
        if (table[i].kind == FieldKind::Lines)
            typed.setLines(i, {name + " 1", "", " " + name + " & 3 "});
        else
            typed.setText(i, "<" + name + "> 'x' \"y\"");
    }
    // A trailing line break in the subject must survive the file.
    typed.setText(Field::I_Subject, QStringLiteral("Consulting\r\nFebruary\r\n"));
    typed.setText(Field::I_Zeile1_W, QStringLiteral("1.234,5"));
    typed.setText(Field::I_Zeile2_W, QStringLiteral("-7"));
    typed.setText(Field::I_Zeile3_W, QStringLiteral("12.50 EUR"));
    typed.setText(Field::I_Zeile4_W, QString());
    typed.setText(Field::I_Zeile5_W, QStringLiteral("0,5"));
    typed.setText(Field::I_Total, QStringLiteral(" 1.227,00"));
    typed.setText(Field::I_Signature, QStringLiteral("other.png"));
    typed.setText(Field::O_Style, QStringLiteral("Blue.xsl"));
    // The editors must hold exactly what was set, so any later difference comes from the file.
    m_form->setFields(typed);
    QCOMPARE(m_form->fields(), typed);

    ScriptedMessages boxes;
    const QString path = m_folder->dataDir() + "a.xml";
    m_form->SaveXML(path, false);
    m_form->ClearAll();
    // A name set before the load is cleared by LoadXML itself, as the last check shows.
    m_form->SetDateiName(QStringLiteral("a.xml"));
    m_form->LoadXML(path);
    QCOMPARE(boxes.count(), 0);

    // Only the amounts change form: "1.234,5" comes back as "1234,5", "12.50 EUR" as "1250," and "
    // 1.227,00" as "1227,00"; "-7", the empty line and "0,5" come back as typed.
    InvoiceFields expected = typed;
    expected.setText(Field::I_Zeile1_W, QStringLiteral("1234,5"));
    expected.setText(Field::I_Zeile3_W, QStringLiteral("1250,"));
    expected.setText(Field::I_Total, QStringLiteral("1227,00"));
    QCOMPARE(m_form->fields(), expected);
    QCOMPARE(m_form->DateiName(), QString());
}

// An e-invoice file is loaded with its extra data and then saved under a new name; the result must
// be the fixture byte for byte.
void TestFileCommands::eInvoiceFileOpenedAndSavedAsIsUnchanged()
{
    QFile fixture(QStringLiteral(TALLYVANE_TEST_DATA "/einvoice-invoice.xml"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    // The fixture's quantity is "2.5"; checking that it is there makes sure the byte comparison at
    // the end covers it.
    QVERIFY(bytes.contains("<Quantity>2.5</Quantity>"));
    QVERIFY(QFile::copy(fixture.fileName(), m_folder->dataDir() + "e.xml"));

    ScriptedMessages boxes;
    m_form->LoadXML(m_folder->dataDir() + "e.xml");
    QCOMPARE(m_form->eInvoiceData().text(EInvoiceField::PrecedingInvoice), QStringLiteral("16"));
    // The copy holds e.xml's number: asked, and kept.
    boxes.queueAnswer(MessageResult::Yes);
    m_form->SaveXML(m_folder->dataDir() + "f.xml", false);
    // The number check finds e.xml in the data folder, and the kept Yes lets the save go on.
    QCOMPARE(boxes.texts(), QStringList{"The invoice number \"17\" is already used by \"e.xml\". "
                                        "Save this invoice with the same number?"});
    QCOMPARE(m_folder->readData(QStringLiteral("f.xml")), bytes);
}

// Two words of 35 letters joined by a space make a name line of 71 characters, which is saved as
// two Name elements split at the space, the first keeping the space at its end.
void TestFileCommands::longNameIsSavedAsTwoElements()
{
    const QString word = QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdefghi");
    m_form->setFieldText(indexOf(Field::C_Salutation), QStringLiteral("Dear customer"));
    m_form->setFieldLines(indexOf(Field::C_Name), {word + " " + word});

    m_form->SaveXML(m_folder->dataDir() + "a.xml", false);
    const QByteArray bytes = m_folder->readData(QStringLiteral("a.xml"));
    // The Salutation before and the empty ZIP after pin the two Name elements to their place in
    // the customer block.
    const QByteArray expected = "    <Salutation>Dear customer</Salutation>\r\n"
                                "    <Name>" +
                                word.toLatin1() +
                                " </Name>\r\n"
                                "    <Name>" +
                                word.toLatin1() +
                                "</Name>\r\n"
                                "    <ZIP/>\r\n";
    QVERIFY2(bytes.contains(expected), bytes.constData());
}

void TestFileCommands::emptyLineItemsCloseUp()
{
    GermanLocale german;
    m_form->setFieldText(indexOf(Field::I_Zeile1_N), QStringLiteral("first"));
    m_form->setFieldText(indexOf(Field::I_Zeile3_N), QStringLiteral("third"));
    m_form->setFieldText(indexOf(Field::I_Zeile3_W), QStringLiteral("3"));
    m_form->setFieldText(indexOf(Field::I_Zeile5_W), QStringLiteral("5"));
    const QString path = m_folder->dataDir() + "a.xml";
    m_form->SaveXML(path, false);
    m_form->LoadXML(path);

    const QStringList expected{"first", "", "third", "3", "", "5", "", "", "", ""};
    QStringList items;
    for (int line = 1; line <= 5; ++line) {
        items << m_form->fieldText(fieldIndex(QStringLiteral("I_Zeile%1_N").arg(line)));
        items << m_form->fieldText(fieldIndex(QStringLiteral("I_Zeile%1_W").arg(line)));
    }
    QCOMPARE(items, expected);
}

// A template keeps its fields but not its date; loading it fills in the current day, written in
// German form.
void TestFileCommands::templateLeavesTodaysDate()
{
    GermanLocale german;
    m_form->setFieldText(indexOf(Field::I_InvoiceDate), QStringLiteral("01.02.2012"));
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    const QString path = m_folder->dataDir() + "t.xml";
    // The true argument makes a template save, which writes the date element empty.
    m_form->SaveXML(path, true);
    QVERIFY(m_folder->readData(QStringLiteral("t.xml")).contains("\r\n  <InvoiceDate/>\r\n"));
    // What the save wrote is the file's, not the editors': they keep the date.
    QCOMPARE(m_form->fieldText(indexOf(Field::I_InvoiceDate)), QStringLiteral("01.02.2012"));

    // The load takes its day from the clock: 14 March 2031, written in German form as
    // "14.03.2031".
    MockClock clock(QDate(2031, 3, 14));
    m_form->LoadXML(path);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_InvoiceDate)), QStringLiteral("14.03.2031"));
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), QStringLiteral("Invoice"));
}

// One Yes row; answer and expected result are columns.
void TestFileCommands::resetAll_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("reset");
    QTest::newRow("Yes") << MessageResult::Yes << true;
}

// Yes to the reset question clears the texts and the lists, selects the first signature entry and
// drops the name, which leaves only the prefix in the title.
void TestFileCommands::resetAll()
{
    QFETCH(MessageResult, answer);
    QFETCH(bool, reset);

    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    m_form->setFieldLines(indexOf(Field::C_Name), {QStringLiteral("Smith")});
    // Entry 1 of the signature list is "sign.png", as init filled it.
    m_form->selectChoice(indexOf(Field::I_Signature), 1);
    m_form->SetDateiName(QStringLiteral("a.xml"));

    ScriptedMessages boxes;
    boxes.queueAnswer(answer);
    action("M_Reset")->trigger();

    // A single Yes/No confirmation with the exact question text.
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().kind, MessageKind::Confirmation);
    QCOMPARE(boxes.last().buttons, MessageButtons::YesNo);
    QCOMPARE(boxes.last().text, resetQuestion);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), reset ? "" : "Invoice");
    QCOMPARE(m_form->fieldLines(indexOf(Field::C_Name)),
             reset ? QStringList() : QStringList{"Smith"});
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Signature)), reset ? "<no signature>" : "sign.png");
    QCOMPARE(m_form->DateiName(), reset ? "" : "a.xml");
    QCOMPARE(m_form->windowTitle(), reset ? "Tallyvane - " : "Tallyvane - a.xml");
}

// One Yes row; answer and expected result are columns.
void TestFileCommands::saveDefault_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Yes") << MessageResult::Yes << true;
}

// Yes to Save Default writes Data/Default.xml as a template and names the document after it.
void TestFileCommands::saveDefault()
{
    QFETCH(MessageResult, answer);
    QFETCH(bool, saved);

    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("Invoice"));
    m_form->SetDateiName(QStringLiteral("a.xml"));
    ScriptedMessages boxes;
    boxes.queueAnswer(answer);
    action("M_DefSave")->trigger();

    QCOMPARE(boxes.texts(), QStringList{"Do you want to save the data as default?"});
    QCOMPARE(boxes.last().kind, MessageKind::Confirmation);
    QCOMPARE(boxes.last().buttons, MessageButtons::YesNo);
    // The path is relative to the program folder, so the file must land in Data/.
    QCOMPARE(m_folder->exists(QStringLiteral("Data/Default.xml")), saved);
    QCOMPARE(m_form->DateiName(), saved ? "Default.xml" : "a.xml");
    QCOMPARE(m_form->windowTitle(), saved ? "Tallyvane - Default.xml" : "Tallyvane - a.xml");
    if (saved) {
        const QByteArray bytes = m_folder->readData(QStringLiteral("Default.xml"));
        QVERIFY(bytes.contains("\r\n  <Kind>Invoice</Kind>\r\n"));
        // The template writes an empty date, as a Save under the name Default.xml does.
        QVERIFY(bytes.contains("\r\n  <InvoiceDate/>\r\n"));
    }
}

// The source fixture is copied in as Data/Default.xml; an empty kind column means the fields were
// reset.
void TestFileCommands::loadDefault_data()
{
    QTest::addColumn<QString>("source"); // fixture copied to Data/Default.xml; empty: none
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");

    // A reader error in the default file comes in a box titled with the program's name.
    QTest::newRow("reader error reaches the error box")
        << "empty.xml" << QStringList{"Unsupported string encoding."} << "Tallyvane"
        << "";
}

void TestFileCommands::loadDefault()
{
    QFETCH(QString, source);
    QFETCH(QStringList, texts);
    QFETCH(QString, title);
    QFETCH(QString, kind);

    // Without a source no Default.xml is put in.
    if (!source.isEmpty())
        m_folder->copyToData(fixture(source), QStringLiteral("Default.xml"));
    // "earlier" shows whether the load reset the field, and a.xml whether it dropped the name.
    m_form->setFieldText(indexOf(Field::I_Kind), QStringLiteral("earlier"));
    m_form->SetDateiName(QStringLiteral("a.xml"));

    ScriptedMessages boxes;
    action("M_Defload")->trigger();

    QCOMPARE(boxes.texts(), texts);
    if (!texts.isEmpty())
        QCOMPARE(boxes.last().title, title);
    QCOMPARE(m_form->fieldText(indexOf(Field::I_Kind)), kind);
    QCOMPARE(m_form->DateiName(), QString());
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tallyvane - "));
}

// A hook takes the help request in place of opening help; each call is written as file, context
// and whether an owner was given.
void TestFileCommands::help()
{
    QStringList requests;
    setHelpHook([&](const QString &file, int context, QWidget *owner) {
        // The last value turns the owner into 0 or 1.
        requests.append(QStringLiteral("%1 %2 %3").arg(file).arg(context).arg(owner != nullptr));
    });
    action("M_Help")->trigger();
    // The hook is removed before the check, so a failure cannot leave it set for later tests.
    setHelpHook({});
    // The menu's help asks for context 100 of the help file, with no owner window.
    QCOMPARE(requests, QStringList{"Tallyvane.chm 100 0"});
}

void TestFileCommands::aboutIsShownModally()
{
    ModalDialogs dialogs;
    bool wasModal = false;
    // The dialog is modal while open, and Return closes it.
    dialogs.queue([&wasModal](QDialog *dialog) {
        QVERIFY(qobject_cast<TAbout *>(dialog));
        QVERIFY(waitForDialog(dialog));
        wasModal = dialog->isModal();
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    action("M_About")->trigger();
    QCOMPARE(dialogs.shown(), QStringList{"About"});
    QVERIFY(!dialogs.faulty());
    QVERIFY(wasModal);
    // After Return the dialog is hidden but still exists, owned by the window, for the next use.
    QVERIFY(!m_form->about()->isVisible());
}

// Both rows also send Ctrl+S and a click during the wait; neither may reach the window.
void TestFileCommands::renderWaitsBusyAndEscCancels_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Esc: the worker ends, nothing shown, nothing opened") << true;
    QTest::newRow("other keys and clicks are ignored; the page comes when it is done") << false;
}

// While the render worker works, the window shows the busy cursor and takes no input; Esc
// ends the worker and the command quietly.
void TestFileCommands::renderWaitsBusyAndEscCancels()
{
    QFETCH(bool, escape);

    // A worker that takes the request, says so and then waits for the test to let it write
    // its page.
    const QString started = m_folder->path(QStringLiteral("started"));
    // The gate sits in the folder, and its waitCommand is a shell line that blocks until the test
    // opens it.
    Gate gate(m_folder->path(QStringLiteral("gate")));
    QVERIFY(gate.isValid());
    Installation installation = m_folder->installation();
    // The script reads the request line, takes the value of its "page" key with sed, marks that it
    // started, waits at the gate and only then writes an empty HTML page to that path.
    installation.renderWorker = m_folder->putFile(
        QStringLiteral("slow-render"),
        "#!/bin/sh\nIFS= read -r request\n"
        "page=$(printf '%s\n' \"$request\" | sed -n 's/.*\"page\":\"\\([^\"]*\\)\".*/\\1/p')\n"
        "echo started > '" +
            started.toUtf8() + "'\n" + gate.waitCommand() + "echo '<html></html>' > \"$page\"\n");
    // The script must be executable by its owner to run as the render worker.
    QVERIFY(QFile::setPermissions(installation.renderWorker, QFile::ReadOwner | QFile::ExeOwner));
    m_form->setInstallation(installation);
    // Named and saved, so Show renders at once without asking to save.
    m_form->SaveXML(m_folder->dataDir() + "shown.xml", false);
    m_form->SetDateiName(QStringLiteral("shown.xml"));

    ScriptedMessages messages;
    OpenRecorder shell;
    // Ctrl+S during the wait must not trigger Save; the spy counts triggers of the Save action.
    QSignalSpy saves(m_form->findChild<QAction *>("M_Save"), &QAction::triggered);
    Qt::CursorShape during = Qt::ArrowCursor;
    // Looks once the stand-in waits at the gate, from within the command's wait.
    WhenFileAppears look(started, [&] {
        // The busy cursor is the application's override cursor; without one the shape stays the
        // arrow set above and the check fails.
        if (QApplication::overrideCursor())
            during = QApplication::overrideCursor()->shape();
        // Neither a shortcut nor a click reaches the window meanwhile.
        QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier);
        QTest::mouseClick(m_form->findChild<QWidget *>("PageControl1"), Qt::LeftButton);
        // Esc must end the worker; without it the gate opens, the script writes its page and the
        // command goes on to open it.
        if (escape)
            QTest::keyClick(m_form, Qt::Key_Escape);
        else
            gate.open();
    });
    action("M_Show")->trigger();

    QCOMPARE(during, Qt::BusyCursor);
    // The override cursor is gone after the command either way.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(messages.texts(), QStringList());
    // After Esc nothing is opened and no box is shown; otherwise the finished page is opened once.
    QCOMPARE(shell.count(), escape ? 0 : 1);
    QCOMPARE(saves.count(), 0);
}

// Each row is the body of the shell script used as PDF engine, which writes to the path in $out;
// the shell's printf turns the doubled percent sign into one.
void TestFileCommands::exportPdfThroughTheWindow_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("pdf"); // Data/brenner.pdf afterwards

    QTest::newRow("written") << QByteArray("printf '%%PDF-1' > \"$out\"\n") << QStringList()
                             << QByteArray("%PDF-1");
    // Exit status 3 is reported as an engine that is not installed, and the earlier PDF is not
    // touched.
    QTest::newRow("not installed: the earlier PDF stays")
        << QByteArray("exit 3\n")
        << QStringList{"PDF export needs WeasyPrint, which is not installed."}
        << QByteArray("earlier");
    // An error line on standard error fails the export even though the script wrote a PDF: the
    // earlier file stays, and the box quotes the line without its prefix.
    QTest::newRow("an error line: the earlier PDF stays")
        << QByteArray("printf '%%PDF-1' > \"$out\"\necho 'ERROR: Failed to load image' >&2\n")
        << QStringList{"The PDF could not be made:\nFailed to load image"} << QByteArray("earlier");
}

// Ctrl+E on a named invoice: the window's PDF question proposes Data/<name>.pdf.
void TestFileCommands::exportPdfThroughTheWindow()
{
    QFETCH(QByteArray, engine);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, pdf);

    Installation installation = m_folder->installation();
    QVERIFY(useStandInPdfEngine(installation, m_folder->path(QStringLiteral("engine.sh")), engine));
    m_form->setInstallation(installation);
    // The export works on the saved file, so it is saved and named first.
    QVERIFY(m_form->SaveXML(m_folder->dataDir() + "brenner.xml", false));
    m_form->SetDateiName(QStringLiteral("brenner.xml"));
    // The earlier bytes show whether the export replaced the file.
    m_folder->putData(QStringLiteral("brenner.pdf"), "earlier");
    QStringList proposals;
    m_form->pdfName = [&](const QString &proposed) -> std::optional<QString> {
        proposals << proposed;
        return proposed;
    };

    ScriptedMessages messages;
    QTest::keyClick(m_form, Qt::Key_E, Qt::ControlModifier);

    QCOMPARE(proposals, QStringList{m_folder->dataDir() + "brenner.pdf"});
    QCOMPARE(messages.texts(), boxes);
    QCOMPARE(m_folder->readData(QStringLiteral("brenner.pdf")), pdf);
    // No busy cursor is left over after the command.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Print renders the PDF through the engine and prints that file; "Print to File" lets the test
// read what was printed.
void TestFileCommands::printFailuresThroughTheWindow_data()
{
    QTest::addColumn<bool>("moduleThere");
    QTest::addColumn<QString>("outputFile"); // "Print to File" in the dialog; DIR: the folder
    QTest::addColumn<QString>("box");        // empty: printed
    QTest::newRow("printed to a file: the engine's PDF itself")
        << true << "DIR/printed.pdf" << QString();
    // The missing subfolder makes the output path impossible to write.
    QTest::newRow("a file that cannot be written")
        << true << "DIR/missing/printed.pdf"
        << "The invoice could not be printed:\nThe PDF could not be written to "
           "\"DIR/missing/printed.pdf\".";
    // Only the start of the warning is fixed; the module's own reason follows it and is not
    // compared.
    QTest::newRow("no print module") << false << "DIR/printed.pdf"
                                     << "The invoice could not be printed:\nPrinting is not "
                                        "available: ";
}

// The module's reason reaches the window's warning; what is printed is the engine's PDF.
void TestFileCommands::printFailuresThroughTheWindow()
{
    QFETCH(bool, moduleThere);
    QFETCH(QString, outputFile);
    QFETCH(QString, box);
    // DIR/ is swapped for the program folder in both the output path and the expected box.
    outputFile.replace(QStringLiteral("DIR/"), m_folder->programDir());
    box.replace(QStringLiteral("DIR/"), m_folder->programDir());

    Installation installation = m_folder->installation();
    QVERIFY(useStandInPdfEngine(installation, m_folder->path(QStringLiteral("engine.sh")),
                                "printf '%%PDF-1 made' > \"$out\"\n"));
    // A module path that does not exist makes printing unavailable.
    if (!moduleThere)
        installation.printModule = m_folder->path(QStringLiteral("no-such-module.so"));
    m_form->setInstallation(installation);
    QVERIFY(m_form->SaveXML(m_folder->dataDir() + "shown.xml", false));
    m_form->SetDateiName(QStringLiteral("shown.xml"));
    int asked = 0;
    // The hook stands where the print dialog would be: it counts the calls, sets the output file
    // and accepts.
    m_form->printer = [&](QPrinter &printer) {
        ++asked;
        printer.setOutputFileName(outputFile);
        return true;
    };

    ScriptedMessages messages;
    QTest::keyClick(m_form, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);

    // Without a module the dialog is never asked for.
    QCOMPARE(asked, moduleThere ? 1 : 0);
    if (box.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
        // The printed file holds exactly the engine's output.
        QCOMPARE(readAll(outputFile), QByteArray("%PDF-1 made"));
        return;
    }
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().startsWith(box), qPrintable(messages.texts().first()));
    // A failed print leaves no output file.
    QVERIFY(!QFileInfo::exists(outputFile));
}

// The key that opens each dialog, the dialog's object name and the help context F1 must open: 100
// for the export and print dialogs and 400 for View E-Invoice.
void TestFileCommands::f1InQtsFileAndPrintDialogs_data()
{
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<int>("context");
    QTest::newRow("Export PDF") << (Qt::CTRL | Qt::Key_E) << "ExportPdf" << 100;
    QTest::newRow("Print") << (Qt::CTRL | Qt::SHIFT | Qt::Key_P) << "Print" << 100;
    QTest::newRow("View E-Invoice") << (Qt::CTRL | Qt::SHIFT | Qt::Key_O) << "ViewEInvoice" << 400;
}

// F1 in Qt's file dialogs (the PDF's, View E-Invoice's) and in the print dialog opens the
// help as in the program's own dialogs, at the command's page; Esc then cancels, and nothing
// is written, printed or shown.
void TestFileCommands::f1InQtsFileAndPrintDialogs()
{
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, dialogName);
    QFETCH(int, context);

    Installation installation = m_folder->installation();
    installHelpKeyHandler(qApp, installation);
    QVERIFY(useStandInPdfEngine(installation, m_folder->path(QStringLiteral("engine.sh")),
                                "printf '%%PDF-1' > \"$out\"\n"));
    m_form->setInstallation(installation);
    QVERIFY(m_form->SaveXML(m_folder->dataDir() + "shown.xml", false));
    m_form->SetDateiName(QStringLiteral("shown.xml"));

    // Records help calls in place of opening help.
    HelpRecorder help;
    ModalDialogs dialogs;
    QString focused;
    dialogs.queue([&](QDialog *dialog) {
        QVERIFY(waitForDialog(dialog));
        // F1 goes to the widget that has the focus in the dialog, as a user's key press would.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == dialog);
        // The class of the focused widget is recorded so that a failure names it.
        focused = focus->metaObject()->className();
        QTest::keyClick(focus, Qt::Key_F1);
        QTest::keyClick(focus, Qt::Key_Escape);
        // A second Esc to the dialog if the first one did not close it.
        if (dialog->isVisible())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    ScriptedMessages messages;
    QTest::keyClick(m_form, keys.key(), keys.keyboardModifiers());

    QCOMPARE(dialogs.shown(), QStringList{dialogName});
    // One help call with the command's context, no box, and no PDF written.
    QVERIFY2(!dialogs.faulty(), qPrintable(focused));
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls().first().helpFile, QStringLiteral("Tallyvane.chm"));
    QCOMPARE(help.calls().first().context, context);
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(!QFileInfo::exists(m_folder->dataDir() + "shown.pdf"));
}

// The engine script reports that it started, waits at the gate and then writes its PDF.
void TestFileCommands::pdfEngineWaitsBusyShowsStatusAndEscCancels_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Esc: the engine ends, nothing printed") << true;
    QTest::newRow("keys are ignored; printed when done") << false;
}

// While the PDF engine works, the busy cursor shows, a status appears, input is swallowed
// and Esc ends the engine.
void TestFileCommands::pdfEngineWaitsBusyShowsStatusAndEscCancels()
{
    QFETCH(bool, escape);

    const QString started = m_folder->path(QStringLiteral("started"));
    Gate gate(m_folder->path(QStringLiteral("gate")));
    QVERIFY(gate.isValid());
    Installation installation = m_folder->installation();
    QVERIFY(useStandInPdfEngine(installation, m_folder->path(QStringLiteral("engine.sh")),
                                "echo started > '" + started.toUtf8() + "'\n" + gate.waitCommand() +
                                    "printf '%%PDF-1' > \"$out\"\n"));
    m_form->setInstallation(installation);
    QVERIFY(m_form->SaveXML(m_folder->dataDir() + "shown.xml", false));
    m_form->SetDateiName(QStringLiteral("shown.xml"));
    int printed = 0;
    // The hook counts how often the print dialog would open and returns false, as a cancelled
    // dialog does.
    m_form->printer = [&](QPrinter &) {
        ++printed;
        return false; // the print dialog cancelled
    };

    ScriptedMessages messages;
    QSignalSpy saves(m_form->findChild<QAction *>("M_Save"), &QAction::triggered);
    Qt::CursorShape during = Qt::ArrowCursor;
    bool statusShown = false;
    // Looks once the stand-in waits at the gate, from within the command's wait.
    WhenFileAppears look(started, [&] {
        if (QApplication::overrideCursor())
            during = QApplication::overrideCursor()->shape();
        // The status is a visible progress dialog among the top-level windows.
        const auto statusVisible = [] {
            const QList<QWidget *> windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](QWidget *window) {
                return qobject_cast<QProgressDialog *>(window) && window->isVisible();
            });
        };
        // QTRY_VERIFY keeps the event loop running until the status is visible or its timeout
        // passes, since the dialog may come up a moment after the script has started.
        QTRY_VERIFY(statusVisible());
        statusShown = true;
        // Ctrl+S during the wait must not trigger Save.
        QTest::keyClick(m_form, Qt::Key_S, Qt::ControlModifier);
        // Esc must end the engine, so the print dialog is never asked for; without it the gate
        // opens, the engine finishes and the dialog is asked for once.
        if (escape)
            QTest::keyClick(m_form, Qt::Key_Escape);
        else
            gate.open();
    });
    action("M_Print")->trigger();

    QCOMPARE(during, Qt::BusyCursor);
    QVERIFY(statusShown);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // A cancelled engine and a cancelled print dialog both end quietly, without a box.
    QCOMPARE(messages.texts(), QStringList());
    QCOMPARE(saves.count(), 0);
    QCOMPARE(printed, escape ? 0 : 1);
}

// Builds the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
