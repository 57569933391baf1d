#pragma once

#include "invoices/Customer.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>

namespace tv {

// What the list of invoices shows of one invoice file, read by the rules Open reads it with.
// Texts are kept as written beside what could be made of them, so that a row can always show
// what the file says.
struct InvoiceSummary
{
    QString fileName; // the bare name in Data/
    // Why the file cannot be read (the reader's message); empty when it was read. A file that
    // cannot be read has nothing but its name.
    QString failure;

    QString number;
    QString dateText;
    QDate date;       // invalid when dateText is no date the invoice date field accepts
    QString customer; // the first Name line of the customer
    QString purpose;  // the first line of the subject
    QString totalText;
    std::optional<qint64> totalCents; // empty when totalText is no amount
    QString currencyText;
    QString currency; // the ISO 4217 code; empty when currencyText names none
    QString paidOnText;
    QDate paidOn;          // invalid when paidOnText is not yyyy-MM-dd
    QDate dueDate;         // the e-invoice due date; invalid when there is none or it is no date
    Customer customerData; // for a new invoice to the same customer
    QDateTime fileTime;    // when the file was last written; invalid when not read from a file

    bool readable() const { return failure.isEmpty(); }
    bool isPaid() const { return !paidOnText.isEmpty(); }
};

// The summary of an invoice file's bytes; dates are read as the invoice date field accepts
// them in locale.
InvoiceSummary summarizeInvoice(const QString &fileName, const QByteArray &bytes,
                                const QLocale &locale = QLocale());

// The summary of the file at path, named after its last part; a file that cannot be opened
// gives the system's reason.
InvoiceSummary readInvoiceSummary(const QString &path, const QLocale &locale = QLocale());

} // namespace tv
