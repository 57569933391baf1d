/*
 * Drives the invoice list window over a folder of sample invoices, with today fixed at 15 April
 * 2026 by a mock clock. init writes five files, one of them unreadable, builds the folder reader
 * and the window on it, and waits until background reading is done and all five rows show. cleanup
 * tears these down in reverse order. The tests cover the totals line under filter and year, the
 * keys and double click that emit the window's request signals with a file's full path, and the
 * mark-paid dialog. They also cover CSV export through a scripted save dialog, including a failing
 * target and an export started before reading ends.
 */
#include "invoices/InvoiceFolder.h"
#include "support/InvoiceFolderFiles.h"
#include "support/MockClock.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedMessages.h"
#include "ui/InvoiceListWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tv;

class TestInvoiceListWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void totals_data();
    void totals();
    void keys_data();
    void keys();
    void doubleClickOpens();
    void markPaidCancelled();
    void exportCsv();
    void exportCsvFailure();
    void exportCsvWaitsForTheWholeList();

private:
    // Finds a named child of the window. A missing one ends the whole run through qFatal, so
    // callers can use the result without a null check.
    template <class T> T *child(const char *name) const
    {
        auto *widget = m_window->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    // Makes the row of a file current in the table.
    void selectFile(const QString &fileName);
    // Answers the save dialog with target, after checking what it proposed.
    ModalDialogs::Action saveAs(const QString &proposedFolder, const QString &target,
                                bool *checked);

    // The user's home, where the CSV file is proposed.
    QTemporaryDir m_home;
    // init creates these in this order, and cleanup destroys them in reverse.
    std::unique_ptr<MockClock> m_clock;
    std::unique_ptr<InvoiceDataFolder> m_data;
    std::unique_ptr<InvoiceFolder> m_folder;
    std::unique_ptr<InvoiceListWindow> m_window;
};

// HOME points at the temporary folder, so the proposed export folder, Documents under it, is under
// the test's control. XDG_CONFIG_HOME is unset so that it too falls back to a place under that
// HOME.
void TestInvoiceListWindow::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestInvoiceListWindow::init()
{
    // Made again for every test, because exportCsvFailure removes it. If the folder already
    // exists, mkdir just returns false.
    QDir(m_home.path()).mkdir("Documents");
    // Today for the window: it decides which open invoice is overdue, and it is the date Mark paid
    // proposes.
    m_clock = std::make_unique<MockClock>(QDate(2026, 4, 15));
    m_data = std::make_unique<InvoiceDataFolder>();
    // Due 4 April: overdue on the 15th.
    m_data->put("n9.xml", invoiceBytes("2026-9", "05.03.2026", "Smith &amp; Sons",
                                       "Consulting, March", "119.00"));
    // The seventh value is a paid date, so n10.xml counts as paid from 20 March.
    m_data->put("n10.xml", invoiceBytes("2026-10", "05.03.2026", "Quillfeather", "Plants", "20.5",
                                        "EUR", "2026-03-20"));
    m_data->put("n100.xml",
                invoiceBytes("2026-100", "01.04.2026", "Alder", "Repairs", "1000", "USD"));
    // Neither the date "soon" nor the total "abc" can be read. The file still gets a row, and its
    // currency still shows as EUR.
    m_data->put("undated.xml", invoiceBytes("2026-11", "soon", "Birch", "Survey", "abc"));
    // Not well-formed XML. It is still listed as a row and is named under "Cannot be read" in the
    // totals.
    m_data->put("broken.xml", "<Invoice>");
    m_folder = std::make_unique<InvoiceFolder>(m_data->dataDir());
    m_window = std::make_unique<InvoiceListWindow>(*m_folder);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Files are read in the background, so both waits poll until the folder is complete and the
    // table shows all five rows, the unreadable one included.
    QTRY_VERIFY(m_folder->isComplete());
    QTRY_COMPARE(child<QTableView>("InvoiceTable")->model()->rowCount(), 5);
}

void TestInvoiceListWindow::cleanup()
{
    // The window goes first, before the folder it was built on.
    m_window.reset();
    m_folder.reset();
    m_data.reset();
    m_clock.reset();
}

// Matches the exact file name in column 6 and makes column 0 of that row current. A name that is
// not found fails the test.
void TestInvoiceListWindow::selectFile(const QString &fileName)
{
    auto *table = child<QTableView>("InvoiceTable");
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 6).data().toString() == fileName) {
            table->setCurrentIndex(model->index(row, 0));
            return;
        }
    }
    QFAIL(qPrintable(fileName + " is not shown"));
}

