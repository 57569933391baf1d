#pragma once

#include "document/InvoiceFields.h"

#include <QStringList>

namespace tv {

// What differs between two states of an invoice, in the words of the window: the captions of
// the fields ("Purpose", "Total"), "Line items" once for any line, "E-invoice data", "Paid on"
// and "Issued on", in the fields' order.
QStringList differingFields(const InvoiceFields &a, const InvoiceFields &b);

} // namespace tv
