#include "operations/OutputCommands.h"

#include "document/AddressLines.h"
#include "document/AmountRules.h"
#include "document/EmailAddress.h"
#include "document/FieldTable.h"
#include "document/LineSums.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/EInvoiceCheck.h"
#include "operations/CommandWindow.h"
#include "operations/DocumentCommands.h"
#include "operations/InvoiceEditors.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "platform/ReplaceFile.h"
#include "platform/Shell.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cerrno>

namespace tv {
namespace {

// The check's sentences, one a line, under a lead that says what they keep from happening.
void showCheckProblems(const QString &lead, const QStringList &problems)
{
    showMessage(MessageKind::Warning, lead + QLatin1Char('\n') + problems.join(QLatin1Char('\n')));
}

// The folder without a final "/" and with links resolved; empty when it does not exist.
QString canonicalFolder(const QString &folder)
{
    return QFileInfo(folder).canonicalFilePath();
}

// The EN 16931 XML a Factur-X PDF carries; nothing when the writer failed.
std::optional<EInvoiceXml> facturX(const EInvoice &invoice)
{
    QByteArray xml = writeCii(invoice, EInvoiceProfile::En16931);
    if (xml.isEmpty())
        return std::nullopt;
    return EInvoiceXml{std::move(xml), FacturXLevel::En16931};
}

} // namespace

OutputCommands::OutputCommands(InvoiceEditors &editors, CommandWindow &window,
                               const Installation &installation, DocumentCommands &document)
    : m_editors(editors), m_window(window), m_installation(installation), m_document(document),
      m_renderEngine(installation), m_pdfEngine(installation)
{
    // The mail program may fail after the command has ended.
    QObject::connect(&m_mailClient, &MailClient::failed, &m_mailClient,
                     [](const QString &reason) { showMessage(MessageKind::Warning, reason); });
    // Only a message the mail program took issues its invoice.
    QObject::connect(&m_mailClient, &MailClient::composed, &m_mailClient,
                     [this](const QString &attachment) {
                         const QString invoice = m_mailedInvoices.take(attachment);
                         if (!invoice.isEmpty())
                             m_document.markIssued(invoice);
                     });
}

OutputCommands::~OutputCommands() = default;

QString OutputCommands::pdfNameIn(const QString &folder) const
{
    return folder + QFileInfo(m_editors.DateiName()).completeBaseName() + QStringLiteral(".pdf");
}

void OutputCommands::reportWriteError(Written what, int error)
{
    const QString text =
        what == Written::Pdf
            ? QStringLiteral("The following error occurred while saving the PDF:\r\n%1")
            : QStringLiteral("The following error occurred while saving the XML:\r\n%1");
    showMessage(MessageKind::Warning, text.arg(SystemErrorText(error)));
}

QString OutputCommands::privateDir()
{
    if (!m_privateDir)
        m_privateDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return m_privateDir->isValid() ? m_privateDir->path() : QString();
}

bool OutputCommands::addressFitsWindow()
{
    const AddressLines address(fieldsFromEditors(m_editors));
    if (address.fit())
        return true;
    showMessage(MessageKind::Warning,
                QStringLiteral("The customer's address has %1 lines, but the envelope window "
                               "holds only %2. These lines would not be printed:\n\n%3\n\n"
                               "Please shorten the address on the \"Customer\" page.")
                    .arg(address.lines().size())
                    .arg(AddressLines::windowCapacity)
                    .arg(address.overflow().join(QLatin1Char('\n'))));
    return false;
}

bool OutputCommands::totalAgreed()
{
    const std::optional<TotalMismatch> mismatch =
        totalMismatch(fieldsFromEditors(m_editors), localeDecimalSeparator());
    if (!mismatch)
        return true;
    const QString question =
        QStringLiteral("The total %1 does not match the lines, which add up to %2. Continue "
                       "anyway?")
            .arg(mismatch->total, mismatch->linesSum);
    if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
        MessageResult::Yes)
        return true;
    m_editors.showField(indexOf(Field::I_Total));
    return false;
}

