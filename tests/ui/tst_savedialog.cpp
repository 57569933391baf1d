/*
 * Drives the save-as dialog TSaveMe through FileDialogFixture over a temporary data folder,
 * pressing keys and clicking as a user would. ScriptedMessages records every message box and
 * answers it from a queue filled beforehand, so each test queues its answers before the dialog's
 * OK routine runs and afterwards compares the texts shown. A table checks the OK routine case by
 * case: the extension is added or refused, separators are refused, the default template and
 * existing names (symbolic links included) are asked about, and the data folder must be unchanged
 * afterwards. Other tests cover the tab order, the list at each showing, focus, arrow keys,
 * clicks, double clicks, Escape and centring over the owner.
 */
#include "support/BeepCounter.h"
#include "support/FileDialogFixture.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/InvoiceFileList.h"
#include "ui/TSaveMe.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace tv;

// MessageResult has to be a registered metatype before it can be a QTest column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(tv::MessageResult)

namespace {

// These texts are compared verbatim with the boxes shown; the asterisk is part of the expected
// text.
const QString extensionWarning = QStringLiteral("The file extension must * be .xml!");
const QString separatorWarning = QStringLiteral("The file name must not contain \"/\" or \"\\\".");
// The menu captions are joined with '/' and keep their '&' accelerator marks, just as the caption
// source supplies them.
const QString templateQuestion =
    QStringLiteral("You are about to replace the default-setting (just like the menu "
                   "\"&File/Sa&ve Default\"). Do you really want this?");

// The name asked about is the one after the extension was added: typing "old" asks about
// "old.xml".
QString overwriteQuestion(const char *name)
{
    return QStringLiteral("The file name \"") + QString::fromUtf8(name) +
           QStringLiteral("\" already exists. Do you want to overwrite this file?");
}

// The save dialog's fixture adds its name editor and a look into the data folder.
struct Fixture : FileDialogFixture<TSaveMe>
{
    explicit Fixture(const QStringList &files = {}) : FileDialogFixture(files)
    {
        // The dialog is given a function rather than fixed strings;
        // templateQuestionReadsCaptionsWhenAsked shows that it is called only when the question is
        // put.
        dialog->setMenuCaptionSource([] {
            return QStringList{QStringLiteral("&File"), QStringLiteral("Sa&ve Default")};
        });
        // Found by its object name, the same way the main window tests find the editor in the real
        // dialog.
        edit = dialog->findChild<QLineEdit *>(QStringLiteral("FileName"));
    }

    QStringList dataFiles() const
    {
        // Lists every entry apart from . and .., directories such as okRoutine's "folder.xml"
        // included, so any file the dialog wrote or removed would show.
        return QDir(folder.dataDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    QLineEdit *edit = nullptr;
};

} // namespace

class TestSaveDialog : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void listAtEachShowing();
    void editorFocusedAndSelectedAtEachShowing();
    void okRoutine_data();
    void okRoutine();
    void symbolicLinkIsAskedAbout_data();
    void symbolicLinkIsAskedAbout();
    void templateQuestionReadsCaptionsWhenAsked();
    void okButtonFollowsName();
    void typedSeparatorsBeep();
    void arrowKeysEnterList();
    void arrowKeysWithoutFiles();
    void clickRestoresSelectedName();
    void enterInListTakesSelectedRow();
    void doubleClickOnRowAsksAtOnce();
    void doubleClickBesideRows();
    void escapeCancels();
    void centredOnParent();
};

// Beyond what both dialogs share: the tooltips, the name editor and the tab order.
void TestSaveDialog::window()
{
    Fixture f;
    TSaveMe &dialog = *f.dialog;
    QCOMPARE(f.list->toolTip(), QStringLiteral("List of the available files"));
    QCOMPARE(f.edit->geometry(), QRect(8, 256, 329, 21));
    QCOMPARE(f.edit->toolTip(),
             QStringLiteral("File name - with arrow up or down, you can choose from existing "
                            "files"));
    QCOMPARE(f.edit->text(), QString());

    // Tab order: name, list, OK, Cancel.
    QVERIFY(f.open(QStringLiteral("x")));
    QCOMPARE(dialog.focusWidget(), f.edit);
    // The last Tab wraps from Cancel back to the name editor.
    for (QWidget *next : std::initializer_list<QWidget *>{f.list, f.ok, f.cancel, f.edit}) {
        f.press(Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), next);
    }
}

