#include "FileCommands.h"

#include "AmountRules.h"
#include "FieldTable.h"
#include "InvoiceEditors.h"
#include "InvoiceLoader.h"
#include "InvoiceRenderer.h"
#include "InvoiceSaver.h"
#include "MessageDialog.h"
#include "ReplaceFile.h"
#include "Shell.h"
#include "SystemError.h"
#include "Texts.h"
#include "WaitForJob.h"
#include "Workspace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace tv {
namespace {

bool confirmed(const QString &question)
{
    // A box closed without a button counts as No: nothing is overwritten or lost unasked.
    return showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

} // namespace

FileCommands::FileCommands(InvoiceEditors &editors, const Workspace &workspace)
    : m_editors(editors), m_workspace(workspace)
{
}

void FileCommands::setMenuCaptions(const QString &fileMenu, const QString &loadDefault)
{
    m_fileMenuCaption = fileMenu;
    m_loadDefaultCaption = loadDefault;
}

QString FileCommands::pathOf(const QString &name) const
{
    return m_workspace.dataDir + name;
}

void FileCommands::load(const QString &path)
{
    loadInvoice(m_editors, path);
}

bool FileCommands::save(const QString &path, bool isTemplate)
{
    return saveInvoice(fieldsFromEditors(m_editors), path, isTemplate);
}

void FileCommands::open()
{
    if (!m_askLoadName)
        return;
    const std::optional<QString> name = m_askLoadName(m_editors.DateiName());
    if (!name)
        return;
    load(pathOf(*name));
    // Also after a failure the loader reported: the title shows what the user chose. A reader
    // error escaping the load skips this and leaves the document without a name.
    m_editors.SetDateiName(*name);
}

void FileCommands::save()
{
    const QString name = m_editors.DateiName();
    if (name.isEmpty()) {
        saveAs();
        return;
    }
    // Exactly the template's name; "default.xml" is an ordinary document.
    if (name == Texts::templateFileName()) {
        saveDefault();
        return;
    }
    save(pathOf(name), false);
}

void FileCommands::saveAs()
{
    if (!m_askSaveName)
        return;
    const std::optional<QString> name = m_askSaveName(m_editors.DateiName());
    if (!name)
        return;
    // The title names the chosen file whatever the save's outcome.
    m_editors.SetDateiName(*name);
    save(pathOf(*name), false);
}

std::optional<QString> FileCommands::renderSaved(const QString &failureText)
{
    if (m_editors.DateiName().isEmpty()) {
        if (!m_askSaveName)
            return std::nullopt;
        if (!confirmed(QStringLiteral("The file must be saved before it can be displayed. Do "
                                      "you want to save the file?")))
            return std::nullopt;
        const std::optional<QString> name = m_askSaveName(QString());
        if (!name)
            return std::nullopt;
        m_editors.SetDateiName(*name);
        // The save warning already told the user; a page of an unsaved invoice would not
        // show what they see.
        if (!save(pathOf(*name), false))
            return std::nullopt;
    }
    // Browsers no longer apply an XSL style sheet to a file from disk, so the saved file is
    // rendered here. Edits since the last save are not in it; the invoice file itself is only
    // read.
    RenderRequest request;
    request.invoicePath = pathOf(m_editors.DateiName());
    request.styleDir = m_workspace.styleDir;
    request.outputDir = renderedInvoiceDir();
    // The signature list without its first entry, "<no signature>".
    request.signatureNames = m_editors.choiceEntries(indexOf(Field::I_Signature)).mid(1);
    request.decimalSeparator = localeDecimalSeparator();
    const RenderResult page = m_renderPage ? m_renderPage(request) : renderInvoice(request);
    // The user pressed Esc; they know.
    if (page.cancelled)
        return std::nullopt;
    if (!page.ok) {
        showMessage(MessageKind::Warning, failureText.arg(page.error));
        return std::nullopt;
    }
    return page.htmlPath;
}

void FileCommands::showInvoice()
{
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be displayed:\n%1"));
    if (page)
        openWithSystem(*page);
}

std::optional<QString> FileCommands::pdfOf(const QString &htmlPath)
{
    PdfRequest request;
    request.htmlPath = htmlPath;
    request.outputDir = renderedInvoiceDir();
    // The page's own folder for the payment code; nothing else of the user's disk.
    request.allowedDirs = {m_workspace.styleDir, m_workspace.signatureDir,
                           QFileInfo(htmlPath).absolutePath()};
    PdfResult pdf;
    if (m_makePdf) {
        pdf = m_makePdf(request, m_pdfEngine);
    } else {
        PdfJob job(request, m_pdfEngine);
        pdf = waitForJob(job, &PdfJob::finished);
    }
    // Ready for the next PDF, which often follows: the next invoice, or printing this one.
    if (pdf.ok && m_pdfEngine)
        m_pdfEngine->prepare();
    if (pdf.cancelled)
        return std::nullopt;
    if (!pdf.ok) {
        showMessage(MessageKind::Warning,
                    pdf.error == PdfJob::notInstalledText()
                        ? pdf.error
                        : QStringLiteral("The PDF could not be made:\n%1").arg(pdf.error));
        return std::nullopt;
    }
    return pdf.pdfPath;
}

void FileCommands::exportPdf()
{
    if (!m_askPdfName)
        return;
    if (m_pdfEngine)
        m_pdfEngine->prepare();
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be exported:\n%1"));
    if (!page)
        return;
    const QString proposed = m_workspace.dataDir +
                             QFileInfo(m_editors.DateiName()).completeBaseName() +
                             QStringLiteral(".pdf");
    const std::optional<QString> target = m_askPdfName(proposed);
    if (!target)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (!pdf)
        return;
    QFile made(*pdf);
    const QByteArray bytes = made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
    made.close();
    QFile::remove(*pdf);
    // Written as a whole or not at all: an earlier PDF of that name survives a failure.
    const int error = bytes.isEmpty() ? EIO : replaceFile(*target, bytes);
    if (error != 0)
        showMessage(MessageKind::Warning,
                    QStringLiteral("The following error occured while saving the PDF:\r\n%1")
                        .arg(SystemErrorText(error)));
}

void FileCommands::print()
{
    if (!m_printPdf)
        return;
    if (m_pdfEngine)
        m_pdfEngine->prepare();
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be printed:\n%1"));
    if (!page)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (!pdf)
        return;
    const QString error = m_printPdf(*pdf);
    QFile::remove(*pdf);
    if (!error.isEmpty())
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be printed:\n%1").arg(error));
}

void FileCommands::loadDefault()
{
    // The loader leaves the document without a name, and so it stays.
    load(pathOf(Texts::templateFileName()));
}

void FileCommands::saveDefault()
{
    if (!confirmed(QStringLiteral("Do you want to save the data as default?")))
        return;
    m_editors.SetDateiName(Texts::templateFileName());
    save(pathOf(Texts::templateFileName()), true);
}

void FileCommands::resetAll()
{
    const QString question =
        QStringLiteral("Do you really want to start with a blank document?\n\nNote:\nThe initial "
                       "values can be retrieved by loading the default values in the menu "
                       "\"%1/%2\".")
            .arg(m_fileMenuCaption, m_loadDefaultCaption);
    if (confirmed(question))
        m_editors.ClearAll();
}

} // namespace tv
