/*
 * Tests InvoiceListModel, the table over an InvoiceFolder, and InvoiceListFilter, the sorting and
 * filtering proxy placed on top of it. init() builds a fresh chain for each test function: a
 * MockClock fixed at 15 April 2026, a data folder with six files, the folder, the model over it,
 * and the filter with the model as its source, then waits until the folder has read everything.
 * Column texts are checked on the model directly through source rows from rowOf(), while order and
 * selection are checked on the proxy. cleanup() releases the chain in reverse order of creation.
 */
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceListFilter.h"
#include "invoices/InvoiceListModel.h"
#include "support/InvoiceFolderFiles.h"
#include "support/MockClock.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <memory>

using namespace tv;

namespace {

// Dated for 15 April 2026, the day the tests' clock stands at.
void putInvoices(const InvoiceDataFolder &data)
{
    // Due 4 April: overdue.
    data.put("n9.xml", invoiceBytes("2026-9", "05.03.2026", "Smith &amp; Sons",
                                    "Consulting\r\nMarch", "119.00"));
    // n10 carries a paid date, so it shows as paid rather than overdue.
    data.put("n10.xml", invoiceBytes("2026-10", "05.03.2026", "Quillfeather", "Plants", "20.5",
                                     "EUR", "2026-03-20"));
    // Due 1 May: open.
    data.put("n100.xml", invoiceBytes("2026-100", "01.04.2026", "Alder", "Repairs", "1000", "USD"));
    // The date "soon" and the total "abc" cannot be parsed; the tests expect them shown as
    // written, and expect this file to count as having no date.
    data.put("undated.xml", invoiceBytes("2026-11", "soon", "Birch", "Survey", "abc"));
    // The invoice is dated December 2025 but names its own due date of 30 June 2026, so it is
    // still open on 15 April.
    data.put("old.xml", invoiceBytes("2025-40", "30.12.2025", "Old Co", "Old work", "10.00", "EUR",
                                     {}, "2026-06-30"));
    // An unclosed root tag makes this file unreadable; it keeps a row that carries the reason.
    data.put("broken.xml", "<Invoice>");
}

} // namespace

class TestInvoiceListModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void stateFollowsTheClock();
    void sorting_data();
    void sorting();
    void filter_data();
    void filter();
    void duplicates();

private:
    // The files in the shown order, from the proxy's rows.
    QStringList shownFiles() const;
    int sourceRow(const QString &fileName) const;

    std::unique_ptr<MockClock> m_clock;
    std::unique_ptr<InvoiceDataFolder> m_data;
    std::unique_ptr<InvoiceFolder> m_folder;
    std::unique_ptr<InvoiceListModel> m_model;
    std::unique_ptr<InvoiceListFilter> m_filter;
};

void TestInvoiceListModel::init()
{
    // The clock comes first, so that states are computed for 15 April 2026 from the first read on.
    m_clock = std::make_unique<MockClock>(QDate(2026, 4, 15));
    m_data = std::make_unique<InvoiceDataFolder>();
    putInvoices(*m_data);
    m_folder = std::make_unique<InvoiceFolder>(m_data->dataDir());
    m_model = std::make_unique<InvoiceListModel>(*m_folder);
    m_filter = std::make_unique<InvoiceListFilter>();
    // The chain is complete before start(), so the proxy follows the rows as the folder adds them.
    m_filter->setSourceModel(m_model.get());
    m_folder->start();
    QTRY_VERIFY(m_folder->isComplete());
}

void TestInvoiceListModel::cleanup()
{
    // Released in reverse order: the filter refers to the model, and the model refers to the
    // folder.
    m_filter.reset();
    m_model.reset();
    m_folder.reset();
    m_data.reset();
    m_clock.reset();
}

QStringList TestInvoiceListModel::shownFiles() const
{
    QStringList files;
    // Reads the File column of each proxy row, so the list follows the proxy's current sort and
    // filter.
    for (int row = 0; row < m_filter->rowCount(); ++row)
        files.append(m_filter->index(row, InvoiceListModel::File).data().toString());
    return files;
}

int TestInvoiceListModel::sourceRow(const QString &fileName) const
{
    // The test relies on the model's rows being the folder's rows one for one.
    return m_folder->rowOf(fileName);
}

