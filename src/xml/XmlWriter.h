#pragma once

#include <QByteArray>

namespace tv {

class XmlDocument;

// The readable form of an invoice file: UTF-8 with byte-order mark, CR LF line ends,
// two spaces of indentation per level, the five escapes and nothing else. Empty when a name or
// value holds a character XML cannot carry (xmlmarkup::isWritable): a file written from it
// would be malformed for every reader, so nothing is written at all.
QByteArray writeXml(const XmlDocument &document);

} // namespace tv
