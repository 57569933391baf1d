/*
 * Tests the file-choosing dialog TLoadMe through a fixture that creates the named files in a
 * folder, opens the dialog with a starting name and drives it by keys and clicks. Each test checks
 * which row the list preselects, whether OK is enabled, which of accepted or rejected fires, and
 * what fileName() returns afterwards. A ScriptedMessages instance is made before each test and
 * must count zero after it, so a test fails if the dialog raised any message.
 */
#include "support/FileDialogFixture.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "ui/TLoadMe.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace tv;

namespace {

// The load dialog's fixture adds the selected row.
struct Fixture : FileDialogFixture<TLoadMe>
{
    using FileDialogFixture::FileDialogFixture;

    // Returns the first column of the first selected row, or an empty string when nothing is
    // selected, so data rows can write "" for "no selection".
    QString selected() const
    {
        const QList<QTreeWidgetItem *> rows = list->selectedItems();
        return rows.isEmpty() ? QString() : rows.first()->text(0);
    }
};

} // namespace

class TestLoadDialog : public QObject
{
    Q_OBJECT

private slots:
    // Made anew for each test, so cleanup judges only what that test raised.
    void init() { m_boxes = std::make_unique<ScriptedMessages>(); }
    // The dialog never asks or warns.
    void cleanup() { QCOMPARE(m_boxes->count(), 0); }

    void window();
    void preselection_data();
    void preselection();
    void enterRightAfterOpeningChooses();
    void arrowKeysMoveOnFromPreselected();
    void listRefilledAtEachShowing();
    void doubleClickChoosesRow();
    void doubleClickBesideRowsDoesNothing();
    void withoutFilesOnlyCancelCloses();
    void cancelKeepsName();

private:
    std::unique_ptr<ScriptedMessages> m_boxes;
};

// Beyond what both dialogs share: OK waits for a choice, and the name is also a property.
void TestLoadDialog::window()
{
    // Built without file names: the list starts with no rows to choose.
    Fixture f;
    TLoadMe &dialog = *f.dialog;
    QVERIFY(!f.ok->isEnabled());
    QCOMPARE(dialog.fileName(), QString());
    dialog.setProperty("FileName", QStringLiteral("by property.xml"));
    QCOMPARE(dialog.fileName(), QStringLiteral("by property.xml"));
}

void TestLoadDialog::preselection_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("selected");

    const QStringList files{"c.xml", "Default.xml", "a.xml", "b.xml", "z.xml"};
    QTest::newRow("match in the middle") << files << "b.xml"
                                         << "b.xml";
    QTest::newRow("match last") << files << "z.xml"
                                << "z.xml";
    QTest::newRow("template listed") << files << "Default.xml"
                                     << "Default.xml";
    QTest::newRow("empty name takes first") << files << ""
                                            << "a.xml";
    QTest::newRow("unknown name takes first") << files << "gone.xml"
                                              << "a.xml";
    QTest::newRow("case differs takes first")
        << QStringList{"Invoice.xml", "b.xml"} << "invoice.xml"
        << "b.xml";
    QTest::newRow("case matches") << QStringList{"Invoice.xml", "b.xml"} << "Invoice.xml"
                                  << "Invoice.xml";
    QTest::newRow("no files") << QStringList{"notes.txt"} << "notes.txt"
                              << "";
}

void TestLoadDialog::preselection()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, selected);

    Fixture f(files);
    QVERIFY(f.open(name));
    QCOMPARE(f.dialog->focusWidget(), f.list);
    QCOMPARE(f.selected(), selected);
    // OK is enabled exactly when some row is selected.
    QCOMPARE(f.ok->isEnabled(), !selected.isEmpty());
    if (!selected.isEmpty())
        QCOMPARE(f.list->currentItem()->text(0), selected);
    // Preselecting never rewrites the name: it stays as given, even when no row matched it.
    QCOMPARE(f.dialog->fileName(), name);
}

// Return, and later the keypad's Enter, accept the preselected row at once; the second opening has
// no name, so the first row, a.xml, is the one chosen.
void TestLoadDialog::enterRightAfterOpeningChooses()
{
    Fixture f({"a.xml", "b.xml", "c.xml"});
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(QStringLiteral("b.xml")));
    f.press(Qt::Key_Return);
    QCOMPARE(accepts.count(), 1);
    QVERIFY(!f.dialog->isVisible());
    QCOMPARE(f.dialog->fileName(), QStringLiteral("b.xml"));

    QVERIFY(f.open(QString()));
    f.press(Qt::Key_Enter);
    QCOMPARE(accepts.count(), 2);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("a.xml"));
}

