#pragma once

#include "InvoiceRenderer.h"
#include "PdfEngine.h"

namespace tv {

// Runs one rendering in the render worker while the program waits for it: the busy cursor
// shows, the windows go on painting but take no input, and Esc cancels. Returns when the
// worker is done, with its page or the reason why not.
RenderResult renderWhileBusy(const RenderRequest &request);

// The same for the PDF engine, with its waiting process when it has one; a status shows
// after 300 ms.
PdfResult makePdfWhileBusy(const PdfRequest &request, PdfEngine *engine);

} // namespace tv
