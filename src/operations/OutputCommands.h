#pragma once

#include "pdf/PdfEngine.h"
#include "pdf/PdfJob.h"
#include "platform/MailClient.h"
#include "render/RenderJob.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace tv {

class CommandWindow;
class DocumentCommands;
class InvoiceEditors;
struct EInvoice;
struct Installation;

// The commands that make something of an invoice for the world outside: the page shown, the
// PDF exported, printed or mailed, the e-invoice exported, and a received e-invoice viewed.
// They own the engines that do the work, the mail client and a private folder for what they
// make. An invoice leaves only as its saved file holds it: the document commands save first.
class OutputCommands
{
public:
    // All five must outlive the commands; the installation is read at each command.
    OutputCommands(InvoiceEditors &editors, CommandWindow &window, const Installation &installation,
                   DocumentCommands &document);
    ~OutputCommands();

    // A kept version of the invoice laid out as Show Invoice lays out the invoice.
    void showVersion(const QString &versionPath);
    void showInvoice();
    void exportPdf();
    // The invoice as an e-invoice once it passes the check: a ZUGFeRD/Factur-X PDF (the
    // printed page with its EN 16931 XML inside) or an XRechnung XML, by the chosen name's
    // extension.
    void exportEInvoice();
    // The PDF that Export PDF makes, handed to the desktop's mail program as an attachment.
    void sendByEmail();
    void print();
    // A received e-invoice (CII or UBL XML, or a PDF with one inside) shown as a page, as
    // Show Invoice shows the invoice; the invoice in the window stays as it is.
    void viewEInvoice();

    // The PDF engine the commands keep ready, for tests that watch it.
    PdfEngine &pdfEngine() { return m_pdfEngine; }

private:
    enum class Written
    {
        Pdf,
        Xml
    };

    // A total that is not the sum of the lines leaves the program only when the user says so;
    // answered No, the total field comes forward. True when the command may go on.
    bool totalAgreed();
    // Whether the customer's address fits the envelope's window; if not, the warning names
    // the lines that do not, and the output command makes nothing.
    bool addressFitsWindow();
    // A private folder for rendered pages and PDFs, made on first use and removed with the
    // commands; empty when it cannot be made.
    QString privateDir();
    // The name every file made of the invoice goes by, in folder: the invoice file's base name
    // with ".pdf".
    QString pdfNameIn(const QString &folder) const;
    // Tells the user why a file made for them could not be written.
    static void reportWriteError(Written what, int error);
    // Saves the invoice as output needs it and renders the saved file; the page, or nothing
    // when the user stopped or a failure has been reported.
    std::optional<QString> renderSaved(const QString &failureText);
    // The first steps of a command that makes a PDF of the invoice: the total agreed (unless
    // the command asked already), the address checked, the invoice saved and rendered; the
    // page, or nothing when stopped or reported.
    std::optional<QString> pageForPdf(const QString &failureText, bool askTotal = true);
    // Renders the saved file, or the invoice file at invoicePath; the page, or nothing when
    // stopped or reported.
    std::optional<QString> renderPage(const QString &failureText,
                                      const QString &invoicePath = QString());
    // Runs the rendering while the user waits; the page, or nothing when stopped or reported.
    std::optional<QString> render(const RenderRequest &request, const QString &failureText);
    // The PDF of a page in the private folder, or nothing when stopped or reported; with an
    // e-invoice's XML, the Factur-X PDF that carries it.
    std::optional<QString> pdfOf(const QString &htmlPath,
                                 std::optional<EInvoiceXml> eInvoice = std::nullopt);
    // The PDF that leaves the program for the saved invoice's page: the Factur-X PDF when the
    // invoice passes the e-invoice check, else the plain one.
    std::optional<QString> outgoingPdf(const QString &htmlPath);
    // Moves a PDF the engine made to target as a whole, reporting a failure.
    bool writePdf(const QString &pdf, const QString &target);
    // A new folder of its own for one message's attachment, kept until the program ends, as
    // the mail program reads it when it likes; empty when it cannot be made.
    QString newMailFolder();

    InvoiceEditors &m_editors;
    CommandWindow &m_window;
    const Installation &m_installation;
    DocumentCommands &m_document;
    RenderEngine m_renderEngine;
    PdfEngine m_pdfEngine;
    std::unique_ptr<QTemporaryDir> m_privateDir;
    std::unique_ptr<QTemporaryDir> m_mailDir;
    int m_mailCount = 0;
    QString m_receivedFolder; // where View E-Invoice last found a file
    MailClient m_mailClient;
    // The invoice file of each attachment handed to the mail program and not yet taken.
    QHash<QString, QString> m_mailedInvoices;
};

} // namespace tv
