#pragma once

#include "InvoiceRenderer.h"
#include "PdfEngine.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tv {

class InvoiceEditors;
struct Workspace;

// The commands of the File menu. They reach the window only through its editors and two
// questions for a file name, so they run alike behind the real window and in tests.
class FileCommands
{
public:
    // Asks for a bare file name in the data folder, proposing one; nothing when the user
    // cancelled. The save question has settled the name's form and any replacing with the user.
    using NameQuestion = std::function<std::optional<QString>(const QString &proposed)>;

    // The workspace is read at each command; both must outlive the commands.
    FileCommands(InvoiceEditors &editors, const Workspace &workspace);

    void setSaveNameQuestion(NameQuestion question) { m_askSaveName = std::move(question); }
    void setLoadNameQuestion(NameQuestion question) { m_askLoadName = std::move(question); }
    // Renders the saved invoice for Show Invoice; by default waiting for the render worker.
    using PageRenderer = std::function<RenderResult(const RenderRequest &request)>;
    void setPageRenderer(PageRenderer renderer) { m_renderPage = std::move(renderer); }
    // Makes the PDF of a rendered page for Export PDF and Print, with the engine's waiting
    // process when there is an engine; by default waiting for the PDF engine.
    using PdfMaker = std::function<PdfResult(const PdfRequest &request, PdfEngine *engine)>;
    void setPdfMaker(PdfMaker maker) { m_makePdf = std::move(maker); }
    // The engine that Export PDF and Print prepare as they begin, so that it loads while the
    // invoice is saved and rendered; none: each PDF starts its own process.
    void setPdfEngine(PdfEngine *engine) { m_pdfEngine = engine; }
    // Asks where the PDF goes, proposing a full path; a full path, or nothing when cancelled.
    // The question settles any replacing with the user.
    void setPdfNameQuestion(NameQuestion question) { m_askPdfName = std::move(question); }
    // Prints a PDF file after asking for the printer; an empty text when printed or cancelled,
    // else the reason why not.
    using PdfPrinter = std::function<QString(const QString &pdfPath)>;
    void setPdfPrinter(PdfPrinter printer) { m_printPdf = std::move(printer); }
    // The captions of the "&File" menu and its "&Load Default" item, as stored, for the reset
    // question.
    void setMenuCaptions(const QString &fileMenu, const QString &loadDefault);

    void open();
    void save();
    void saveAs();
    void showInvoice();
    void exportPdf();
    void print();
    void loadDefault();
    void saveDefault();
    void resetAll();

    // Load and save by full path; the document's name is the caller's. save() is true when the
    // file was written; a failure has been reported.
    void load(const QString &path);
    bool save(const QString &path, bool isTemplate);

private:
    QString pathOf(const QString &name) const;
    // Finds a name for the invoice (saving an unnamed one) and renders the saved file; the
    // page, or nothing when the user stopped or a failure has been reported.
    std::optional<QString> renderSaved(const QString &failureText);
    // The PDF of a page in the private folder, or nothing when stopped or reported.
    std::optional<QString> pdfOf(const QString &htmlPath);

    InvoiceEditors &m_editors;
    const Workspace &m_workspace;
    NameQuestion m_askSaveName;
    NameQuestion m_askLoadName;
    PageRenderer m_renderPage;
    PdfMaker m_makePdf;
    PdfEngine *m_pdfEngine = nullptr;
    NameQuestion m_askPdfName;
    PdfPrinter m_printPdf;
    QString m_fileMenuCaption;
    QString m_loadDefaultCaption;
};

} // namespace tv
