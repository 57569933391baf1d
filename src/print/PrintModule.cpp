/*
 * The module side of printing: fills a QPrinter from question or a print dialog, then submits the
 * PDF through the PdfPrint helpers. The exported C entry wraps printPdf so that its out-pointers
 * may be null.
 */
#include "print/PrintModule.h"

#include "print/PdfPrint.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

QString printPdf(const QString &pdfPath, const QString &documentName, QWidget *parent,
                 int helpContext, const std::function<bool(QPrinter &)> *question, bool *printed)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    // A refused question or cancelled dialog returns an empty error and leaves printed untouched.
    if (question && *question) {
        if (!(*question)(printer))
            return QString();
    } else {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(QStringLiteral("Print"));
        // What F1 asks the program's help for (HelpKey's property).
        dialog.setProperty("helpContext", helpContext);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
    }
    // Choices are read from the printer only after the dialog, so they hold the user's picks.
    const QString error =
        tv::submitPdf(pdfPath, tv::printJobFor(tv::printChoicesOf(printer), documentName));
    *printed = error.isEmpty();
    return error;
}

} // namespace

extern "C" Q_DECL_EXPORT void tallyvanePrintPdf(const QString &pdfPath, const QString &documentName,
                                                QWidget *parent, int helpContext,
                                                const std::function<bool(QPrinter &)> *question,
                                                QString *error, bool *printed)
{
    // printPdf writes printed without a null check, so it gets a local one, false unless printing
    // succeeds; the caller's may be null.
    bool done = false;
    const QString reason = printPdf(pdfPath, documentName, parent, helpContext, question, &done);
    if (error)
        *error = reason;
    if (printed)
        *printed = done;
}

// The entry's type is the one the program resolves.
static_assert(std::is_same_v<decltype(&tallyvanePrintPdf), tv::PrintPdfEntry>);
