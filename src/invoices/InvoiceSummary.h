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
    QDate paidOn;             // invalid when paidOnText is not yyyy-MM-dd
    QDate dueDate;            // the e-invoice due date; invalid when there is none or it is no date
    QDate issuedOn;           // the day it first left the program; invalid when not yet
    QString typeCode;         // the e-invoice type: "381" a credit note or cancellation, ...
    QString precedingInvoice; // the number of the invoice it corrects or cancels
    QString cancelledBy;      // the cancellation's number, where markCancelled() found one
    Customer customerData;    // for a new invoice to the same customer
    QDateTime fileTime;       // when the file was last written; invalid when not read from a file

    bool readable() const { return failure.isEmpty(); }
    bool isPaid() const { return !paidOnText.isEmpty(); }
    // A credit note that names the invoice it cancels.
    bool isCancellation() const
    {
        return typeCode.trimmed() == QLatin1String("381") && !precedingInvoice.trimmed().isEmpty();
    }
};

// The summary of an invoice file's bytes; dates are read as the invoice date field accepts
// them in locale.
InvoiceSummary summarizeInvoice(const QString &fileName, const QByteArray &bytes,
                                const QLocale &locale = QLocale());

// The largest file the list and New Invoice read. An invoice file has some kilobytes; a file
// beyond this is no invoice, and thousands are read.
constexpr qint64 largestListedFile = 10 * 1024 * 1024;

// The summary of the file at path, named after its last part; a file that cannot be opened
// gives the system's reason. A file larger than largestListedFile and a symbolic link are
// not read (a link may lead anywhere out of the folder), with that as their reason.
InvoiceSummary readInvoiceSummary(const QString &path, const QLocale &locale = QLocale());

} // namespace tv
