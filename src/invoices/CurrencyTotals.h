#pragma once

#include "invoices/InvoiceSummary.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace tv {

// The invoices of one currency: how many, what they come to and what of it is not yet paid,
// in exact cents. A total that cannot be read is in count but in no sum; its file is named in
// unreadableTotals. A cancellation counts as minus its amount; neither it nor the invoice it
// cancels (marked by markCancelled()) is open. overflow is set when a sum no longer fits; the sums
// are then incomplete.
struct CurrencyTotal
{
    QString currency; // the ISO code, else the currency as written, trimmed
    int count = 0;
    qint64 cents = 0;
    qint64 openCents = 0; // open and overdue on the day asked for
    QStringList unreadableTotals;
    bool overflow = false;

    bool operator==(const CurrencyTotal &other) const = default;
};

struct InvoiceTotals
{
    std::vector<CurrencyTotal> currencies; // ordered by currency
    QStringList unreadableFiles;           // files that cannot be read at all

    bool operator==(const InvoiceTotals &other) const = default;
};

InvoiceTotals totalsByCurrency(const std::vector<InvoiceSummary> &summaries, const QDate &day);

} // namespace tv
