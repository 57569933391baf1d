/*
 * Tests the two number helpers. nextInvoiceNumber proposes the number after the highest existing
 * one, and naturalSortKey gives keys that order digit runs by their value. The first test compares
 * the optional proposal with an expected text, where an empty text means no proposal. The second
 * checks that sorting every permutation of a list by the keys gives back one fixed order.
 */
#include "invoices/InvoiceNumber.h"

#include <QTest>

#include <algorithm>

using namespace tv;

class TestInvoiceNumber : public QObject
{
    Q_OBJECT

private slots:
    void nextNumber_data();
    void nextNumber();
    void naturalOrder_data();
    void naturalOrder();
};

void TestInvoiceNumber::nextNumber_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("next"); // empty: no proposal

    // The trailing digit run is raised by one and keeps its width: "2026-014" gives "2026-015",
    // "099" gives "100", and "999" widens to "1000".
    QTest::newRow("zero padding kept") << QStringList{"2026-013", "2026-014"} << "2026-015";
    QTest::newRow("letter prefix") << QStringList{"R24001"} << "R24002";
    QTest::newRow("padding used up") << QStringList{"2026-099"} << "2026-100";
    QTest::newRow("nine") << QStringList{"9"} << "10";
    QTest::newRow("all nines widen") << QStringList{"R-999"} << "R-1000";
    QTest::newRow("leading zeros only") << QStringList{"000"} << "001";
    // The highest number is chosen by value, so "2026-10" beats "2026-9", and the year in front
    // counts first: "2026-003" is higher than "2025-121".
    QTest::newRow("highest by value, not by text")
        << QStringList{"2026-9", "2026-10", "2026-2"} << "2026-11";
    QTest::newRow("year in front counts first")
        << QStringList{"2025-120", "2026-003", "2025-121"} << "2026-004";
    // A twenty-digit run is beyond 64-bit integers, yet it must still be raised by one.
    QTest::newRow("digits beyond 64 bits")
        << QStringList{"99999999999999999999"} << "100000000000000000000";
    QTest::newRow("blanks ignored") << QStringList{" 41 "} << "42";
    // Entries that are empty or do not end in digits are skipped; when none remain, there is no
    // proposal.
    QTest::newRow("numbers without trailing digits skipped")
        << QStringList{"2026-014-A", "", "7"} << "8";
    QTest::newRow("letters only") << QStringList{"ABC", "draft"} << "";
    QTest::newRow("digits then letters") << QStringList{"14a"} << "";
    QTest::newRow("no number") << QStringList{""} << "";
    QTest::newRow("no invoices") << QStringList{} << "";
}

void TestInvoiceNumber::nextNumber()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, next);

    const std::optional<QString> proposed = nextInvoiceNumber(numbers);
    // An empty expected text stands for no proposal, so has_value must agree with it.
    QCOMPARE(proposed.has_value(), !next.isEmpty());
    if (proposed)
        QCOMPARE(*proposed, next);
}

void TestInvoiceNumber::naturalOrder_data()
{
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("digits by value") << QStringList{"2026-2", "2026-9", "2026-10", "2026-100"};
    QTest::newRow("prefix first") << QStringList{"A-10", "B-2"};
    QTest::newRow("case ignored") << QStringList{"r1", "R2", "r10"};
    QTest::newRow("shorter first") << QStringList{"R", "R1", "R1a"};
    QTest::newRow("digits before letters") << QStringList{"2026", "A"};
    // Equal values fall back to the text, so "007", "07" and "7" always come in the same order.
    QTest::newRow("padding ties by text") << QStringList{"007", "07", "7", "8"};
    QTest::newRow("long runs") << QStringList{"99999999999999999999", "100000000000000000000"};
}

void TestInvoiceNumber::naturalOrder()
{
    QFETCH(QStringList, sorted);

    // Every order of the list sorts back to the given one.
    QStringList shuffled = sorted;
    // next_permutation reaches every order only when it starts from the lowest one, hence the
    // plain sort first.
    std::sort(shuffled.begin(), shuffled.end());
    do {
        QStringList result = shuffled;
        // The comparison uses only the keys, so every permutation giving the same list shows that
        // the keys alone fix the order.
        std::sort(result.begin(), result.end(), [](const QString &a, const QString &b) {
            return naturalSortKey(a) < naturalSortKey(b);
        });
        QCOMPARE(result, sorted);
    } while (std::next_permutation(shuffled.begin(), shuffled.end()));
}

QTEST_GUILESS_MAIN(TestInvoiceNumber)
#include "tst_invoicenumber.moc"
