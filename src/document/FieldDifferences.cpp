/*
 * Compares two invoice states in three stages. The field table is walked in order. The e-invoice
 * data is then compared with its lines blanked. Last come the paid and issued dates. Captions are
 * collected in that order.
 */
#include "document/FieldDifferences.h"

#include "document/FieldTable.h"

namespace tv {

QStringList differingFields(const InvoiceFields &a, const InvoiceFields &b)
{
    QStringList differing;
    const auto table = fieldTable();
    bool linesNamed = false;
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].lineItem > 0) {
            // Every line-item row leads to one comparison of the whole line lists, so a difference
            // anywhere in the lines is named once, at the first line row.
            if (!linesNamed && a.lineItems() != b.lineItems()) {
                differing.append(QStringLiteral("Line items"));
                linesNamed = true;
            }
            continue;
        }
        if (a.text(i) != b.text(i) || a.lines(i) != b.lines(i))
            differing.append(QString::fromLatin1(table[i].label));
    }
    // The lines' details are in the line items; the rest of the e-invoice data is the invoice's.
    EInvoiceData headerA = a.eInvoice();
    EInvoiceData headerB = b.eInvoice();
    // Each copy's lines are set empty from the last to the first, so the comparison below sees
    // only the invoice-wide fields.
    for (EInvoiceData *data : {&headerA, &headerB}) {
        for (int item = data->lineCount(); item >= 1; --item)
            data->setLine(item, LineDetails{});
    }
    if (headerA != headerB)
        differing.append(QStringLiteral("E-invoice data"));
    if (a.paidOn() != b.paidOn())
        differing.append(QStringLiteral("Paid on"));
    if (a.issuedOn() != b.issuedOn())
        differing.append(QStringLiteral("Issued on"));
    return differing;
}

} // namespace tv
