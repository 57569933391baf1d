#pragma once

#include "document/InvoiceFields.h"

#include <QString>

namespace tv {

// saveInvoice()'s answer when a field holds a character an invoice file cannot hold (a
// control character, U+FFFE, half of a surrogate pair); never an error number.
constexpr int UnwritableCharacter = -1;

// Writes the invoice file for the fields to path, replacing a file of that name as a whole;
// isTemplate writes an empty invoice date. 0 when written, else the error number or
// UnwritableCharacter, and an earlier file of that name is as it was.
int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate);

// The warning for a failed save.
QString saveFailedText(int error);

} // namespace tv
