#pragma once

#include "InvoiceFields.h"

#include <QString>

namespace tv {

// Writes the invoice file for the fields to path, replacing a file of that name as a whole;
// isTemplate writes an empty invoice date. A failed write is reported in a warning box and
// leaves an earlier file of that name as it was. True when the file was written.
bool saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate);

} // namespace tv
