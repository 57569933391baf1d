/*
 * Tests the invoice list window that Ctrl+L opens from the main window. init gives each test a
 * fresh temporary program folder holding a template and two invoices, plus a shown, active TForm1
 * set to that installation, and cleanup deletes both. showList presses Ctrl+L in the salutation
 * editor and then looks the list up among the form's children, so a second call shows whether the
 * same window is reused. The Enter test scripts the answer to the save question through
 * ScriptedMessages, then checks which file the form shows and what b.xml holds on disk.
 */
#include "document/FieldTable.h"
#include "support/InvoiceFolderFiles.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/InvoiceListWindow.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace tv;

// MessageResult is a column type in enterOpensAsOpenDoes_data, so QTest can only carry it once it
// is declared as a metatype.
Q_DECLARE_METATYPE(tv::MessageResult)

class TestInvoicesMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneWindowBesideTheMainWindow();
    void enterOpensAsOpenDoes_data();
    void enterOpensAsOpenDoes();

private:
    InvoiceListWindow *showList();

    TempProgramFolder *m_folder = nullptr;
    TForm1 *m_form = nullptr;
};

void TestInvoicesMenu::init()
{
    // Default.xml is the template, while a.xml and b.xml are the two invoices the list is expected
    // to show.
    m_folder = new TempProgramFolder;
    QVERIFY(m_folder->isValid());
    m_folder->putData("Default.xml", invoiceBytes("template"));
    m_folder->putData("a.xml", invoiceBytes("2026-7", "01.03.2026", "Alder"));
    m_folder->putData("b.xml", invoiceBytes("2026-8", "02.03.2026", "Birch"));
    m_form = new TForm1;
    m_form->setInstallation(m_folder->installation());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
}

void TestInvoicesMenu::cleanup()
{
    delete m_form;
    m_form = nullptr;
    delete m_folder;
    m_folder = nullptr;
}

InvoiceListWindow *TestInvoicesMenu::showList()
{
    QTest::keyClick(m_form->editor(indexOf(Field::C_Salutation)), Qt::Key_L, Qt::ControlModifier);
    // findChild yields null when no list window exists yet, which every caller checks before using
    // the result.
    return m_form->findChild<InvoiceListWindow *>();
}

// Ctrl+L from a line editor shows the list on the main window's right; again, the same one.
void TestInvoicesMenu::oneWindowBesideTheMainWindow()
{
    m_form->editor(indexOf(Field::C_Salutation))->setFocus();
    InvoiceListWindow *list = showList();
    QVERIFY(list);
    QVERIFY(list->isVisible());
    QCOMPARE(list->windowTitle(), "Invoices");
    QVERIFY(list->isWindow());
    QVERIFY(!list->isModal());
    // Level with it; on which side depends on the screen's room.
    QCOMPARE(list->frameGeometry().top(), m_form->frameGeometry().top());
    auto *table = list->findChild<QTableView *>("InvoiceTable");
    QTRY_COMPARE(table->model()->rowCount(), 2);
    // The template is no invoice.
    QCOMPARE(table->model()->index(0, 6).data().toString(), "b.xml");
    QCOMPARE(table->model()->index(1, 6).data().toString(), "a.xml");

    list->close();
    QVERIFY(!list->isVisible());
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_form);
    // After closing, a second Ctrl+L has to return the very same object, and the form must still
    // have one list child only.
    QCOMPARE(showList(), list);
    QVERIFY(list->isVisible());
    QCOMPARE(m_form->findChildren<InvoiceListWindow *>().size(), 1);
}

void TestInvoicesMenu::enterOpensAsOpenDoes_data()
{
    QTest::addColumn<MessageResult>("answer");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QByteArray>("savedNumber");

    // With No, a.xml is loaded and b.xml keeps 2026-8 on disk; with Yes, 2026-8b is written to
    // b.xml before a.xml loads; with Cancel, b.xml with Birch stays shown.
    QTest::newRow("changes given up") << MessageResult::No << "a.xml"
                                      << "Alder" << QByteArray("2026-8");
    QTest::newRow("changes saved first") << MessageResult::Yes << "a.xml"
                                         << "Alder" << QByteArray("2026-8b");
    QTest::newRow("cancelled") << MessageResult::Cancel << "b.xml"
                               << "Birch" << QByteArray("2026-8");
}

// Enter in the list loads the file into the main window as Open does, after the question about
// the unsaved changes.
void TestInvoicesMenu::enterOpensAsOpenDoes()
{
    QFETCH(MessageResult, answer);
    QFETCH(QString, shownName);
    QFETCH(QString, customer);
    QFETCH(QByteArray, savedNumber);

    ScriptedMessages messages;
    m_form->LoadXML(m_folder->dataDir() + "b.xml");
    m_form->SetDateiName("b.xml");
    // Changing the number after loading leaves unsaved changes, so Enter has to ask before it
    // opens another file.
    m_form->setFieldText(indexOf(Field::I_InvoiceNumber), "2026-8b");

    InvoiceListWindow *list = showList();
    QVERIFY(QTest::qWaitForWindowActive(list));
    auto *table = list->findChild<QTableView *>("InvoiceTable");
    QTRY_COMPARE(table->model()->rowCount(), 2);
    // Row 1 is a.xml, since b.xml is listed first.
    table->setCurrentIndex(table->model()->index(1, 0));
    QCOMPARE(list->currentPath(), m_folder->dataDir() + "a.xml");

    // Clearing drops any earlier requests, so first() is the question that Enter itself raised.
    messages.clear();
    messages.queueAnswer(answer);
    QTest::keyClick(table, Qt::Key_Return);

    QCOMPARE(messages.requests().first().text, "Save the changes to \"b.xml\"?");
    QVERIFY(!messages.unexpectedQuestion());
    QCOMPARE(m_form->DateiName(), shownName);
    QCOMPARE(m_form->fieldLines(indexOf(Field::C_Name)), QStringList{customer});
    QVERIFY(m_folder->readData("b.xml").contains("<InvoiceNumber>" + savedNumber + "<"));
}

QTEST_MAIN(TestInvoicesMenu)
#include "tst_invoicesmenu.moc"
