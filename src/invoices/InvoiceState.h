#pragma once

#include "invoices/InvoiceSummary.h"

#include <QDate>
#include <QString>

namespace tv {

enum class InvoiceState
{
    Unreadable, // the file cannot be read; its failure says why
    Open,
    Overdue,
    Paid,
    Cancelled,    // a cancellation names it (InvoiceSummary::cancelledBy)
    Cancellation, // it cancels another invoice
};

// Days an invoice without an e-invoice due date may stay unpaid.
inline constexpr int DefaultPaymentDays = 30;

// The day after which an unpaid invoice is overdue: the e-invoice due date, else the invoice
// date plus DefaultPaymentDays; invalid when neither can be read.
QDate dueDateOf(const InvoiceSummary &summary);

// The invoice's state on day. A cancellation, and a cancelled invoice, are that and nothing
// else. Paid from its paid date on (always, when that date cannot be read); before it, or
// without one, open until the due date and overdue after it.
InvoiceState invoiceState(const InvoiceSummary &summary, const QDate &day);
// The state today, by the program's clock.
InvoiceState invoiceState(const InvoiceSummary &summary);

// "Open", "Overdue", "Paid", "cancelled by 2026-031", "cancels 2026-014"; for an unreadable
// file its failure.
QString stateText(InvoiceState state, const InvoiceSummary &summary);

} // namespace tv
