#pragma once

#include "render/RenderProtocol.h"
#include "render/worker/PageRenderer.h"

namespace tv {

// Renders a received e-invoice into the page at pagePath, of at most pageLimit bytes, through
// the view sheet of its syntax: cii.xsl for CII, ubl.xsl for a UBL invoice or credit note. The
// file is read as readViewSource() reads it; the sheet may read files of viewStyleDir (the
// program's ViewStyles/: cii.xsl, ubl.xsl and what they share) and nothing else, gets the
// locale's settings and the file's names as string parameters (lang, dateOrder,
// dateSeparator, decimalSeparator, groupSeparator, fileName, embeddedName), and the page gets
// the content security policy of Show Invoice's pages.
//
// Meant for the render worker alone: running out of memory ends the process (WorkerExit.h).
PageOutcome renderView(const ViewRequest &request, long long pageLimit = RenderLimits().pageBytes);

} // namespace tv
