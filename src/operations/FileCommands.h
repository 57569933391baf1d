#pragma once

#include "invoices/InvoiceNumbers.h"
#include "operations/SavedState.h"
#include "pdf/PdfEngine.h"
#include "pdf/PdfJob.h"
#include "platform/MailClient.h"
#include "render/RenderJob.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tv {

class CommandWindow;
class InvoiceEditors;
struct Installation;

// The commands of the File menu. They reach the window only through its editors and the
// CommandWindow, so they run alike behind the real window and in tests.
class FileCommands
{
public:
    // The installation is read at each command; all three must outlive the commands.
    FileCommands(InvoiceEditors &editors, CommandWindow &window, const Installation &installation);
    ~FileCommands();

    void open();
    // Open for a file chosen elsewhere (the list of invoices): the same question about unsaved
    // changes, then the file at path, named by its last part.
    void openFile(const QString &path);
    // The three saves are true when the file was written; false when the user stopped or a
    // failure has been reported.
    bool save();
    bool saveAs();
    void showInvoice();
    void exportPdf();
    // The invoice as an e-invoice once it passes the check: a ZUGFeRD/Factur-X PDF (the
    // printed page with its EN 16931 XML inside) or an XRechnung XML, by the chosen name's
    // extension.
    void exportEInvoice();
    // The PDF that Export PDF makes, handed to the desktop's mail program as an attachment.
    void sendByEmail();
    // A received e-invoice (CII or UBL XML, or a PDF with one inside) shown as a page, as
    // Show Invoice shows the invoice; the invoice in the window stays as it is.
    void viewEInvoice();
    void print();
    void loadDefault();
    bool saveDefault();
    void resetAll();

    // File > New Invoice: after the unsaved-changes question, the template as Load Default
    // loads it with the number after the highest of the invoice numbers (the template's
    // number when none ends in digits) and today's date; unnamed, so Save asks for a name.
    // What it proposes counts as unchanged.
    void newInvoice();
    // The same, keeping the customer, the line items, the texts and the e-invoice data of the
    // invoice file at path; its number, date, paid date and name are not kept. Nothing
    // changes when that file cannot be read; a reader error escapes as Open's does.
    void newInvoiceFrom(const QString &path);
    // Stores date as the paid date of the invoice file at path, replacing the file as Save
    // does; every other byte stays as Save would write it from the file. When that file is
    // the one in the window, the window's field is set and the window saved, after asking to
    // save its unsaved changes with it. True when written; a reader error escapes as Open's
    // does, with nothing written.
    bool markPaid(const QString &path, const QDate &date);

    // Where New Invoice finds the numbers given so far; by default the invoice files in Data/.
    // The source must outlive the commands; null puts the default back.
    void setInvoiceNumbers(const InvoiceNumbers *numbers) { m_numbers = numbers; }

    // Start-up: "Default.xml" loaded when it is a file, else every field reset; the document
    // has no name either way.
    void loadStartDocument();

    // Before the invoice in the window is replaced or the window closes: unsaved changes are
    // saved as Save does, given up, or the command stops, as the user answers. True when the
    // command may go on.
    bool askToSaveChanges();
    // Before an invoice leaves the program (shown, exported, printed, sent): its file must
    // hold what the window shows, so an unnamed or changed invoice is saved after a question.
    // True when the file is up to date; false when the user stopped or a failure has been
    // reported.
    bool saveBeforeOutput();
    // The fields differ from what was last loaded, saved or reset.
    bool hasUnsavedChanges() const { return m_savedState.differs(); }

    // Load and save by full path; the document's name is the caller's. Each shows what
    // happened; load() is true when the fields hold the file, save() when the file was
    // written. A reader error leaves load() with every field reset. What they leave in the
    // editors counts as unchanged.
    bool load(const QString &path);
    bool save(const QString &path, bool isTemplate);

    // The engines the commands keep ready, for tests that watch them.
    PdfEngine &pdfEngine() { return m_pdfEngine; }
    RenderEngine &renderEngine() { return m_renderEngine; }
    MailClient &mailClient() { return m_mailClient; }

private:
    QString pathOf(const QString &name) const;
    // Load Default's load: the template, never paid.
    void loadTemplate();
    // The next number and today's date into a new invoice, which then counts as unchanged.
    void proposeNumberAndDate();
    // The path names the file open in the window.
    bool isOpenInWindow(const QString &path) const;
    // Whether the customer's address fits the envelope's window; if not, the warning names
    // the lines that do not, and the output command makes nothing.
    bool addressFitsWindow();
    // A private folder for rendered pages and PDFs, made on first use and removed with the
    // commands; empty when it cannot be made.
    QString privateDir();
    // Saves the invoice as output needs it and renders the saved file; the page, or nothing
    // when the user stopped or a failure has been reported.
    std::optional<QString> renderSaved(const QString &failureText);
    // Renders the saved file; the page, or nothing when stopped or reported.
    std::optional<QString> renderPage(const QString &failureText);
    // Runs the rendering while the user waits; the page, or nothing when stopped or reported.
    std::optional<QString> render(const RenderRequest &request, const QString &failureText);
    // The PDF of a page in the private folder, or nothing when stopped or reported; with an
    // e-invoice's XML, the Factur-X PDF that carries it.
    std::optional<QString> pdfOf(const QString &htmlPath,
                                 std::optional<EInvoiceXml> eInvoice = std::nullopt);
    // The PDF that leaves the program for the saved invoice's page: the Factur-X PDF when the
    // invoice passes the e-invoice check, else the plain one.
    std::optional<QString> outgoingPdf(const QString &htmlPath);
    // Moves a PDF the engine made to target as a whole, reporting a failure as Export PDF does.
    void writePdf(const QString &pdf, const QString &target);
    // A new folder of its own for one message's attachment, kept until the program ends, as
    // the mail program reads it when it likes; empty when it cannot be made.
    QString newMailFolder();

    InvoiceEditors &m_editors;
    CommandWindow &m_window;
    const Installation &m_installation;
    SavedState m_savedState;
    const InvoiceNumbers *m_numbers = nullptr;
    RenderEngine m_renderEngine;
    PdfEngine m_pdfEngine;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    std::unique_ptr<QTemporaryDir> m_mailDir;
    int m_mailCount = 0;
    QString m_receivedFolder; // where View E-Invoice last found a file
    MailClient m_mailClient;
};

} // namespace tv
