#include "InvoiceRenderer.h"

#include "RenderJob.h"
#include "RenderProtocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace tv {
namespace {

QString &workerPathOverride()
{
    static QString path;
    return path;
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
    if (!workerPathOverride().isEmpty())
        return workerPathOverride();
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QLatin1String(renderprotocol::workerName));
}

void setRenderWorkerPath(const QString &path)
{
    workerPathOverride() = path;
}

QString renderedInvoiceDir()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return dir.isValid() ? dir.path() : QString();
}

} // namespace tv
