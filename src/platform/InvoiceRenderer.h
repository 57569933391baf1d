#pragma once

#include <QString>

namespace tv {

struct RenderResult
{
    bool ok = false;
    QString htmlPath; // the written page, when ok
    QString error;    // a short English reason, when not ok
};

// Renders a saved invoice file into an HTML page, through the style sheet that its
// xml-stylesheet instruction names. Only the bare file name of that href is used, and only
// styleDir + that name is loaded. The style sheet may not write files, create folders,
// reach the network or read any file but itself; parsing loads no external entity or DTD.
// The page goes to outputDir/<invoice base name>.html with a <base> of the invoice's
// folder, so that the invoice's relative paths ("../Signatures/...") resolve. The invoice
// file is only read. Not thread-safe: libxml2's global handlers are swapped while it runs.
RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir);

// A private folder for rendered pages, made on first use and removed when the program
// ends; empty when it cannot be made.
QString renderedInvoiceDir();

} // namespace tv
