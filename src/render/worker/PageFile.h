#pragma once

#include "render/worker/PageRenderer.h"

#include <QByteArray>

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

namespace tv {

#include <functional>

// Writes the page as the style sheet's output method writes it, in encoding (nullptr: UTF-8),
// to htmlPath through a file of its own; counted, and stopped at pageLimit bytes. An HTML page
// starts with the page's own document type. The whole written page goes to check, which
// gives the reason to refuse it or nothing; only a page it accepts is renamed into place.
PageOutcome writePage(xmlDocPtr page, xsltStylesheetPtr style, const xmlChar *encoding,
                      bool htmlMethod, const QString &htmlPath, long long pageLimit,
                      const std::function<QString(const QByteArray &written)> &check);

// True when the encoding writes the characters of markup as ASCII writes them, so that a
// browser and the page check find the same markup in its bytes.
bool writesMarkupAsAscii(const xmlChar *encoding);

} // namespace tv
