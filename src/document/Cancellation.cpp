/*
 * Turns an issued invoice into its cancellation. All of the invoice's fields are copied; the
 * number, dates and subject are replaced, and the e-invoice header is pointed back at the
 * original. The german flag chooses the subject's wording and its date style.
 */
#include "document/Cancellation.h"

#include <QLocale>

namespace tv {

QString cancellationSubject(const QString &number, const QDate &date, bool german)
{
    if (german) {
        QString subject = QStringLiteral("Stornorechnung zur Rechnung %1").arg(number);
        if (date.isValid())
            subject += QStringLiteral(" vom ") + date.toString(QStringLiteral("dd.MM.yyyy"));
        return subject;
    }
    QString subject = QStringLiteral("Cancellation of invoice %1").arg(number);
    if (date.isValid())
        subject += QStringLiteral(" of ") +
                   QLocale(QLocale::English).toString(date, QStringLiteral("d MMMM yyyy"));
    return subject;
}

InvoiceFields cancellationOf(const InvoiceFields &original, const QDate &originalDate, bool german)
{
    InvoiceFields cancellation = original;
    // Read before the fields are cleared, and trimmed, so the subject and the preceding-invoice
    // reference carry the same number.
    const QString number = original.text(Field::I_InvoiceNumber).trimmed();
    cancellation.setText(Field::I_InvoiceNumber, QString());
    cancellation.setText(Field::I_InvoiceDate, QString());
    cancellation.setText(Field::I_Subject, cancellationSubject(number, originalDate, german));
    cancellation.setPaidOn(QString());
    cancellation.setIssuedOn(QString());
    // The original's e-invoice data is copied with its line details, and only its header fields
    // change.
    EInvoiceData data = original.eInvoice();
    data.setText(EInvoiceField::Type, QStringLiteral("381"));
    data.setText(EInvoiceField::PrecedingInvoice, number);
    data.setText(EInvoiceField::PrecedingDate,
                 originalDate.isValid() ? originalDate.toString(Qt::ISODate) : QString());
    // Nothing is due on a cancellation.
    data.setText(EInvoiceField::DueDate, QString());
    cancellation.setEInvoice(data);
    return cancellation;
}

} // namespace tv
