#include "print/PrintClient.h"

#include "print/PrintModule.h"

#include <QLibrary>

namespace tv {

QString printPdfWithModule(const QString &modulePath, const QString &pdfPath,
                           const QString &documentName, QWidget *parent, int helpContext,
                           const std::function<bool(QPrinter &)> &question)
{
    QLibrary module(modulePath);
    const auto print = reinterpret_cast<PrintPdfEntry>(module.resolve(printPdfEntryName));
    if (!print)
        return QStringLiteral("Printing is not available: %1").arg(module.errorString());
    QString error;
    print(pdfPath, documentName, parent, helpContext, &question, &error);
    return error;
}

} // namespace tv