// Worked numbers for the first row: EUR counts n9, n10 and undated. Its total is 119.00 + 20.50 =
// 139.50 because undated's total cannot be read, and 119.00 stays open because n10 is paid.
// Picking 2026 drops undated, whose date cannot be read, while broken.xml is still named. A filter
// keeps only the shown rows, and "paid" finds only n10, so nothing is open.
void TestInvoiceListWindow::totals_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("text");

    QTest::newRow("everything")
        << ""
        << "All years"
        << "EUR: 3 invoices, total 139.50, open 119.00; total not readable in 1 invoice "
           "(undated.xml)\n"
           "USD: 1 invoice, total 1000.00, open 1000.00\n"
           "Cannot be read: broken.xml";
    QTest::newRow("the shown rows only") << "usd"
                                         << "All years"
                                         << "USD: 1 invoice, total 1000.00, open 1000.00";
    QTest::newRow("paid: in the total, not open") << "paid"
                                                  << "All years"
                                                  << "EUR: 1 invoice, total 20.50, open 0.00";
    QTest::newRow("a year") << ""
                            << "2026"
                            << "EUR: 2 invoices, total 139.50, open 119.00\n"
                               "USD: 1 invoice, total 1000.00, open 1000.00\n"
                               "Cannot be read: broken.xml";
    QTest::newRow("none shown") << "zebra"
                                << "All years"
                                << "No invoices";
}

void TestInvoiceListWindow::totals()
{
    QFETCH(QString, filter);
    QFETCH(QString, year);
    QFETCH(QString, text);

    auto *years = child<QComboBox>("Year");
    QCOMPARE(years->count(), 2);
    QCOMPARE(years->itemText(0), "All years");
    QCOMPARE(years->itemText(1), "2026");
    years->setCurrentText(year);
    // The filter is typed key by key. The totals may follow later, hence the polling compare.
    QTest::keyClicks(child<QLineEdit>("Filter"), filter);
    QTRY_COMPARE(child<QLabel>("Totals")->text(), text);
}

void TestInvoiceListWindow::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeyCombination>("keys");
    QTest::addColumn<QString>("request");

    // Every key is tried once with the focus in the table and once in the filter field, giving ten
    // rows. Esc asks for nothing and closes the window.
    for (const char *focus : {"InvoiceTable", "Filter"}) {
        const QString in = QStringLiteral(" in ") + focus;
        QTest::addRow("Enter opens%s", qPrintable(in))
            << focus << QKeyCombination(Qt::Key_Return) << "open";
        QTest::addRow("Ctrl+D new from%s", qPrintable(in))
            << focus << (Qt::CTRL | Qt::Key_D) << "new from";
        QTest::addRow("Ctrl+M mark paid%s", qPrintable(in))
            << focus << (Qt::CTRL | Qt::Key_M) << "mark paid";
        QTest::addRow("Ctrl+Shift+X cancel%s", qPrintable(in))
            << focus << (Qt::CTRL | Qt::SHIFT | Qt::Key_X) << "cancel";
        QTest::addRow("Esc closes%s", qPrintable(in))
            << focus << QKeyCombination(Qt::Key_Escape) << "";
    }
}

