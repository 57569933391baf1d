/*
 * Finds the readable cancellations among the summaries and maps each invoice number they cancel to
 * the cancellation's own number. markCancelled() then writes that map into every summary's
 * cancelledBy.
 */
#include "invoices/Cancellations.h"

#include <algorithm>

namespace tv {

QHash<QString, QString> cancellingNumbers(const std::vector<InvoiceSummary> &summaries)
{
    std::vector<const InvoiceSummary *> cancellations;
    for (const InvoiceSummary &summary : summaries) {
        if (summary.readable() && summary.isCancellation())
            cancellations.push_back(&summary);
    }
    // Sorting by file name makes the choice among several cancellations of one invoice independent
    // of the summaries' order.
    std::sort(
        cancellations.begin(), cancellations.end(),
        [](const InvoiceSummary *a, const InvoiceSummary *b) { return a->fileName < b->fileName; });
    // insert() keeps the last it is given: the first by file name comes last.
    QHash<QString, QString> cancelling;
    // Example: "b.xml" and "a.xml" both cancel "7". Walking backwards inserts b's number first,
    // then a's over it, so "7" maps to a's number.
    for (auto it = cancellations.rbegin(); it != cancellations.rend(); ++it) {
        const QString number = (*it)->number.trimmed();
        cancelling.insert((*it)->precedingInvoice.trimmed(),
                          number.isEmpty() ? (*it)->fileName : number);
    }
    return cancelling;
}

void markCancelled(std::vector<InvoiceSummary> &summaries,
                   const QHash<QString, QString> &cancelling)
{
    for (InvoiceSummary &summary : summaries) {
        // An unreadable summary, or one that no cancellation names, gets an empty text, which
        // clears any earlier value.
        summary.cancelledBy =
            summary.readable() ? cancelling.value(summary.number.trimmed()) : QString();
    }
}

} // namespace tv
