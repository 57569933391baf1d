#pragma once

#include <QByteArray>

namespace tv {

class XmlDocument;

// The readable form of an invoice file: UTF-8 with byte-order mark, CR LF line ends,
// two spaces of indentation per level, the five escapes and nothing else.
QByteArray writeXml(const XmlDocument &document);

} // namespace tv
