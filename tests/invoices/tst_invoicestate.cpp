/*
 * Tests invoiceState, which decides from an InvoiceSummary and a day whether an invoice is open,
 * overdue, paid or unreadable, and stateText, which turns a state into the status text. The helper
 * dated() builds a summary with only the dates set. The table test passes the day explicitly,
 * while todayByTheClock uses the overload without a day, which takes today from the clock that
 * MockClock sets.
 */
#include "invoices/InvoiceState.h"
#include "support/MockClock.h"

#include <QTest>

using namespace tv;

namespace {

// The paid text and its parsed date are passed separately, so a test can give a text that does not
// parse.
InvoiceSummary dated(const QDate &date, const QDate &due, const QString &paidOnText,
                     const QDate &paidOn)
{
    InvoiceSummary s;
    s.fileName = "a.xml";
    s.date = date;
    s.dueDate = due;
    s.paidOnText = paidOnText;
    s.paidOn = paidOn;
    return s;
}

} // namespace

class TestInvoiceState : public QObject
{
    Q_OBJECT

private slots:
    void state_data();
    void state();
    void todayByTheClock();
    void texts();
};

void TestInvoiceState::state_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QDate>("due");
    QTest::addColumn<QString>("paidOn");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("state");

    const QDate jan10(2026, 1, 10);
    const int open = int(InvoiceState::Open);
    const int overdue = int(InvoiceState::Overdue);
    const int paid = int(InvoiceState::Paid);
    // Without a due date: 10 January plus 30 days is 9 February, still open that day.
    QTest::newRow("thirty days: last open day")
        << jan10 << QDate() << "" << QDate(2026, 2, 9) << open;
    QTest::newRow("thirty days: overdue the day after")
        << jan10 << QDate() << "" << QDate(2026, 2, 10) << overdue;
    // With a due date, the due day itself is still open and the next day is overdue.
    QTest::newRow("due date: last open day")
        << jan10 << QDate(2026, 1, 20) << "" << QDate(2026, 1, 20) << open;
    QTest::newRow("due date: overdue the day after")
        << jan10 << QDate(2026, 1, 20) << "" << QDate(2026, 1, 21) << overdue;
    // A due date later than thirty days wins: on 1 March, 31 March is still ahead, although 10
    // January plus 30 days has passed.
    QTest::newRow("due date later than thirty days")
        << jan10 << QDate(2026, 3, 31) << "" << QDate(2026, 3, 1) << open;
    // With neither a date nor a due date there is nothing to count from, even decades later.
    QTest::newRow("no date and no due date never overdue")
        << QDate() << QDate() << "" << QDate(2099, 1, 1) << open;
    QTest::newRow("due date without an invoice date")
        << QDate() << QDate(2026, 1, 20) << "" << QDate(2026, 1, 21) << overdue;
    QTest::newRow("paid on the day")
        << jan10 << QDate() << "2026-03-01" << QDate(2026, 3, 1) << paid;
    // Paid holds only from the paid day on; on the day before, the invoice counts as overdue.
    QTest::newRow("before the paid date it was overdue")
        << jan10 << QDate() << "2026-03-01" << QDate(2026, 2, 28) << overdue;
    // "1.3.2026" does not parse as yyyy-MM-dd, which leaves paidOn invalid; the non-empty paid
    // text alone then makes the invoice paid, even on the day after its date.
    QTest::newRow("paid date unreadable: paid")
        << jan10 << QDate() << "1.3.2026" << QDate(2026, 1, 11) << paid;
}

void TestInvoiceState::state()
{
    QFETCH(QDate, date);
    QFETCH(QDate, due);
    QFETCH(QString, paidOn);
    QFETCH(QDate, day);
    QFETCH(int, state);

    const InvoiceSummary s =
        dated(date, due, paidOn, QDate::fromString(paidOn, QStringLiteral("yyyy-MM-dd")));
    QCOMPARE(int(invoiceState(s, day)), state);
}

void TestInvoiceState::todayByTheClock()
{
    const InvoiceSummary s = dated(QDate(2026, 1, 10), QDate(), "", QDate());
    // Today is set to 9 February, the last open day of an invoice dated 10 January.
    MockClock clock(QDate(2026, 2, 9));
    QCOMPARE(invoiceState(s), InvoiceState::Open);
    clock.advanceDays(1);
    QCOMPARE(invoiceState(s), InvoiceState::Overdue);

    // A failure outranks a paid text, so this summary is unreadable, not paid.
    InvoiceSummary unreadable;
    unreadable.failure = "Missing close tag in element Invoice";
    unreadable.paidOnText = "2026-01-01";
    QCOMPARE(invoiceState(unreadable), InvoiceState::Unreadable);
}

void TestInvoiceState::texts()
{
    InvoiceSummary s;
    // The texts of the first three states do not depend on the summary.
    QCOMPARE(stateText(InvoiceState::Open, s), "Open");
    QCOMPARE(stateText(InvoiceState::Overdue, s), "Overdue");
    QCOMPARE(stateText(InvoiceState::Paid, s), "Paid");
    s.failure = "Missing close tag in element Invoice";
    // For an unreadable invoice, the status text is the failure itself.
    QCOMPARE(stateText(InvoiceState::Unreadable, s), "Missing close tag in element Invoice");
}

QTEST_GUILESS_MAIN(TestInvoiceState)
#include "tst_invoicestate.moc"
