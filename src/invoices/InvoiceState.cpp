/*
 * Derives an invoice's state from its summary and a day, checking in a fixed order: unreadable,
 * cancellation, cancelled, paid, then overdue or open by the due date. The overload without a day
 * uses the program's clock, and stateText turns a state into the text the list shows.
 */
#include "invoices/InvoiceState.h"

#include "document/Clock.h"

namespace tv {

QDate dueDateOf(const InvoiceSummary &summary)
{
    if (summary.dueDate.isValid())
        return summary.dueDate;
    return summary.date.isValid() ? summary.date.addDays(DefaultPaymentDays) : QDate();
}

InvoiceState invoiceState(const InvoiceSummary &summary, const QDate &day)
{
    if (!summary.readable())
        return InvoiceState::Unreadable;
    if (summary.isCancellation())
        return InvoiceState::Cancellation;
    if (!summary.cancelledBy.isEmpty())
        return InvoiceState::Cancelled;
    // A paid date after day does not count yet: an invoice marked paid on a later day is open or
    // overdue until that day.
    if (summary.isPaid() && (!summary.paidOn.isValid() || summary.paidOn <= day))
        return InvoiceState::Paid;
    const QDate due = dueDateOf(summary);
    // Overdue starts only on the day after the due date: an invoice dated day D with no due date
    // is open through D+30 and overdue from D+31.
    return due.isValid() && day > due ? InvoiceState::Overdue : InvoiceState::Open;
}

InvoiceState invoiceState(const InvoiceSummary &summary)
{
    return invoiceState(summary, Clock::currentDate());
}

QString stateText(InvoiceState state, const InvoiceSummary &summary)
{
    switch (state) {
    case InvoiceState::Unreadable:
        return summary.failure;
    case InvoiceState::Open:
        return QStringLiteral("Open");
    case InvoiceState::Overdue:
        return QStringLiteral("Overdue");
    case InvoiceState::Cancelled:
        return QStringLiteral("cancelled by %1").arg(summary.cancelledBy);
    case InvoiceState::Cancellation:
        return QStringLiteral("cancels %1").arg(summary.precedingInvoice.trimmed());
    case InvoiceState::Paid:
        break;
    }
    return QStringLiteral("Paid");
}

} // namespace tv
