#pragma once

#include "render/worker/PageRenderer.h"

#include <libxml/tree.h>
#include <libxslt/xsltInternals.h>

namespace tv {

// Writes the page as the style sheet's output method writes it, in encoding (nullptr: UTF-8),
// to htmlPath through a file of its own that is renamed when whole; counted, and stopped at
// pageLimit bytes.
PageOutcome writePage(xmlDocPtr page, xsltStylesheetPtr style, const xmlChar *encoding,
                      const QString &htmlPath, long long pageLimit);

} // namespace tv
