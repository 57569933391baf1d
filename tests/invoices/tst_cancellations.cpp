/*
 * Checks that a summary with type code 381 naming an earlier invoice marks that invoice as
 * cancelled, both in its state text and in the currency totals. Each test first builds summaries
 * with the local helpers. It then passes the numbers from cancellingNumbers to markCancelled on
 * the same vector, in that order, before reading states or totals.
 */
#include "invoices/Cancellations.h"
#include "invoices/CurrencyTotals.h"
#include "invoices/InvoiceState.h"

#include <QTest>

using namespace tv;

// A cancellation names the invoice it cancels: the list shows both for what they are, and
// the sums take the cancelled amount back.

namespace {

// A fixed "today" keeps the states apart from the clock; every helper invoice is dated 1 December,
// two weeks earlier.
const QDate today(2026, 12, 15);

// Builds a plain EUR invoice dated 1 December; typeCode and precedingInvoice stay at their
// defaults, so nothing marks it as a cancellation.
InvoiceSummary invoice(const QString &file, const QString &number, qint64 cents)
{
    InvoiceSummary s;
    s.fileName = file;
    s.number = number;
    s.date = QDate(2026, 12, 1);
    s.currency = QStringLiteral("EUR");
    s.currencyText = QStringLiteral("EUR");
    s.totalCents = cents;
    return s;
}

// Type code 381 plus a preceding invoice number makes a cancellation; the amount is given
// positive, like the invoice it cancels.
InvoiceSummary cancellation(const QString &file, const QString &number, const QString &cancels,
                            qint64 cents)
{
    InvoiceSummary s = invoice(file, number, cents);
    s.typeCode = QStringLiteral("381");
    s.precedingInvoice = cancels;
    return s;
}

} // namespace

class TestCancellations : public QObject
{
    Q_OBJECT

private slots:
    void statesAndTexts_data();
    void statesAndTexts();
    void sums();
};

// Each row is an index into the vector that statesAndTexts builds, paired with the text expected
// for that summary.
void TestCancellations::statesAndTexts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");

    // Two cancellations name 2026-014, yet the invoice reports only 2026-031.
    QTest::newRow("the cancelled invoice") << 0 << "cancelled by 2026-031";
    QTest::newRow("its cancellation") << 1 << "cancels 2026-014";
    QTest::newRow("a second cancellation of it") << 2 << "cancels 2026-014";
    QTest::newRow("an invoice nobody cancels") << 3 << "Open";
    // A 381 summary with an empty precedingInvoice cancels nothing and keeps an ordinary open
    // state.
    QTest::newRow("a credit note naming no invoice is an invoice's state") << 4 << "Open";
    // Being paid does not win over being cancelled.
    QTest::newRow("paid, then cancelled") << 5 << "cancelled by 2026-033";
}

void TestCancellations::statesAndTexts()
{
    QFETCH(int, row);
    QFETCH(QString, text);

    InvoiceSummary creditNote = invoice("f.xml", "2026-020", 100);
    creditNote.typeCode = QStringLiteral("381");
    InvoiceSummary paid = invoice("g.xml", "2026-019", 100);
    paid.paidOnText = QStringLiteral("2026-12-05");
    paid.paidOn = QDate(2026, 12, 5);
    // The second cancellation's file sorts after the first's: the first names the invoice.
    std::vector<InvoiceSummary> summaries{invoice("a.xml", " 2026-014 ", 11900),
                                          cancellation("b.xml", "2026-031", "2026-014 ", 11900),
                                          cancellation("c.xml", "2026-032", "2026-014", 11900),
                                          invoice("d.xml", "2026-015", 500),
                                          creditNote,
                                          paid,
                                          cancellation("h.xml", "2026-033", "2026-019", 100)};
    // " 2026-014 " and "2026-014 " still match, so blanks around a number do not matter; the texts
    // show the trimmed number.
    markCancelled(summaries, cancellingNumbers(summaries));
    const InvoiceSummary &s = summaries[std::size_t(row)];
    // stateText takes the summary as well as the state, because the cancel texts carry numbers
    // that only the summary holds.
    QCOMPARE(stateText(invoiceState(s, today), s), text);
}

void TestCancellations::sums()
{
    std::vector<InvoiceSummary> summaries{invoice("a.xml", "2026-014", 11900),
                                          cancellation("b.xml", "2026-031", "2026-014", 11900),
                                          invoice("d.xml", "2026-015", 500)};
    markCancelled(summaries, cancellingNumbers(summaries));
    const InvoiceTotals totals = totalsByCurrency(summaries, today);
    // All three summaries are EUR, so exactly one currency row results.
    QCOMPARE(totals.currencies.size(), std::size_t(1));
    // 119.00 - 119.00 + 5.00; only the invoice nobody cancelled is open.
    const CurrencyTotal expected{"EUR", 3, 500, 500, {}, false};
    // The fields are currency, count, cents, openCents, files without a total, and the overflow
    // flag; the count still includes the cancelled invoice and its cancellation.
    QCOMPARE(totals.currencies[0], expected);

    // Before the cancellation is known, the invoice is open.
    std::vector<InvoiceSummary> alone{invoice("a.xml", "2026-014", 11900)};
    markCancelled(alone, cancellingNumbers(alone));
    // With no cancellation in the vector, markCancelled leaves the invoice's full 11900 cents
    // open.
    QCOMPARE(totalsByCurrency(alone, today).currencies[0].openCents, 11900);
}

QTEST_APPLESS_MAIN(TestCancellations)
#include "tst_cancellations.moc"
