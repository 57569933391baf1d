#pragma once

#include "xml/XmlError.h"

#include <QByteArray>
#include <QString>

namespace tv {

// The text of an invoice file, decoded by its first bytes: UTF-16 in either byte order with
// or without mark, UTF-8 with mark, otherwise Windows-1252 that turns to UTF-8 after an XML
// declaration naming that encoding. Invalid sequences become U+FFFD. Throws XmlError
// "Unsupported string encoding" for an empty file and the 32-bit and EBCDIC forms.
QString decodeXmlBytes(const QByteArray &bytes);

} // namespace tv