void TestSaveDialog::listAtEachShowing()
{
    // Expected: note.txt is dropped because it is not .xml, "Default.xml" with a capital D is
    // hidden as the template, and the rest are sorted without regard to case, giving A.XML, b.xml,
    // default.xml.
    Fixture f({"b.xml", "Default.xml", "default.xml", "A.XML", "note.txt"});
    QVERIFY(f.open(QString()));
    QCOMPARE(captions(f.list), (QStringList{"A.XML", "b.xml", "default.xml"}));
    QVERIFY(f.list->selectedItems().isEmpty());

    // A row chosen on one showing must not stay selected at the next, and the list is read again,
    // so c.xml appears.
    f.list->setCurrentItem(f.list->topLevelItem(1));
    f.dialog->reject();
    f.folder.putData(QStringLiteral("c.xml"), "<Invoice/>");
    QVERIFY(f.open(QStringLiteral("typed")));
    QCOMPARE(captions(f.list), (QStringList{"A.XML", "b.xml", "c.xml", "default.xml"}));
    QVERIFY(f.list->selectedItems().isEmpty());
    QCOMPARE(f.edit->text(), QStringLiteral("typed"));
}

void TestSaveDialog::editorFocusedAndSelectedAtEachShowing()
{
    Fixture f({"a.xml"});
    QVERIFY(f.open(QStringLiteral("invoice.xml")));
    QCOMPARE(f.dialog->focusWidget(), f.edit);
    // The whole name is selected, so typing replaces it.
    QCOMPARE(f.edit->selectedText(), QStringLiteral("invoice.xml"));

    // Leave from the list; the next showing still starts in the name editor.
    f.press(Qt::Key_Down);
    QCOMPARE(f.dialog->focusWidget(), f.list);
    f.press(Qt::Key_Escape);
    QVERIFY(!f.dialog->isVisible());
    QVERIFY(f.open(QStringLiteral("second")));
    QCOMPARE(f.dialog->focusWidget(), f.edit);
    QCOMPARE(f.edit->selectedText(), QStringLiteral("second"));
}

void TestSaveDialog::okRoutine_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<tv::MessageResult>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("nameAfter");

    using R = MessageResult;
    const QStringList none;
    QTest::newRow("no extension gets .xml")
        << none << "invoice" << QList<R>{} << none << true << "invoice.xml";
    QTest::newRow("capital extension kept")
        << none << "invoice.XML" << QList<R>{} << none << true << "invoice.XML";
    QTest::newRow("other extension refused")
        << none << "invoice.txt" << QList<R>{} << QStringList{extensionWarning} << false
        << "invoice.txt";
    QTest::newRow("closing point refused")
        << none << "invoice." << QList<R>{} << QStringList{extensionWarning} << false << "invoice.";
    QTest::newRow("inner point refused") << none << "my.invoice" << QList<R>{}
                                         << QStringList{extensionWarning} << false << "my.invoice";
    // A colon after the point means what follows is no extension, so ".xml" is added: "v1.0:draft"
    // becomes "v1.0:draft.xml".
    QTest::newRow("point before a colon is no extension")
        << none << "v1.0:draft" << QList<R>{} << none << true << "v1.0:draft.xml";
    // "Default" first gets ".xml" and then matches the template name, so the template question is
    // asked instead of the overwrite question.
    QTest::newRow("template Yes") << QStringList{"Default.xml"} << "Default" << QList<R>{R::Yes}
                                  << QStringList{templateQuestion} << true << "Default.xml";
    QTest::newRow("template No") << QStringList{"Default.xml"} << "Default" << QList<R>{R::No}
                                 << QStringList{templateQuestion} << false << "Default.xml";
    QTest::newRow("template dismissed") << none << "Default.xml" << QList<R>{R::Cancel}
                                        << QStringList{templateQuestion} << false << "Default.xml";
    // Only a capital D marks the template; with no file "default.xml" present, the name is
    // accepted without any question.
    QTest::newRow("small d is no template") << QStringList{"Default.xml"} << "default.xml"
                                            << QList<R>{} << none << true << "default.xml";
    QTest::newRow("small d existing")
        << QStringList{"Default.xml", "default.xml"} << "default" << QList<R>{R::Yes}
        << QStringList{overwriteQuestion("default.xml")} << true << "default.xml";
    QTest::newRow("overwrite Yes")
        << QStringList{"old.xml"} << "old" << QList<R>{R::Yes}
        << QStringList{overwriteQuestion("old.xml")} << true << "old.xml";
    QTest::newRow("overwrite No") << QStringList{"old.xml"} << "old.xml" << QList<R>{R::No}
                                  << QStringList{overwriteQuestion("old.xml")} << false
                                  << "old.xml";
    QTest::newRow("overwrite dismissed")
        << QStringList{"old.xml"} << "old.xml" << QList<R>{R::Cancel}
        << QStringList{overwriteQuestion("old.xml")} << false << "old.xml";
    // okRoutine creates a directory named "folder.xml" for every row; the dialog does not count it
    // as an existing file, so no overwrite question is asked.
    QTest::newRow("folder of that name is no file")
        << none << "folder.xml" << QList<R>{} << none << true << "folder.xml";
    // Names are compared with case, so "Old.xml" is not the existing "old.xml".
    QTest::newRow("other case is another file")
        << QStringList{"old.xml"} << "Old.xml" << QList<R>{} << none << true << "Old.xml";
    QTest::newRow("pasted slash refused")
        << none << "a/b" << QList<R>{} << QStringList{separatorWarning} << false << "a/b";
    QTest::newRow("pasted backslash refused")
        << none << "a\\b" << QList<R>{} << QStringList{separatorWarning} << false << "a\\b";
    // A separator is refused before any other check, so a name can never lead out of the data
    // folder.
    QTest::newRow("climbing out refused")
        << none << "../Styles/x.xml" << QList<R>{} << QStringList{separatorWarning} << false
        << "../Styles/x.xml";
}

