/*
 * Loads the print module by path, resolves its C entry and forwards the call, turning a missing
 * module or entry into an error text.
 */
#include "print/PrintClient.h"

#include "print/PrintModule.h"

#include <QLibrary>

namespace tv {

QString printPdfWithModule(const QString &modulePath, const QString &pdfPath,
                           const QString &documentName, QWidget *parent, int helpContext,
                           const std::function<bool(QPrinter &)> &question, bool *printed)
{
    QLibrary module(modulePath);
    const auto print = reinterpret_cast<PrintPdfEntry>(module.resolve(printPdfEntryName));
    if (!print)
        return QStringLiteral("Printing is not available: %1").arg(module.errorString());
    QString error;
    bool done = false;
    // The module shows its dialog when question is empty.
    print(pdfPath, documentName, parent, helpContext, &question, &error, &done);
    if (printed)
        *printed = done;
    return error;
}

} // namespace tv
