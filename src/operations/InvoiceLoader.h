#pragma once

#include <QString>

namespace tv {

class InvoiceEditors;

// Replaces every field by the content of the invoice file at path. Resets the fields first,
// checks the root element and the style-sheet instruction, matches the style sheet and the
// signature against the lists, normalises the amounts and reports what it meets in boxes.
// A file that cannot be opened or has the wrong form is reported and leaves every field
// reset. An XmlError of the reader is not handled: it leaves the function with the fields
// reset.
void loadInvoice(InvoiceEditors &editors, const QString &path);

} // namespace tv
