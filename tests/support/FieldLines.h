#pragma once

#include "document/InvoiceFields.h"

#include <QStringList>

namespace tv {

class InvoiceEditors;

// Invoice fields as "name=value" lines, the way tests state an invoice and compare one: a
// lines field's lines joined by "|", a text field's breaks as they are.

// Every field that is not empty, in table order. With longest at 0 or more, a longer value
// stands as "<N characters>".
QStringList filledFields(const InvoiceEditors &editors, qsizetype longest = -1);

// fields with each line's value written over it; an unknown name aborts.
InvoiceFields withFilled(InvoiceFields fields, const QStringList &lines);

} // namespace tv
