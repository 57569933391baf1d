#pragma once

#include "document/InvoiceFields.h"

#include <QString>

namespace tv {

// Writes the invoice file for the fields to path, replacing a file of that name as a whole;
// isTemplate writes an empty invoice date. 0 when written, else the error number, and an
// earlier file of that name is as it was.
int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate);

// The warning for a failed save.
QString saveFailedText(int errorNumber);

} // namespace tv
