#pragma once

#include "xml/XmlDocument.h"

#include <QByteArray>
#include <QString>

namespace tv {

// An invoice file read for Show Invoice by the rules Open reads it with: the reader's
// decoding, its xml-stylesheet instruction (the first one at top level) and the href cut to
// a bare name the way Open matches it, so that both always agree about a file.
struct InvoiceSource
{
    // The tree Open reads; what the style sheet is applied to.
    XmlDocument document;
    bool hasHref = false;   // the instruction is there and carries an href
    QString href;           // its value, references decoded
    QString styleSheetName; // href after its last "/" or "\\"
};

// Throws XmlError when the reader refuses the bytes, as Open would.
InvoiceSource readInvoiceSource(const QByteArray &bytes);

} // namespace tv