// Each key asks for its command on the current row's file, from the table and from the filter
// field alike; Mark paid proposes today and asks with the date chosen.
void TestInvoiceListWindow::keys()
{
    QFETCH(QString, focus);
    QFETCH(QKeyCombination, keys);
    QFETCH(QString, request);

    // n100.xml is made current before any key, so each request must carry its path.
    selectFile("n100.xml");
    auto *focused = m_window->findChild<QWidget *>(focus);
    focused->setFocus();
    // Polled until the focus has actually arrived at the widget.
    QTRY_COMPARE(QApplication::focusWidget(), focused);

    QSignalSpy open(m_window.get(), &InvoiceListWindow::openRequested);
    QSignalSpy newFrom(m_window.get(), &InvoiceListWindow::newFromRequested);
    QSignalSpy markPaid(m_window.get(), &InvoiceListWindow::markPaidRequested);
    QSignalSpy cancel(m_window.get(), &InvoiceListWindow::cancelRequested);
    ModalDialogs dialogs;
    QDate proposed;
    // The dialog opens inside keyClick and blocks it, so the answer is queued beforehand. It
    // records the proposed date, sets 10 April and presses OK.
    if (request == "mark paid") {
        dialogs.queue([&proposed](QDialog *dialog) {
            auto *date = dialog->findChild<QDateEdit *>("PaidOn");
            QVERIFY(date);
            proposed = date->date();
            date->setDate(QDate(2026, 4, 10));
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    }
    QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());

    const QString path = m_data->path("n100.xml");
    QCOMPARE(open.count(), request == "open" ? 1 : 0);
    QCOMPARE(newFrom.count(), request == "new from" ? 1 : 0);
    QCOMPARE(markPaid.count(), request == "mark paid" ? 1 : 0);
    QCOMPARE(cancel.count(), request == "cancel" ? 1 : 0);
    if (request == "cancel")
        QCOMPARE(cancel.first().first().toString(), path);
    if (request == "open")
        QCOMPARE(open.first().first().toString(), path);
    if (request == "new from")
        QCOMPARE(newFrom.first().first().toString(), path);
    if (request == "mark paid") {
        QCOMPARE(dialogs.shown(), QStringList{"MarkPaid"});
        QCOMPARE(proposed, QDate(2026, 4, 15));
        QCOMPARE(markPaid.first().at(0).toString(), path);
        QCOMPARE(markPaid.first().at(1).toDate(), QDate(2026, 4, 10));
    }
    // Only Esc, the row with no request, closes the window.
    QCOMPARE(m_window->isVisible(), !request.isEmpty());
    QVERIFY(!dialogs.faulty());
}

// A single click first selects the row; the double click must then give exactly one open request,
// for n9.xml.
void TestInvoiceListWindow::doubleClickOpens()
{
    auto *table = child<QTableView>("InvoiceTable");
    // Newest first: the third row is n9.xml (5 March, after n10.xml of the same day).
    QCOMPARE(table->model()->index(2, 6).data().toString(), "n9.xml");
    const QRect cell = table->visualRect(table->model()->index(2, 1));
    QSignalSpy open(m_window.get(), &InvoiceListWindow::openRequested);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.first().first().toString(), m_data->path("n9.xml"));
}

// Esc inside the Mark paid dialog closes only the dialog: no request is sent and the window stays
// open.
void TestInvoiceListWindow::markPaidCancelled()
{
    selectFile("n9.xml");
    QSignalSpy markPaid(m_window.get(), &InvoiceListWindow::markPaidRequested);
    ModalDialogs dialogs;
    dialogs.queue([](QDialog *dialog) {
        // The dialog is activated first, so the key goes to its focus widget and not to the
        // window.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QTest::keyClick(child<QTableView>("InvoiceTable"), Qt::Key_M, Qt::ControlModifier);
    QCOMPARE(dialogs.shown(), QStringList{"MarkPaid"});
    QVERIFY(!dialogs.faulty());
    QCOMPARE(markPaid.count(), 0);
    QVERIFY(m_window->isVisible());
}

ModalDialogs::Action TestInvoiceListWindow::saveAs(const QString &proposedFolder,
                                                   const QString &target, bool *checked)
{
    // The checks run inside the dialog, where a failed compare only leaves the lambda. checked is
    // set only after all of them pass, and otherwise the caller's QVERIFY(checked) fails the test.
    return [proposedFolder, target, checked](QDialog *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), "Export CSV");
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(files->directory().absolutePath(), proposedFolder);
        QCOMPARE(files->findChild<QLineEdit *>("fileNameEdit")->text(), "invoices.csv");
        files->selectFile(target);
        dialog->accept();
        *checked = true;
    };
}