void TestLoadDialog::arrowKeysMoveOnFromPreselected()
{
    Fixture f({"a.xml", "b.xml", "c.xml"});
    QVERIFY(f.open(QStringLiteral("b.xml")));
    f.press(Qt::Key_Down);
    QCOMPARE(f.selected(), QStringLiteral("c.xml"));
    f.press(Qt::Key_Return);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("c.xml"));
}

// Rows are sorted without regard to case. Default.xml is written while the dialog is closed and
// appears at the next opening, so the list is read from the folder again each time it is shown.
void TestLoadDialog::listRefilledAtEachShowing()
{
    Fixture f({"b.xml", "B.xml", "a.XML"});
    QVERIFY(f.open(QString()));
    QCOMPARE(captions(f.list), (QStringList{"a.XML", "B.xml", "b.xml"}));
    f.dialog->reject();

    f.folder.putData(QStringLiteral("Default.xml"), "<Invoice/>");
    QVERIFY(f.open(QStringLiteral("b.xml")));
    QCOMPARE(captions(f.list), (QStringList{"a.XML", "B.xml", "b.xml", "Default.xml"}));
    QCOMPARE(f.selected(), QStringLiteral("b.xml"));
}

void TestLoadDialog::doubleClickChoosesRow()
{
    Fixture f({"a.xml", "b.xml", "c.xml"});
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(QStringLiteral("a.xml")));
    // The centre of the third row's rectangle, which is c.xml, whatever the row height.
    const QPoint onC = f.list->visualItemRect(f.list->topLevelItem(2)).center();
    f.doubleClick(onC);
    QCOMPARE(accepts.count(), 1);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("c.xml"));
}

void TestLoadDialog::doubleClickBesideRowsDoesNothing()
{
    Fixture f({"a.xml"});
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QVERIFY(f.open(QStringLiteral("a.xml")));
    const QPoint belowRows(40, 150);
    // Checked first, so the double-click below really lands beside every row.
    QVERIFY(!f.list->itemAt(belowRows));
    f.doubleClick(belowRows);
    QCOMPARE(accepts.count(), 0);
    QVERIFY(f.dialog->isVisible());
    // The click beside the rows clears the selection, which disables OK, while the name the dialog
    // was opened with stays.
    QVERIFY(f.list->selectedItems().isEmpty());
    QVERIFY(!f.ok->isEnabled());
    QCOMPARE(f.dialog->fileName(), QStringLiteral("a.xml"));
}

void TestLoadDialog::withoutFilesOnlyCancelCloses()
{
    Fixture f;
    QSignalSpy accepts(f.dialog.get(), &QDialog::accepted);
    QSignalSpy rejects(f.dialog.get(), &QDialog::rejected);
    // A file whose name starts with a dot is not listed, so the list stays empty.
    f.folder.putData(QStringLiteral(".hidden.xml"), "<Invoice/>");
    QVERIFY(f.open(QString()));
    QCOMPARE(f.list->topLevelItemCount(), 0);
    QVERIFY(!f.ok->isEnabled());
    // Neither Return, a click on the disabled OK button nor a double-click on the empty list
    // accepts; Escape is the only way out.
    f.press(Qt::Key_Return);
    QTest::mouseClick(f.ok, Qt::LeftButton);
    f.doubleClick(QPoint(40, 40));
    QVERIFY(f.dialog->isVisible());
    QCOMPARE(accepts.count(), 0);

    f.press(Qt::Key_Escape);
    QCOMPARE(rejects.count(), 1);
    QVERIFY(!f.dialog->isVisible());
}

void TestLoadDialog::cancelKeepsName()
{
    Fixture f({"a.xml", "b.xml"});
    QSignalSpy rejects(f.dialog.get(), &QDialog::rejected);
    QVERIFY(f.open(QStringLiteral("a.xml")));
    // Down moves the selection away from the name the dialog opened with, yet Cancel keeps that
    // name.
    f.press(Qt::Key_Down);
    QCOMPARE(f.selected(), QStringLiteral("b.xml"));
    QTest::mouseClick(f.cancel, Qt::LeftButton);
    QCOMPARE(rejects.count(), 1);
    QCOMPARE(f.dialog->fileName(), QStringLiteral("a.xml"));
}

QTEST_MAIN(TestLoadDialog)
#include "tst_loaddialog.moc"
