#pragma once

#include "xml/XmlDocument.h"
#include "xml/XmlError.h"

#include <QByteArray>

namespace tv {

// Parses the whole file. Never recurses; throws XmlError on a refused file.
XmlDocument readXml(const QByteArray &bytes);

} // namespace tv