// The shown rows in the shown order, as Export CSV writes them; the keys work in the filter
// field.
void TestInvoiceListWindow::exportCsv()
{
    // The filter "eur" leaves three rows (n10, n9 and undated), and Ctrl+S is then pressed in the
    // filter field.
    QTemporaryDir out;
    const QString target = out.filePath("list.csv");
    QTest::keyClicks(child<QLineEdit>("Filter"), "eur");
    QTRY_COMPARE(child<QTableView>("InvoiceTable")->model()->rowCount(), 3);

    bool checked = false;
    ModalDialogs dialogs;
    dialogs.queue(saveAs(m_home.path() + "/Documents", target, &checked));
    ScriptedMessages messages;
    QTest::keyClick(child<QLineEdit>("Filter"), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(checked);
    QCOMPARE(dialogs.shown(), QStringList{"ExportCsv"});
    QCOMPARE(messages.count(), 0);

    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // One CRLF-ended line is written per shown row. 05.03.2026 becomes 2026-03-05 while "soon"
    // stays, and 20.5 becomes 20.50 while "abc" stays. The &amp; entity is written as a plain &,
    // and only "Consulting, March" is quoted, for its comma. n9 is Overdue, and n10 is Paid with
    // its date.
    QCOMPARE(file.readAll(),
             QByteArray("File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on\r\n"
                        "n10.xml,2026-10,2026-03-05,Quillfeather,Plants,20.50,EUR,Paid,"
                        "2026-03-20\r\n"
                        "n9.xml,2026-9,2026-03-05,Smith & Sons,\"Consulting, March\",119.00,EUR,"
                        "Overdue,\r\n"
                        "undated.xml,2026-11,soon,Birch,Survey,abc,EUR,Open,\r\n"));
}

void TestInvoiceListWindow::exportCsvFailure()
{
    // A folder that is a file: nothing can be made in it, not even by root.
    QTemporaryDir out;
    // An empty regular file, which the target below uses as if it were a folder.
    const QString plain = out.filePath("plain");
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString target = plain + "/invoices.csv";
    // Without a documents folder the proposal is in the home folder.
    QVERIFY(QDir(m_home.path()).rmdir("Documents"));
    bool checked = false;
    ModalDialogs dialogs;
    dialogs.queue(saveAs(m_home.path(), target, &checked));
    ScriptedMessages messages;
    QTest::keyClick(child<QTableView>("InvoiceTable"), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(checked);
    // A single warning carrying the system's error text, and no file left behind.
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, MessageKind::Warning);
    QCOMPARE(messages.last().text, "The following error occurred while saving the CSV file:\r\n"
                                   "Not a directory");
    QVERIFY(!QFileInfo::exists(target));
}

// Export CSV while a file is still being read: the busy cursor shows, nothing is written until
// the file is in, and then the file's row is written too.
void TestInvoiceListWindow::exportCsvWaitsForTheWholeList()
{
    // This test uses its own data, folder and window, since reading must be held back from the
    // start.
    InvoiceDataFolder data;
    data.put("a.xml", invoiceBytes("1", "01.04.2026", "Alder", "Repairs", "10.00"));
    data.put("z.xml", invoiceBytes("2", "02.04.2026", "Zeta", "Late", "20.00"));
    QSemaphore gate;
    InvoiceFolder folder(data.dataDir());
    // The reading thread blocks on z.xml until the gate is released, so the folder is still
    // incomplete when the window shows.
    folder.setReadHook([&gate](const QString &name) {
        if (name == "z.xml")
            gate.acquire();
    });
    // Whatever fails, the reading thread is let go before the folder ends.
    const auto release = qScopeGuard([&gate] { gate.release(1); });
    InvoiceListWindow window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(!folder.isComplete());

    QTemporaryDir out;
    const QString target = out.filePath("list.csv");
    bool checked = false;
    ModalDialogs dialogs;
    dialogs.queue(saveAs(m_home.path() + "/Documents", target, &checked));
    // Once the export waits, the file is let through.
    bool sawWaiting = false;
    // An interval of 0 runs the check on every event loop pass, including those inside the file
    // dialog and the export's wait. It acts once the dialog has been answered and a busy cursor is
    // set. It then records whether nothing is written yet and reading is still incomplete, and
    // releases z.xml.
    QTimer waiting;
    waiting.setInterval(0);
    connect(&waiting, &QTimer::timeout, this, [&] {
        if (!checked || QApplication::overrideCursor() == nullptr)
            return;
        waiting.stop();
        sawWaiting = QApplication::overrideCursor()->shape() == Qt::WaitCursor &&
                     !QFileInfo::exists(target) && !folder.isComplete();
        gate.release(1);
    });
    waiting.start();
    // keyClick returns only after the whole export, waiting included, is over.
    QTest::keyClick(window.findChild<QTableView *>("InvoiceTable"), Qt::Key_S, Qt::ControlModifier);

    QVERIFY(checked);
    QVERIFY(sawWaiting);
    QVERIFY(folder.isComplete());
    // The busy cursor is removed again once the export is done.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Newest first: z.xml, read last, is written before a.xml.
    QCOMPARE(file.readAll(),
             QByteArray("File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on\r\n"
                        "z.xml,2,2026-04-02,Zeta,Late,20.00,EUR,Open,\r\n"
                        "a.xml,1,2026-04-01,Alder,Repairs,10.00,EUR,Open,\r\n"));
}

QTEST_MAIN(TestInvoiceListWindow)
#include "tst_invoicelistwindow.moc"