std::optional<QString> OutputCommands::renderSaved(const QString &failureText)
{
    if (!m_document.saveBeforeOutput())
        return std::nullopt;
    return renderPage(failureText);
}

std::optional<QString> OutputCommands::pageForPdf(const QString &failureText, bool askTotal)
{
    if ((askTotal && !totalAgreed()) || !addressFitsWindow())
        return std::nullopt;
    // Started while the page is made, which the PDF waits for.
    m_pdfEngine.prepare();
    return renderSaved(failureText);
}

std::optional<QString> OutputCommands::renderPage(const QString &failureText,
                                                  const QString &invoicePath)
{
    // Browsers no longer apply an XSL style sheet to a file from disk, so the saved file is
    // rendered here; the invoice file itself is only read.
    PageRequest request;
    request.invoicePath = invoicePath.isEmpty() ? m_document.filePath() : invoicePath;
    request.styleDir = m_installation.styleDir;
    request.bundledStyleDir = m_installation.bundledStyleDir;
    request.bundledSignatureDir = m_installation.bundledSignatureDir;
    request.pagePath = pagePathIn(privateDir(), request.invoicePath);
    // The signature list without its first entry, "<no signature>".
    request.signatureNames = m_editors.choiceEntries(indexOf(Field::I_Signature)).mid(1);
    request.decimalSeparator = localeDecimalSeparator();
    return render(request, failureText);
}

std::optional<QString> OutputCommands::render(const RenderRequest &request,
                                              const QString &failureText)
{
    RenderJob job(request, m_installation, &m_renderEngine);
    const JobResult page = m_window.waitFor(job, CommandWindow::Wait::Page);
    // Ready for the next page: the worker starts and loads while the user reads this one.
    // Started from the event loop, once this page has been handed over: starting a process
    // takes a millisecond or more that the page need not wait for.
    QTimer::singleShot(0, &m_renderEngine, [this] { m_renderEngine.prepare(); });
    // The user pressed Esc; they know.
    if (page.status == JobStatus::Cancelled)
        return std::nullopt;
    if (!page.ok()) {
        showMessage(MessageKind::Warning, failureText.arg(page.error));
        return std::nullopt;
    }
    return page.value;
}

void OutputCommands::showInvoice()
{
    if (!totalAgreed() || !addressFitsWindow())
        return;
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be displayed:\n%1"));
    if (page)
        openWithSystem(*page);
}

void OutputCommands::showVersion(const QString &versionPath)
{
    const std::optional<QString> page =
        renderPage(QStringLiteral("The version could not be displayed:\n%1"), versionPath);
    if (page)
        openWithSystem(*page);
}

void OutputCommands::viewEInvoice()
{
    const std::optional<QString> path =
        m_window.askReceivedName(m_receivedFolder.isEmpty() ? QDir::homePath() : m_receivedFolder);
    if (!path)
        return;
    m_receivedFolder = QFileInfo(*path).absolutePath();
    ViewRequest request;
    request.receivedPath = *path;
    request.viewStyleDir = m_installation.viewStyleDir;
    request.pagePath = pagePathIn(privateDir(), *path);
    request.locale = ViewLocale::of(QLocale());
    const std::optional<QString> page =
        render(request, QStringLiteral("The e-invoice could not be displayed:\n%1"));
    if (page)
        openWithSystem(*page);
}

std::optional<QString> OutputCommands::pdfOf(const QString &htmlPath,
                                             std::optional<EInvoiceXml> eInvoice)
{
    PdfRequest request;
    request.htmlPath = htmlPath;
    request.eInvoice = std::move(eInvoice);
    request.outputDir = privateDir();
    // The page's own folder for the payment code; nothing else of the user's disk.
    request.allowedDirs = m_installation.styleDirs() + m_installation.signatureDirs();
    request.allowedDirs.append(QFileInfo(htmlPath).absolutePath());
    PdfJob job(request, m_installation, &m_pdfEngine);
    const JobResult pdf = m_window.waitFor(job, CommandWindow::Wait::Pdf);
    // Ready for the next PDF, which often follows: the next invoice, or printing this one.
    if (pdf.ok())
        m_pdfEngine.prepare();
    if (pdf.status == JobStatus::Cancelled)
        return std::nullopt;
    if (!pdf.ok()) {
        showMessage(MessageKind::Warning,
                    pdf.status == JobStatus::NotInstalled
                        ? pdf.error
                        : QStringLiteral("The PDF could not be made:\n%1").arg(pdf.error));
        return std::nullopt;
    }
    return pdf.value;
}

