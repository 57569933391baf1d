#pragma once

#include <QString>
#include <QStringList>

namespace tv {

struct RenderResult
{
    bool ok = false;
    QString htmlPath;       // the written page, when ok
    QString error;          // a short English reason, when not ok
    bool cancelled = false; // the user stopped it; nothing to report
};

// What a rendering may use. The worker limits its own memory and processor time; the program
// ends it after the timeout.
struct RenderLimits
{
    long long memoryBytes = 1LL << 30;
    int cpuSeconds = 20;
    int timeoutMs = 30'000;
    long long pageBytes = 50'000'000;
};

// One Show Invoice: the saved invoice file, the style folder, where the page goes and the
// files of the signature list.
struct RenderRequest
{
    QString invoicePath;
    QString styleDir;
    QString outputDir;
    QStringList signatureNames;
    QString styleSheetName;        // a name in styleDir; empty: the one the invoice names
    QChar decimalSeparator = u'.'; // the program's, for the total of the payment code
};

// Show Invoice in one call, waiting for the render worker (RenderJob) with the default
// limits: reads the saved invoice file the way Open reads it, takes the style sheet the file
// names from styleDir and nowhere else, and writes outputDir/<invoice base name>.html. The
// invoice file is only read. The Signature reaches the style sheet only when it is
// "../Signatures/" and one of signatureNames.
RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir, const QStringList &signatureNames);
// The same for a whole request.
RenderResult renderInvoice(const RenderRequest &request);

// The render worker's program file: beside the program's, unless set (for tests).
QString renderWorkerPath();
void setRenderWorkerPath(const QString &path);

// A private folder for rendered pages, made on first use and removed when the program
// ends; empty when it cannot be made.
QString renderedInvoiceDir();

} // namespace tv