void TestSaveDialog::okRoutine()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QList<tv::MessageResult>, answers);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    QFETCH(QString, nameAfter);

    ScriptedMessages boxes;
    for (MessageResult answer : answers)
        boxes.queueAnswer(answer);
    Fixture f(files);
    QVERIFY(QDir(f.folder.dataDir()).mkdir(QStringLiteral("folder.xml")));
    // Snapshot of the folder: in every row the OK routine only picks a name and writes nothing.
    const QStringList before = f.dataFiles();
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(name));

    f.press(Qt::Key_Return);
    QCOMPARE(boxes.texts(), messages);
    // No answer is left over, so every queued answer was used by a question that was asked.
    QCOMPARE(boxes.pendingAnswers(), 0);
    QCOMPARE(accepts.count(), accepted ? 1 : 0);
    QCOMPARE(f.dialog->isVisible(), !accepted);
    // fileName holds the name after the extension was added, even when the name is refused.
    QCOMPARE(f.dialog->fileName(), nameAfter);
    QCOMPARE(f.dataFiles(), before);
    // Warnings offer only OK; every other box has to be a Yes/No confirmation.
    for (const MessageRequest &box : boxes.requests()) {
        const bool warning = box.kind == MessageKind::Warning;
        QCOMPARE(box.buttons, warning ? MessageButtons::Ok : MessageButtons::YesNo);
        if (!warning)
            QCOMPARE(box.kind, MessageKind::Confirmation);
    }
}

void TestSaveDialog::symbolicLinkIsAskedAbout_data()
{
    QTest::addColumn<bool>("dangling");
    QTest::addColumn<MessageResult>("answer");

    QTest::newRow("link to a file elsewhere, Yes") << false << MessageResult::Yes;
    QTest::newRow("link to a file elsewhere, No") << false << MessageResult::No;
    QTest::newRow("dangling link, Yes") << true << MessageResult::Yes;
    QTest::newRow("dangling link, No") << true << MessageResult::No;
}

// A link of that name in the data folder is asked about like an existing file, wherever it
// points; the save then refuses to write over it.
void TestSaveDialog::symbolicLinkIsAskedAbout()
{
    QFETCH(bool, dangling);
    QFETCH(MessageResult, answer);

    Fixture f;
    // The target lies outside the data folder, in the program folder; in the dangling rows it is
    // never created.
    const QString outside = f.folder.programDir() + QStringLiteral("outside.xml");
    if (!dangling)
        f.folder.putFile(QStringLiteral("outside.xml"), "outside");
    QVERIFY(QFile::link(outside, f.folder.dataDir() + QStringLiteral("link.xml")));

    ScriptedMessages boxes;
    boxes.queueAnswer(answer);
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(QStringLiteral("link")));
    f.press(Qt::Key_Return);

    QCOMPARE(boxes.texts(), QStringList{overwriteQuestion("link.xml")});
    // Yes accepts the link's name just as it would accept a plain file's, whether or not the
    // target exists.
    QCOMPARE(accepts.count(), answer == MessageResult::Yes ? 1 : 0);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("link.xml"));
}

