#pragma once

#include "document/InvoiceFields.h"

#include <QDate>
#include <QString>

namespace tv {

// The subject of a cancellation invoice: "Cancellation of invoice 2026-014 of 3 December
// 2026", German "Stornorechnung zur Rechnung 2026-014 vom 03.12.2026". Without a date the
// part after the number is left out.
QString cancellationSubject(const QString &number, const QDate &date, bool german);

// The cancellation of an issued invoice: its issuer, customer, every line and its texts,
// e-invoice type 381 (credit note) naming the original by number and date, the subject above.
// Amounts stay as they were: the type says the money goes back. Number, date, paid and issued
// date are left empty for the one who gives them.
InvoiceFields cancellationOf(const InvoiceFields &original, const QDate &originalDate, bool german);

} // namespace tv