void OutputCommands::exportPdf()
{
    const std::optional<QString> page =
        pageForPdf(QStringLiteral("The invoice could not be exported:\n%1"));
    if (!page)
        return;
    const std::optional<QString> target = m_window.askPdfName(pdfNameIn(m_installation.dataDir));
    if (!target)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (pdf && writePdf(*pdf, *target))
        m_document.markIssued();
}

bool OutputCommands::writePdf(const QString &pdf, const QString &target)
{
    QFile made(pdf);
    const QByteArray bytes = made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
    made.close();
    QFile::remove(pdf);
    // Written as a whole or not at all: an earlier PDF of that name survives a failure.
    const int error = bytes.isEmpty() ? EIO : replaceFile(target, bytes);
    if (error != 0)
        reportWriteError(Written::Pdf, error);
    return error == 0;
}

void OutputCommands::exportEInvoice()
{
    if (!totalAgreed() || !addressFitsWindow())
        return;
    m_pdfEngine.prepare();
    if (!m_document.saveBeforeOutput())
        return;
    // The saved file holds what the editors hold, so the check reads the editors.
    const InvoiceFields fields = fieldsFromEditors(m_editors);
    const EInvoiceReview review = reviewEInvoice(fields, EInvoiceProfile::En16931);
    const std::optional<EInvoiceXml> embedded =
        review.invoice ? facturX(*review.invoice) : std::nullopt;
    if (!embedded) {
        showCheckProblems(QStringLiteral("The invoice cannot be exported as an e-invoice yet:"),
                          review.invoice ? QStringList{unwritableCiiText()} : review.problems);
        return;
    }
    // Made at first use; should it fail, the dialog opens elsewhere and saving tells why.
    QDir().mkpath(m_installation.eInvoiceDir);
    const std::optional<QString> target =
        m_window.askEInvoiceName(pdfNameIn(m_installation.eInvoiceDir));
    if (!target)
        return;
    const QString suffix = QFileInfo(*target).suffix().toLower();
    if (suffix == QLatin1String("xml")) {
        // The Open dialog lists every .xml in Data/ as an invoice.
        const QString folder = canonicalFolder(QFileInfo(*target).absolutePath());
        if (!folder.isEmpty() && folder == canonicalFolder(m_installation.dataDir)) {
            showMessage(MessageKind::Warning,
                        QStringLiteral("An XRechnung XML cannot be saved in the invoice folder "
                                       "Data/, where Open would list it as an invoice. Please "
                                       "choose another folder, such as E-Invoices/."));
            return;
        }
        QStringList problems;
        const std::optional<QByteArray> xml =
            eInvoiceXml(fields, EInvoiceProfile::XRechnung, &problems);
        if (!xml) {
            showCheckProblems(
                QStringLiteral("The invoice cannot be exported as an XRechnung XML yet:"),
                problems);
            return;
        }
        const int error = replaceFile(*target, *xml);
        if (error != 0)
            reportWriteError(Written::Xml, error);
        else
            m_document.markIssued();
        return;
    }
    if (suffix != QLatin1String("pdf")) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("An e-invoice is saved as a ZUGFeRD/Factur-X PDF (.pdf) or as "
                                   "an XRechnung XML (.xml); \"%1\" is neither.")
                        .arg(QFileInfo(*target).fileName()));
        return;
    }
    const std::optional<QString> page =
        renderPage(QStringLiteral("The invoice could not be exported:\n%1"));
    if (!page)
        return;
    const std::optional<QString> pdf = pdfOf(*page, embedded);
    if (pdf && writePdf(*pdf, *target))
        m_document.markIssued();
}