void TestInvoiceListModel::texts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("texts");

    // Each row lists the seven column texts in column order: number, date, customer, purpose,
    // total with currency, status and file name. Here the purpose "Consulting\r\nMarch" shows only
    // its first line.
    QTest::newRow("overdue, first line of the purpose")
        << "n9.xml" << QStringList{"2026-9",     "05.03.2026", "Smith & Sons", "Consulting",
                                   "119.00 EUR", "Overdue",    "n9.xml"};
    // The total "20.5" is shown as "20.50 EUR", and the status carries the paid text.
    QTest::newRow("paid, total with two decimals")
        << "n10.xml" << QStringList{"2026-10",   "05.03.2026",         "Quillfeather", "Plants",
                                    "20.50 EUR", "Paid on 2026-03-20", "n10.xml"};
    QTest::newRow("open, other currency")
        << "n100.xml" << QStringList{"2026-100",    "01.04.2026", "Alder",   "Repairs",
                                     "1000.00 USD", "Open",       "n100.xml"};
    // The date and total that did not parse are shown unchanged, and with no readable date or due
    // date the invoice stays open.
    QTest::newRow("date and total as written")
        << "undated.xml"
        << QStringList{"2026-11", "soon", "Birch", "Survey", "abc EUR", "Open", "undated.xml"};
    QTest::newRow("e-invoice due date counts, not 30 days")
        << "old.xml" << QStringList{"2025-40",   "30.12.2025", "Old Co", "Old work",
                                    "10.00 EUR", "Open",       "old.xml"};
    // An unreadable file has empty invoice columns, and its failure text takes the status column.
    QTest::newRow("unreadable: the reason as status")
        << "broken.xml"
        << QStringList{"", "", "", "", "", "Missing close tag in element Invoice", "broken.xml"};
}

void TestInvoiceListModel::texts()
{
    QFETCH(QString, file);
    QFETCH(QStringList, texts);

    // The column count must match the seven expected texts, so a new column makes this test fail
    // until the table is extended.
    QCOMPARE(m_model->columnCount(), texts.size());
    const int row = sourceRow(file);
    QVERIFY(row >= 0);
    QStringList shown;
    for (int column = 0; column < m_model->columnCount(); ++column)
        shown.append(m_model->index(row, column).data().toString());
    QCOMPARE(shown, texts);
}

void TestInvoiceListModel::stateFollowsTheClock()
{
    // n100 is dated 1 April, and 30 days later is 1 May, its last open day.
    const QModelIndex status = m_model->index(sourceRow("n100.xml"), InvoiceListModel::Status);
    QCOMPARE(status.data().toString(), "Open");
    // The same index is asked again after each clock change, so the status must follow the clock
    // without the file being read again.
    m_clock->setTime(QDateTime(QDate(2026, 5, 1), QTime(12, 0)));
    QCOMPARE(status.data().toString(), "Open");
    m_clock->advanceDays(1);
    QCOMPARE(status.data().toString(), "Overdue");
}

void TestInvoiceListModel::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("files");

    // Digit runs compare by value: "2025-40" comes before "2026-9", "2026-10", "2026-11" and
    // "2026-100", and broken, with no number, comes first.
    QTest::newRow("number, naturally")
        << int(InvoiceListModel::Number) << Qt::AscendingOrder
        << QStringList{"broken.xml", "old.xml", "n9.xml", "n10.xml", "undated.xml", "n100.xml"};
    // n10 and n9 share 5 March and are then ordered by number, descending, so 2026-10 comes before
    // 2026-9; undated and broken come last.
    QTest::newRow("date, newest first; one day by number; unreadable dates last")
        << int(InvoiceListModel::Date) << Qt::DescendingOrder
        << QStringList{"n100.xml", "n10.xml", "n9.xml", "old.xml", "undated.xml", "broken.xml"};
    QTest::newRow("date, oldest first")
        << int(InvoiceListModel::Date) << Qt::AscendingOrder
        << QStringList{"broken.xml", "undated.xml", "old.xml", "n9.xml", "n10.xml", "n100.xml"};
    // 10.00, 20.50, 119.00 and then 1000.00 are ordered by amount whatever the currency; the
    // totals that do not parse come first.
    QTest::newRow("total by amount, unreadable first")
        << int(InvoiceListModel::Total) << Qt::AscendingOrder
        << QStringList{"broken.xml", "undated.xml", "old.xml", "n10.xml", "n9.xml", "n100.xml"};
    // Broken's empty customer comes first, then Alder, Birch, Old Co, Quillfeather and Smith &
    // Sons.
    QTest::newRow("customer as text, ignoring case")
        << int(InvoiceListModel::Customer) << Qt::AscendingOrder
        << QStringList{"broken.xml", "n100.xml", "undated.xml", "old.xml", "n10.xml", "n9.xml"};
    // Descending text order puts "Paid on …" before "Overdue", "Overdue" before "Open", and the
    // failure text "Missing…" last.
    QTest::newRow("status as text")
        << int(InvoiceListModel::Status) << Qt::DescendingOrder
        << QStringList{"n10.xml", "n9.xml", "n100.xml", "old.xml", "undated.xml", "broken.xml"};
}

void TestInvoiceListModel::sorting()
{
    QFETCH(int, column);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, files);

    m_filter->sort(column, order);
    if (column == InvoiceListModel::Status) {
        // Open rows tie; their order among themselves is not this test's.
        const QStringList shown = shownFiles();
        // Positions 0 and 1 are the paid and overdue rows, 2 to 4 are the three open rows compared
        // as a sorted set, and the unreadable row comes last.
        QCOMPARE(shown.mid(0, 2), files.mid(0, 2));
        QCOMPARE(shown.last(), files.last());
        QStringList open = shown.mid(2, 3);
        open.sort();
        QCOMPARE(open, files.mid(2, 3));
        return;
    }
    QCOMPARE(shownFiles(), files);
}

