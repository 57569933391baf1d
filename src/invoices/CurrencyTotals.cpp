/*
 * Adds up readable summaries per currency in exact cents. invoiceState() on the given day decides
 * whether an amount counts as minus and whether it is open. A sum that leaves the range of qint64
 * sets the total's overflow flag.
 */
#include "invoices/CurrencyTotals.h"

#include "invoices/InvoiceState.h"

#include <QtNumeric>

#include <map>

namespace tv {
namespace {

void add(CurrencyTotal &total, qint64 &sum, qint64 cents)
{
    // qAddOverflow reports when sum + cents does not fit. The flag is never cleared again, so it
    // stays set for the rest of the run.
    if (qAddOverflow(sum, cents, &sum))
        total.overflow = true;
}

} // namespace

InvoiceTotals totalsByCurrency(const std::vector<InvoiceSummary> &summaries, const QDate &day)
{
    InvoiceTotals totals;
    // std::map keeps the keys sorted, which gives the order of currencies in the result.
    std::map<QString, CurrencyTotal> byCurrency;
    for (const InvoiceSummary &summary : summaries) {
        if (!summary.readable()) {
            totals.unreadableFiles.append(summary.fileName);
            continue;
        }
        // Without an ISO code, the currency is totalled under its written text, trimmed.
        const QString currency =
            summary.currency.isEmpty() ? summary.currencyText.trimmed() : summary.currency;
        CurrencyTotal &total = byCurrency[currency];
        total.currency = currency;
        ++total.count;
        // Such a summary is in count and unreadableTotals, but adds to neither sum.
        if (!summary.totalCents) {
            total.unreadableTotals.append(summary.fileName);
            continue;
        }
        // Example: a cancellation of 5000 cents adds -5000 to cents. It is neither Open nor
        // Overdue, so it adds nothing to openCents.
        const InvoiceState state = invoiceState(summary, day);
        // A cancellation takes its invoice's amount back.
        add(total, total.cents,
            state == InvoiceState::Cancellation ? -*summary.totalCents : *summary.totalCents);
        if (state == InvoiceState::Open || state == InvoiceState::Overdue)
            add(total, total.openCents, *summary.totalCents);
    }
    for (auto &entry : byCurrency)
        totals.currencies.push_back(std::move(entry.second));
    return totals;
}

} // namespace tv
