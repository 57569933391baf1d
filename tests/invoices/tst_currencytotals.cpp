/*
 * Tests totalsByCurrency, which groups readable summaries by currency into one row each. A row
 * holds a count, summed cents, the open part, the files with no total and an overflow flag.
 * Unreadable files go into a separate list. The grouping key is the currency code, or the trimmed
 * currency text when the code is empty.
 */
#include "invoices/CurrencyTotals.h"

#include <QTest>

using namespace tv;

namespace {

// The test date lies nine days after the rows' invoice date, so unpaid rows count as open.
const QDate today(2026, 3, 1);

// Dated 20 February: open on today unless paid.
InvoiceSummary row(const QString &file, const QString &currencyText, const QString &code,
                   std::optional<qint64> cents, bool paid = false)
{
    InvoiceSummary s;
    s.fileName = file;
    s.date = QDate(2026, 2, 20);
    s.currencyText = currencyText;
    s.currency = code;
    s.totalCents = cents;
    if (paid) {
        s.paidOnText = "2026-02-25";
        s.paidOn = QDate(2026, 2, 25);
    }
    return s;
}

} // namespace

class TestCurrencyTotals : public QObject
{
    Q_OBJECT

private slots:
    void sums();
    void overdueIsOpen();
    void overflowMarked();
    void nothing();
};

void TestCurrencyTotals::sums()
{
    // Setting failure makes the summary unreadable; it appears only in unreadableFiles and in no
    // currency row.
    InvoiceSummary broken;
    broken.fileName = "broken.xml";
    broken.failure = "Missing close tag in element Invoice";
    const std::vector<InvoiceSummary> summaries{
        row("1.xml", "EUR", "EUR", 11900),
        row("2.xml", "€", "EUR", 10, true),
        row("3.xml", "Euro", "EUR", -50),
        row("4.xml", "EUR", "EUR", std::nullopt),
        row("5.xml", "$", "USD", 999999999999999, true),
        row("6.xml", " Taler ", "", 1),
        row("7.xml", "", "", 200),
        broken,
    };
    const InvoiceTotals totals = totalsByCurrency(summaries, today);
    QCOMPARE(totals.unreadableFiles, QStringList{"broken.xml"});
    // Rows with code EUR group together despite the texts "€" and "Euro"; " Taler " keys as
    // "Taler"; blank text and code key as "".
    QCOMPARE(totals.currencies.size(), std::size_t(4));

    // 119.00 + 0.10 - 0.50 = 118.60, of it open 119.00 - 0.50 = 118.50; 4.xml counted apart.
    const CurrencyTotal expectedEur{"EUR", 4, 11860, 11850, {"4.xml"}, false};
    // The USD invoice is paid, so none of its amount is open.
    const CurrencyTotal expectedUsd{"USD", 1, 999999999999999, 0, {}, false};
    const CurrencyTotal expectedNone{"", 1, 200, 200, {}, false};
    const CurrencyTotal expectedTaler{"Taler", 1, 1, 1, {}, false};
    // The expected order puts the empty key first, then EUR, Taler and USD.
    QCOMPARE(totals.currencies[0], expectedNone);
    QCOMPARE(totals.currencies[1], expectedEur);
    QCOMPARE(totals.currencies[2], expectedTaler);
    QCOMPARE(totals.currencies[3], expectedUsd);
}

void TestCurrencyTotals::overdueIsOpen()
{
    // Dating the invoice more than a year back makes it overdue, and overdue still counts as open.
    InvoiceSummary old = row("old.xml", "EUR", "EUR", 500);
    old.date = QDate(2025, 1, 1);
    const InvoiceTotals totals = totalsByCurrency({old}, today);
    QCOMPARE(totals.currencies.at(0).openCents, 500);
}

void TestCurrencyTotals::overflowMarked()
{
    std::vector<InvoiceSummary> summaries;
    // 10,000 of the largest total a file may hold pass 2^63 - 1 cents.
    for (int i = 0; i < 10000; ++i)
        summaries.push_back(row(QString::number(i), "EUR", "EUR", 999999999999999));
    const InvoiceTotals totals = totalsByCurrency(summaries, today);
    // The count keeps growing after the cent sum has overflowed.
    QCOMPARE(totals.currencies.at(0).count, 10000);
    QVERIFY(totals.currencies.at(0).overflow);

    // 9000 × 999999999999999 = 8999999999999991000, which is below 2^63 − 1 (about 9.22e18), so no
    // overflow is flagged.
    const InvoiceTotals fits =
        totalsByCurrency({summaries.begin(), summaries.begin() + 9000}, today);
    QVERIFY(!fits.currencies.at(0).overflow);
    QCOMPARE(fits.currencies.at(0).cents, Q_INT64_C(8999999999999991000));
}

void TestCurrencyTotals::nothing()
{
    // An empty input yields a default InvoiceTotals with no rows and no unreadable files.
    QCOMPARE(totalsByCurrency({}, today), InvoiceTotals());
}

QTEST_GUILESS_MAIN(TestCurrencyTotals)
#include "tst_currencytotals.moc"