void TestInvoiceListModel::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");
    QTest::addColumn<QStringList>("files");

    // An empty text and year 0 let every row through.
    QTest::newRow("everything") << "" << 0 << QStringList{"broken.xml", "n10.xml", "n100.xml",
                                                          "n9.xml",     "old.xml", "undated.xml"};
    QTest::newRow("customer, ignoring case") << "smith" << 0 << QStringList{"n9.xml"};
    // The text also matches the status column, ignoring case.
    QTest::newRow("status") << "paid on" << 0 << QStringList{"n10.xml"};
    QTest::newRow("currency") << "USD" << 0 << QStringList{"n100.xml"};
    // The text matches inside a value: "2026-1" is found in 2026-10, 2026-100 and 2026-11, but not
    // in 2026-9.
    QTest::newRow("number") << "2026-1" << 0 << QStringList{"n10.xml", "n100.xml", "undated.xml"};
    QTest::newRow("file name and reason") << "broken" << 0 << QStringList{"broken.xml"};
    QTest::newRow("nothing") << "zebra" << 0 << QStringList{};
    // Broken has no date and is kept; undated has a date text, "soon", that does not parse, and it
    // is dropped.
    QTest::newRow("year: unreadable files stay, undated ones go")
        << "" << 2026 << QStringList{"broken.xml", "n10.xml", "n100.xml", "n9.xml"};
    QTest::newRow("other year") << "" << 2025 << QStringList{"broken.xml", "old.xml"};
    QTest::newRow("year and text") << "plants" << 2026 << QStringList{"n10.xml"};
    QTest::newRow("text outside the year") << "plants" << 2025 << QStringList{};
}

void TestInvoiceListModel::filter()
{
    QFETCH(QString, text);
    QFETCH(int, year);
    QFETCH(QStringList, files);

    // The years of the readable dates, newest first; the undated and broken files add no year.
    QCOMPARE(m_model->years(), (QList<int>{2026, 2025}));
    m_filter->setText(text);
    // Text and year apply together, so a row must pass both.
    m_filter->setYear(year);
    QStringList shown = shownFiles();
    shown.sort();
    QCOMPARE(shown, files);
}

// Two files with one number are marked as long as they share it; the model stays consistent
// through the changes.
void TestInvoiceListModel::duplicates()
{
    // The tester checks the proxy's signals and indexes through every change below, and fails the
    // test at the first inconsistency.
    QAbstractItemModelTester tester(m_filter.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    m_filter->sort(InvoiceListModel::Date, Qt::DescendingOrder);
    // The copy's number has a leading blank, yet it must count as the same number as n9's
    // "2026-9".
    m_data->put("copy.xml", invoiceBytes(" 2026-9", "06.03.2026"));

    QTRY_VERIFY(sourceRow("copy.xml") >= 0);
    const auto number = [this](const QString &file) {
        return m_model->index(sourceRow(file), InvoiceListModel::Number);
    };
    QTRY_COMPARE(number("copy.xml").data().toString(), "2026-9 (duplicate)");
    QCOMPARE(number("n9.xml").data().toString(), "2026-9 (duplicate)");
    // The mark is also given through DuplicateRole on the number column, and rows with a unique
    // number have it false.
    QVERIFY(number("n9.xml").data(InvoiceListModel::DuplicateRole).toBool());
    QVERIFY(!number("n10.xml").data(InvoiceListModel::DuplicateRole).toBool());
    // The sort key keeps to the number.
    QCOMPARE(shownFiles().mid(0, 4), (QStringList{"n100.xml", "copy.xml", "n10.xml", "n9.xml"}));

    // Once the copy takes another number, the mark must leave both rows.
    m_data->put("copy.xml", invoiceBytes("2026-12", "06.03.2026"));
    QTRY_COMPARE(number("copy.xml").data().toString(), "2026-12");
    QCOMPARE(number("n9.xml").data().toString(), "2026-9");

    // again.xml shares 2026-10 with n10, and removing it must clear n10's mark again.
    m_data->put("again.xml", invoiceBytes("2026-10"));
    QTRY_COMPARE(number("n10.xml").data().toString(), "2026-10 (duplicate)");
    m_data->remove("again.xml");
    QTRY_COMPARE(sourceRow("again.xml"), -1);
    QTRY_COMPARE(number("n10.xml").data().toString(), "2026-10");
    // Unreadable files have no number to share.
    m_data->put("broken2.xml", "<Invoice>");
    QTRY_VERIFY(sourceRow("broken2.xml") >= 0);
    // Two unreadable files both have empty numbers, yet neither is marked as a duplicate.
    QVERIFY(!number("broken.xml").data(InvoiceListModel::DuplicateRole).toBool());
}

QTEST_GUILESS_MAIN(TestInvoiceListModel)
#include "tst_invoicelistmodel.moc"
