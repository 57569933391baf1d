#pragma once

#include "document/InvoiceFields.h"

#include <QString>

namespace tv {

// saveInvoice()'s answer when a field holds a character an invoice file cannot hold (a
// control character, U+FFFE, half of a surrogate pair); never an error number.
constexpr int UnwritableCharacter = -1;
// saveInvoice()'s answer when the earlier version could not be kept (keepVersion()).
constexpr int VersionNotKept = -2;

// Writes the invoice file for the fields to path, replacing a file of that name as a whole;
// isTemplate writes an empty invoice date. An invoice file's earlier bytes are kept first
// (keepVersion(), the clock's time). 0 when written, else the error number, UnwritableCharacter
// or VersionNotKept with the error number in versionError; an earlier file of that name is
// then as it was.
int saveInvoice(const InvoiceFields &fields, const QString &path, bool isTemplate,
                int *versionError = nullptr);

// The warning for a failed save.
QString saveFailedText(int error, int versionError = 0);

} // namespace tv