void TestSaveDialog::templateQuestionReadsCaptionsWhenAsked()
{
    ScriptedMessages boxes;
    boxes.queueAnswer(MessageResult::No);
    Fixture f;
    QStringList captions{QStringLiteral("&File"), QStringLiteral("Sa&ve Default")};
    // The lambda captures by reference, so assigning new captions after the dialog opens changes
    // what it reads.
    f.dialog->setMenuCaptionSource([&captions] { return captions; });
    QVERIFY(f.open(QStringLiteral("Default.xml")));
    captions = QStringList{QStringLiteral("&Datei"), QStringLiteral("&Vorgabe speichern")};
    f.ok->click();
    // The question carries the captions as they were at OK, not those at open.
    QCOMPARE(boxes.last().text,
             QStringLiteral("You are about to replace the default-setting (just like the menu "
                            "\"&Datei/&Vorgabe speichern\"). Do you really want this?"));
    QVERIFY(f.dialog->isVisible());
}

void TestSaveDialog::okButtonFollowsName()
{
    ScriptedMessages boxes;
    Fixture f;
    QVERIFY(f.open(QString()));
    // With an empty name OK is disabled, and Return neither closes the dialog nor shows a box.
    QVERIFY(!f.ok->isEnabled());
    f.press(Qt::Key_Return);
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(boxes.count(), 0);

    QTest::keyClick(f.edit, Qt::Key_X);
    QVERIFY(f.ok->isEnabled());
    QTest::keyClick(f.edit, Qt::Key_Backspace);
    QVERIFY(!f.ok->isEnabled());
    // Setting the name from code updates the OK button just as typing does.
    f.dialog->setFileName(QStringLiteral("by program"));
    QVERIFY(f.ok->isEnabled());
}

void TestSaveDialog::typedSeparatorsBeep()
{
    Fixture f;
    QVERIFY(f.open(QString()));
    BeepCounter beeps;
    // Each backslash and slash is swallowed with a beep, while the colon and the point pass: 8
    // keys typed, 6 kept, 2 beeps.
    QTest::keyClicks(f.edit, QStringLiteral("a\\b/c:d."));
    QCOMPARE(f.edit->text(), QStringLiteral("abc:d."));
    QCOMPARE(beeps.count(), 2);
}

void TestSaveDialog::arrowKeysEnterList()
{
    // Both arrows go from the editor to the first row; Up does not jump to the last.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        // Sorted without regard to case, the rows are a.xml, b.xml, C.xml.
        Fixture f({"b.xml", "C.xml", "a.xml"});
        QVERIFY(f.open(QStringLiteral("typed")));
        f.press(key);
        QCOMPARE(f.edit->text(), QStringLiteral("a.xml"));
        QCOMPARE(f.dialog->focusWidget(), f.list);
        QCOMPARE(f.list->currentItem(), f.list->topLevelItem(0));
        QVERIFY(f.list->topLevelItem(0)->isSelected());

        // Further arrows move on from the first row, and each row's name follows.
        f.press(Qt::Key_Down);
        QCOMPARE(f.edit->text(), QStringLiteral("b.xml"));
        f.press(Qt::Key_Down);
        QCOMPARE(f.edit->text(), QStringLiteral("C.xml"));
    }
}

void TestSaveDialog::arrowKeysWithoutFiles()
{
    // The only file is the hidden template, so the list has no rows and the arrows leave the text
    // and the focus where they were.
    Fixture f({"Default.xml"});
    QVERIFY(f.open(QStringLiteral("typed")));
    f.press(Qt::Key_Down);
    f.press(Qt::Key_Up);
    QCOMPARE(f.edit->text(), QStringLiteral("typed"));
    QCOMPARE(f.dialog->focusWidget(), f.edit);
}