std::optional<QString> OutputCommands::outgoingPdf(const QString &htmlPath)
{
    // An invoice that is a valid e-invoice travels as one; the customer's software reads the
    // XML, the customer the same page as before.
    const EInvoiceReview review =
        reviewEInvoice(fieldsFromEditors(m_editors), EInvoiceProfile::En16931);
    if (!review.invoice)
        return pdfOf(htmlPath);
    const std::optional<EInvoiceXml> embedded = facturX(*review.invoice);
    if (!embedded) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be sent:\n%1").arg(unwritableCiiText()));
        return std::nullopt;
    }
    return pdfOf(htmlPath, embedded);
}

QString OutputCommands::newMailFolder()
{
    if (!m_mailDir)
        m_mailDir = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                    QStringLiteral("/Tallyvane-mail-XXXXXX"));
    if (!m_mailDir->isValid())
        return QString();
    // One per message: an earlier attachment of the same name may still be read.
    const QString folder = m_mailDir->filePath(QString::number(++m_mailCount));
    return QDir().mkdir(folder) ? folder + QLatin1Char('/') : QString();
}

void OutputCommands::sendByEmail()
{
    if (!totalAgreed())
        return;
    // Before anything is saved or made: without it there is nothing to hand the PDF to.
    const QString unavailable = m_mailClient.unavailableText();
    if (!unavailable.isEmpty()) {
        showMessage(MessageKind::Warning, unavailable);
        return;
    }
    // The mail program reads more than a plain address as a link of its own, whose options
    // could attach any file of the user's to the message.
    const QString address = m_editors.eInvoiceData().text(EInvoiceField::BuyerEmail).trimmed();
    if (!address.isEmpty() && !isPlainEmailAddress(address)) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The customer's e-mail \"%1\" is not a plain e-mail address. "
                                   "Please correct it on the \"E-Invoice\" page.")
                        .arg(address));
        return;
    }
    const std::optional<QString> page =
        pageForPdf(QStringLiteral("The invoice could not be sent:\n%1"), false);
    if (!page)
        return;
    const std::optional<QString> pdf = outgoingPdf(*page);
    if (!pdf)
        return;
    // The attachment's name is the invoice's, as Export PDF proposes it.
    const QString folder = newMailFolder();
    const QString attachment = pdfNameIn(folder);
    QFile made(*pdf);
    if (folder.isEmpty() || !made.rename(attachment)) {
        const QString reason = folder.isEmpty() ? SystemErrorText(EIO) : made.errorString();
        made.remove();
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be sent:\n%1").arg(reason));
        return;
    }
    MailMessage message;
    QStringList subject;
    for (const Field field : {Field::I_Kind, Field::I_InvoiceNumber}) {
        const QString text = m_editors.fieldText(indexOf(field)).trimmed();
        if (!text.isEmpty())
            subject.append(text);
    }
    message.subject = subject.join(u' ');
    message.attachment = attachment;
    // The buyer's address from the e-invoice page; without one the user fills it in.
    message.address = address;
    m_mailedInvoices.insert(attachment, m_document.filePath());
    const QString error = m_mailClient.compose(message);
    if (!error.isEmpty()) {
        m_mailedInvoices.remove(attachment);
        showMessage(MessageKind::Warning, error);
    }
}

void OutputCommands::print()
{
    const std::optional<QString> page =
        pageForPdf(QStringLiteral("The invoice could not be printed:\n%1"));
    if (!page)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (!pdf)
        return;
    bool printed = false;
    const QString error =
        m_window.printPdf(*pdf, QFileInfo(m_editors.DateiName()).completeBaseName(), &printed);
    QFile::remove(*pdf);
    if (!error.isEmpty())
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be printed:\n%1").arg(error));
    else if (printed)
        m_document.markIssued();
}

} // namespace tv
