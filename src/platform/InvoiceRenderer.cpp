/*
 * Both renderInvoice() overloads block the caller until a RenderJob finishes; the worker path
 * getter and setter share one function-local ProgramFile, and rendered pages share one temporary
 * folder.
 */
#include "InvoiceRenderer.h"

#include "ProgramFile.h"
#include "RenderJob.h"
#include "RenderProtocol.h"

#include <QDir>
#include <QTemporaryDir>

namespace tv {
namespace {

ProgramFile &workerFile()
{
    static ProgramFile file{QLatin1String(renderprotocol::workerName)};
    return file;
}

} // namespace

RenderResult renderInvoice(const QString &invoicePath, const QString &styleDir,
                           const QString &outputDir, const QStringList &signatureNames)
{
    return renderInvoice(
        RenderRequest{invoicePath, styleDir, outputDir, signatureNames, QString()});
}

RenderResult renderInvoice(const RenderRequest &request)
{
    RenderJob job(request);
    return job.waitForFinished();
}

QString renderWorkerPath()
{
    return workerFile().path();
}

void setRenderWorkerPath(const QString &path)
{
    workerFile().setPath(path);
}

QString renderedInvoiceDir()
{
    // Made on the first call and removed with its contents at program exit; XXXXXX becomes a
    // unique suffix, and a failed creation leaves every later call empty.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return dir.isValid() ? dir.path() : QString();
}

} // namespace tv