void TestSaveDialog::clickRestoresSelectedName()
{
    Fixture f({"a.xml", "b.xml"});
    QVERIFY(f.open(QString()));
    const QPoint onB = f.list->visualItemRect(f.list->topLevelItem(1)).center();
    f.click(onB);
    QCOMPARE(f.edit->text(), QStringLiteral("b.xml"));

    // Clicking the row that is already selected puts its name back over the edited text.
    f.edit->setText(QStringLiteral("edited"));
    f.click(onB);
    QVERIFY(f.list->topLevelItem(1)->isSelected());
    QCOMPARE(f.edit->text(), QStringLiteral("b.xml"));
}

void TestSaveDialog::enterInListTakesSelectedRow()
{
    ScriptedMessages boxes;
    boxes.queueAnswer(MessageResult::No);
    Fixture f({"a.xml", "b.xml"});
    QVERIFY(f.open(QStringLiteral("typed")));
    f.press(Qt::Key_Down);
    // The text changes while the focus is in the list; Return uses the selected row, so a.xml is
    // asked about and put back into the editor, and the No answer keeps the dialog open.
    f.edit->setText(QStringLiteral("changed behind the list"));
    f.press(Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{overwriteQuestion("a.xml")});
    QCOMPARE(f.edit->text(), QStringLiteral("a.xml"));
    QVERIFY(f.dialog->isVisible());
}

void TestSaveDialog::doubleClickOnRowAsksAtOnce()
{
    ScriptedMessages boxes;
    boxes.queueAnswer(MessageResult::Yes);
    Fixture f({"a.xml", "b.xml"});
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(QStringLiteral("typed")));
    const QPoint onB = f.list->visualItemRect(f.list->topLevelItem(1)).center();
    // The double click selects b.xml and runs OK at once; the queued Yes accepts it.
    f.doubleClick(onB);
    QCOMPARE(boxes.texts(), QStringList{overwriteQuestion("b.xml")});
    QCOMPARE(accepts.count(), 1);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("b.xml"));
}

void TestSaveDialog::doubleClickBesideRows()
{
    ScriptedMessages boxes;
    Fixture f({"a.xml"});
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    const QPoint belowRows(40, 150);

    // With an empty name OK cannot be pressed, and a double click does not get round that.
    QVERIFY(f.open(QString()));
    // Confirms that the point lies inside the list but hits no row.
    QVERIFY(!f.list->itemAt(belowRows));
    f.doubleClick(belowRows);
    QCOMPARE(accepts.count(), 0);
    QCOMPARE(f.dialog->fileName(), QString());

    // Otherwise OK runs with the name as it stands.
    f.edit->setText(QStringLiteral("new"));
    // "new" gets ".xml", no such file exists, so it is accepted without a question.
    f.doubleClick(belowRows);
    QCOMPARE(accepts.count(), 1);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("new.xml"));
    QCOMPARE(boxes.count(), 0);
}

void TestSaveDialog::escapeCancels()
{
    ScriptedMessages boxes;
    Fixture f({"a.xml"});
    QSignalSpy rejects(f.dialog.get(), &QDialog::rejected);
    QVERIFY(f.open(QStringLiteral("name")));
    f.press(Qt::Key_Escape);
    QCOMPARE(rejects.count(), 1);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->result(), int(QDialog::Rejected));

    QVERIFY(f.open(QStringLiteral("name")));
    QTest::mouseClick(f.cancel, Qt::LeftButton);
    QCOMPARE(rejects.count(), 2);
    QCOMPARE(boxes.count(), 0);
}

void TestSaveDialog::centredOnParent()
{
    TempProgramFolder folder;
    QWidget owner;
    owner.setGeometry(100, 80, 900, 700);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    TSaveMe dialog(folder.dataDir(), &owner);
    // Two owner positions show that the dialog is centred again at each showing, not only at the
    // first.
    for (const QPoint &place : {QPoint(100, 80), QPoint(300, 200)}) {
        owner.move(place);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint offset = dialog.frameGeometry().center() - owner.frameGeometry().center();
        // Up to 2 pixels of total offset are allowed for rounding when sizes are odd.
        QVERIFY2(offset.manhattanLength() <= 2,
                 qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
        dialog.hide();
    }
}

QTEST_MAIN(TestSaveDialog)
#include "tst_savedialog.moc"
