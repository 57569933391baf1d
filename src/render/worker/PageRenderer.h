#pragma once

#include "render/RenderProtocol.h"

#include <QString>

namespace tv {

struct PageOutcome
{
    enum class Status
    {
        Written,
        Refused,
        PageTooLarge
    };
    Status status = Status::Refused;
    QString text; // the page's path when written, else the reason for the user
};

// Renders an invoice file into the page at pagePath, of at most pageLimit bytes.
//
// The invoice is read by the document layer, as Open reads it; the style sheet sees a tree
// built from what that reader kept, so nothing of a document type declaration in the file
// reaches it. Its Signature is kept only when it names a file of the signature list; a file
// that only bundledSignatureDir has is named by its full URL. The style sheet comes from
// styleDir, or from bundledStyleDir when styleDir has no file of its name, and may read,
// import and include only files of these two folders (a name missing in styleDir is looked
// for in bundledStyleDir); it may not write, create folders or reach the network. The page gets a
// content security policy that allows no script and no network, and a <base> of the invoice's
// folder.
//
// Meant for the render worker alone: running out of memory ends the process (WorkerExit.h).
PageOutcome renderPage(const PageRequest &request, long long pageLimit = RenderLimits().pageBytes);

} // namespace tv
