#pragma once

#include "render/worker/LibXml.h"
#include "xml/XmlDocument.h"

#include <QByteArray>
#include <QStringList>

namespace tv {

// The invoice as the style sheet sees it: a libxml2 tree built from the reader's tree, so
// that the file contributes its elements, attributes and values and nothing else (no DTD,
// no entity declarations, no text the reader dropped). Its Signature is kept only when it
// names a file of the signature list. When the invoice's "../Signatures/" has no such file
// and bundledSignatureDir (may be empty) has, the Signature is that file's URL.
libxml::DocPtr buildInvoiceTree(const XmlDocument &document, const QByteArray &url,
                                const QStringList &signatureNames,
                                const QString &bundledSignatureDir = QString());

} // namespace tv
