#include "invoices/CustomerDirectory.h"

#include <QSet>

#include <algorithm>

namespace tv {
namespace {

// The day that makes an invoice recent: its date, else the day its file was written.
QDate dayOf(const InvoiceSummary &summary)
{
    return summary.date.isValid() ? summary.date : summary.fileTime.date();
}

bool moreRecent(const InvoiceSummary *a, const InvoiceSummary *b)
{
    const QDate dayA = dayOf(*a);
    const QDate dayB = dayOf(*b);
    if (dayA != dayB)
        return dayA > dayB;
    if (a->fileTime != b->fileTime)
        return a->fileTime > b->fileTime;
    // The same on both: the order stays the same from one call to the next.
    return a->fileName < b->fileName;
}

} // namespace

std::vector<Customer> customerDirectory(std::span<const InvoiceSummary> summaries)
{
    std::vector<const InvoiceSummary *> invoices;
    invoices.reserve(summaries.size());
    for (const InvoiceSummary &summary : summaries) {
        if (summary.readable() && summary.customerData.hasName())
            invoices.push_back(&summary);
    }
    std::sort(invoices.begin(), invoices.end(), moreRecent);

    std::vector<Customer> customers;
    QSet<QString> seen;
    for (const InvoiceSummary *invoice : invoices) {
        const QString identity = invoice->customerData.identity();
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        customers.push_back(invoice->customerData);
    }
    return customers;
}

} // namespace tv
