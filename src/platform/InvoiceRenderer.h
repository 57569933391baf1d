#pragma once

#include <QString>

namespace tv {

struct RenderResult
{
    bool ok = false;
    QString htmlPath; // the written page, when ok
    QString error;    // a short English reason, when not ok
};

// Show Invoice in one call: reads the saved invoice file the way Open reads it (same
// decoding, same xml-stylesheet instruction, same href cut to a bare name), takes the style
// sheet of that bare name from styleDir and nowhere else, and renders with
// renderInvoiceText(). The invoice file is only read.
RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir);

// Renders decoded invoice text into an HTML page in three steps: loads the style sheet at
// styleSheetPath, transforms the invoice with it, writes the page to
// outputDir/<invoice base name>.html with a <base> of the invoice's folder, so that the
// invoice's relative paths ("../Signatures/...") resolve. invoicePath names the file the
// text came from; it is not read. The style sheet may not write files, create folders, reach
// the network or read any file but itself; parsing loads no external entity or DTD.
// Not thread-safe: libxml2's global handlers are swapped while it runs.
RenderResult renderInvoiceText(const QString &invoiceText, const QString &invoicePath,
                               const QString &styleSheetPath, const QString &outputDir);

// A private folder for rendered pages, made on first use and removed when the program
// ends; empty when it cannot be made.
QString renderedInvoiceDir();

} // namespace tv
