#include "operations/FileCommands.h"

#include "document/AddressLines.h"
#include "document/AmountRules.h"
#include "document/FieldTable.h"
#include "document/SaveName.h"
#include "base/Texts.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/EInvoiceCheck.h"
#include "invoices/InvoiceNumber.h"
#include "operations/CommandWindow.h"
#include "operations/InvoiceEditors.h"
#include "operations/InvoiceLoader.h"
#include "operations/InvoiceSaver.h"
#include "document/PaidOnField.h"
#include "platform/ReplaceFile.h"
#include "pdf/PdfJob.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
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

void show(const Notice &notice)
{
    showMessage(notice.kind, notice.text);
}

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

bool confirmed(const QString &question)
{
    // A box closed without a button counts as No: nothing is overwritten or lost unasked.
    return showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

} // namespace

FileCommands::FileCommands(InvoiceEditors &editors, CommandWindow &window,
                           const Installation &installation)
    : m_editors(editors), m_window(window), m_installation(installation), m_savedState(editors),
      m_renderEngine(installation), m_pdfEngine(installation)
{
    // The mail program may fail after the command has ended.
    QObject::connect(&m_mailClient, &MailClient::failed, &m_mailClient,
                     [](const QString &reason) { showMessage(MessageKind::Warning, reason); });
}

FileCommands::~FileCommands() = default;

QString FileCommands::pathOf(const QString &name) const
{
    return m_installation.dataDir + name;
}

QString FileCommands::privateDir()
{
    if (!m_privateDir)
        m_privateDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Tallyvane-XXXXXX"));
    return m_privateDir->isValid() ? m_privateDir->path() : QString();
}

bool FileCommands::load(const QString &path)
{
    const int nameField = indexOf(Field::C_Name);
    const int styleField = indexOf(Field::O_Style);
    const int signatureField = indexOf(Field::I_Signature);
    m_editors.ClearAll();
    std::optional<LoadedInvoice> read;
    try {
        read =
            readInvoiceFile(path, fieldsFromEditors(m_editors), m_editors.choiceEntries(styleField),
                            m_editors.choiceEntries(signatureField));
    } catch (...) {
        // The reader's error ends the command with every field reset; the edits before it are
        // gone, and the reset fields are what the window holds now.
        m_savedState.take();
        throw;
    }
    const LoadedInvoice &loaded = *read;
    if (loaded.failure) {
        show(*loaded.failure);
        m_editors.ClearAll();
        m_editors.moveCaretToStart(nameField);
        m_savedState.take();
        return false;
    }
    // The style-sheet notice comes while every other field is still reset.
    m_editors.selectChoice(styleField, loaded.styleIndex);
    if (loaded.styleNotice)
        show(*loaded.styleNotice);
    textFieldsToEditors(m_editors, loaded.fields);
    if (loaded.signatureIndex >= 0)
        m_editors.selectChoice(signatureField, loaded.signatureIndex);
    if (loaded.signatureNotice)
        show(*loaded.signatureNotice);
    m_editors.moveCaretToStart(nameField);
    m_savedState.take();
    return true;
}

bool FileCommands::save(const QString &path, bool isTemplate)
{
    const InvoiceFields fields = fieldsFromEditors(m_editors);
    // A template stores no paid date, so its field cannot stop the save.
    if (!isTemplate) {
        if (const std::optional<QString> problem = paidOnProblem(fields.paidOn())) {
            showMessage(MessageKind::Warning, *problem);
            return false;
        }
    }
    const int error = saveInvoice(fields, path, isTemplate);
    if (error != 0) {
        showMessage(MessageKind::Warning, saveFailedText(error));
        return false;
    }
    m_savedState.take();
    return true;
}

void FileCommands::loadStartDocument()
{
    // The start document serves as a template: it is loaded but not named.
    const QString path = pathOf(Texts::templateFileName());
    if (QFileInfo(path).isFile()) {
        load(path);
        return;
    }
    m_editors.ClearAll();
    m_savedState.take();
}

bool FileCommands::askToSaveChanges()
{
    if (!m_savedState.differs())
        return true;
    const QString name = m_editors.DateiName();
    const QString question = name.isEmpty()
                                 ? QStringLiteral("Save the new invoice?")
                                 : QStringLiteral("Save the changes to \"%1\"?").arg(name);
    switch (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNoCancel)) {
    case MessageResult::Yes:
        // A save the user stopped, or one that failed, keeps the edits in the window.
        return save();
    case MessageResult::No:
        return true;
    case MessageResult::Ok:
    case MessageResult::Cancel:
        break;
    }
    return false;
}

bool FileCommands::saveBeforeOutput()
{
    // An unnamed invoice is saved whatever its changes, and its own question covers them: one
    // question, never two.
    if (m_editors.DateiName().isEmpty()) {
        if (!confirmed(QStringLiteral("The file must be saved before it can be displayed. Do "
                                      "you want to save the file?")))
            return false;
        const std::optional<QString> name = m_window.askSaveName(QString());
        if (!name)
            return false;
        m_editors.SetDateiName(*name);
        // The save warning already told the user; a page of an unsaved invoice would not
        // show what they see.
        return save(pathOf(*name), false);
    }
    if (!m_savedState.differs())
        return true;
    // No "No": the file as last saved is not what the window shows, so it does not leave.
    if (showMessage(MessageKind::Confirmation,
                    QStringLiteral("The invoice has changes that are not saved. Save them first?"),
                    MessageButtons::YesCancel) != MessageResult::Yes)
        return false;
    return save();
}

void FileCommands::open()
{
    if (!askToSaveChanges())
        return;
    const std::optional<QString> name = m_window.askLoadName(m_editors.DateiName());
    if (!name)
        return;
    // Listing such a name is fine; opening it could read one file for another.
    if (hasControlCharacter(*name)) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The file name must not contain control characters."));
        return;
    }
    load(pathOf(*name));
    // Also after a failure the loader reported: the title shows what the user chose. A reader
    // error escaping the load skips this and leaves the document without a name.
    m_editors.SetDateiName(*name);
}

void FileCommands::openFile(const QString &path)
{
    if (!askToSaveChanges())
        return;
    load(path);
    m_editors.SetDateiName(QFileInfo(path).fileName());
}

bool FileCommands::save()
{
    const QString name = m_editors.DateiName();
    if (name.isEmpty())
        return saveAs();
    // Exactly the template's name; "default.xml" is an ordinary document.
    if (name == Texts::templateFileName())
        return saveDefault();
    return save(pathOf(name), false);
}

bool FileCommands::saveAs()
{
    const std::optional<QString> name = m_window.askSaveName(m_editors.DateiName());
    if (!name)
        return false;
    // The title names the chosen file whatever the save's outcome.
    m_editors.SetDateiName(*name);
    return save(pathOf(*name), false);
}

bool FileCommands::addressFitsWindow()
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

std::optional<QString> FileCommands::renderSaved(const QString &failureText)
{
    if (!saveBeforeOutput())
        return std::nullopt;
    return renderPage(failureText);
}

std::optional<QString> FileCommands::renderPage(const QString &failureText)
{
    // Browsers no longer apply an XSL style sheet to a file from disk, so the saved file is
    // rendered here; the invoice file itself is only read.
    PageRequest request;
    request.invoicePath = pathOf(m_editors.DateiName());
    request.styleDir = m_installation.styleDir;
    request.bundledStyleDir = m_installation.bundledStyleDir;
    request.bundledSignatureDir = m_installation.bundledSignatureDir;
    request.pagePath = pagePathIn(privateDir(), request.invoicePath);
    // The signature list without its first entry, "<no signature>".
    request.signatureNames = m_editors.choiceEntries(indexOf(Field::I_Signature)).mid(1);
    request.decimalSeparator = localeDecimalSeparator();
    return render(request, failureText);
}

std::optional<QString> FileCommands::render(const RenderRequest &request,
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

void FileCommands::showInvoice()
{
    if (!addressFitsWindow())
        return;
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be displayed:\n%1"));
    if (page)
        openWithSystem(*page);
}

void FileCommands::viewEInvoice()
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

std::optional<QString> FileCommands::pdfOf(const QString &htmlPath,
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

void FileCommands::exportPdf()
{
    if (!addressFitsWindow())
        return;
    m_pdfEngine.prepare();
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be exported:\n%1"));
    if (!page)
        return;
    const QString proposed = m_installation.dataDir +
                             QFileInfo(m_editors.DateiName()).completeBaseName() +
                             QStringLiteral(".pdf");
    const std::optional<QString> target = m_window.askPdfName(proposed);
    if (!target)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (pdf)
        writePdf(*pdf, *target);
}

void FileCommands::writePdf(const QString &pdf, const QString &target)
{
    QFile made(pdf);
    const QByteArray bytes = made.open(QIODevice::ReadOnly) ? made.readAll() : QByteArray();
    made.close();
    QFile::remove(pdf);
    // Written as a whole or not at all: an earlier PDF of that name survives a failure.
    const int error = bytes.isEmpty() ? EIO : replaceFile(target, bytes);
    if (error != 0)
        showMessage(MessageKind::Warning,
                    QStringLiteral("The following error occurred while saving the PDF:\r\n%1")
                        .arg(SystemErrorText(error)));
}

void FileCommands::exportEInvoice()
{
    if (!addressFitsWindow())
        return;
    m_pdfEngine.prepare();
    if (!saveBeforeOutput())
        return;
    // The saved file holds what the editors hold, so the check reads the editors.
    const InvoiceFields fields = fieldsFromEditors(m_editors);
    const EInvoiceReview review = reviewEInvoice(fields, EInvoiceProfile::En16931);
    if (!review.invoice) {
        showCheckProblems(QStringLiteral("The invoice cannot be exported as an e-invoice yet:"),
                          review.problems);
        return;
    }
    // Made at first use; should it fail, the dialog opens elsewhere and saving tells why.
    QDir().mkpath(m_installation.eInvoiceDir);
    const QString proposed = m_installation.eInvoiceDir +
                             QFileInfo(m_editors.DateiName()).completeBaseName() +
                             QStringLiteral(".pdf");
    const std::optional<QString> target = m_window.askEInvoiceName(proposed);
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
            showMessage(MessageKind::Warning,
                        QStringLiteral("The following error occurred while saving the XML:\r\n%1")
                            .arg(SystemErrorText(error)));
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
    const std::optional<QString> pdf =
        pdfOf(*page, EInvoiceXml{writeCii(*review.invoice, EInvoiceProfile::En16931),
                                 FacturXLevel::En16931});
    if (pdf)
        writePdf(*pdf, *target);
}

std::optional<QString> FileCommands::outgoingPdf(const QString &htmlPath)
{
    // An invoice that is a valid e-invoice travels as one; the customer's software reads the
    // XML, the customer the same page as before.
    const EInvoiceReview review =
        reviewEInvoice(fieldsFromEditors(m_editors), EInvoiceProfile::En16931);
    if (!review.invoice)
        return pdfOf(htmlPath);
    return pdfOf(htmlPath, EInvoiceXml{writeCii(*review.invoice, EInvoiceProfile::En16931),
                                       FacturXLevel::En16931});
}

QString FileCommands::newMailFolder()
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

void FileCommands::sendByEmail()
{
    // Before anything is saved or made: without it there is nothing to hand the PDF to.
    const QString unavailable = m_mailClient.unavailableText();
    if (!unavailable.isEmpty()) {
        showMessage(MessageKind::Warning, unavailable);
        return;
    }
    if (!addressFitsWindow())
        return;
    m_pdfEngine.prepare();
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be sent:\n%1"));
    if (!page)
        return;
    const std::optional<QString> pdf = outgoingPdf(*page);
    if (!pdf)
        return;
    // The attachment's name is the invoice's, as Export PDF proposes it.
    const QString folder = newMailFolder();
    const QString attachment =
        folder + QFileInfo(m_editors.DateiName()).completeBaseName() + QStringLiteral(".pdf");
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
    message.address = m_editors.eInvoiceData().text(EInvoiceField::BuyerEmail).trimmed();
    const QString error = m_mailClient.compose(message);
    if (!error.isEmpty())
        showMessage(MessageKind::Warning, error);
}

void FileCommands::print()
{
    if (!addressFitsWindow())
        return;
    m_pdfEngine.prepare();
    const std::optional<QString> page =
        renderSaved(QStringLiteral("The invoice could not be printed:\n%1"));
    if (!page)
        return;
    const std::optional<QString> pdf = pdfOf(*page);
    if (!pdf)
        return;
    const QString error =
        m_window.printPdf(*pdf, QFileInfo(m_editors.DateiName()).completeBaseName());
    QFile::remove(*pdf);
    if (!error.isEmpty())
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be printed:\n%1").arg(error));
}

void FileCommands::loadDefault()
{
    if (!askToSaveChanges())
        return;
    // The loader leaves the document without a name, and so it stays.
    loadTemplate();
}

void FileCommands::loadTemplate()
{
    load(pathOf(Texts::templateFileName()));
    // Save Default never writes one, but a template edited by hand may hold it.
    if (!m_editors.paidOnText().isEmpty()) {
        m_editors.setPaidOnText(QString());
        m_savedState.take();
    }
}

void FileCommands::proposeNumberAndDate()
{
    const QStringList numbers = m_numbers
                                    ? m_numbers->invoiceNumbers()
                                    : FolderInvoiceNumbers(m_installation.dataDir).invoiceNumbers();
    if (const std::optional<QString> next = nextInvoiceNumber(numbers))
        m_editors.setFieldText(indexOf(Field::I_InvoiceNumber), *next);
    m_editors.setFieldText(indexOf(Field::I_InvoiceDate), todayText());
    // Nothing the user typed is lost by leaving a proposal unsaved.
    m_savedState.take();
}

void FileCommands::newInvoice()
{
    if (!askToSaveChanges())
        return;
    loadTemplate();
    proposeNumberAndDate();
}

void FileCommands::newInvoiceFrom(const QString &path)
{
    if (!askToSaveChanges())
        return;
    // Read before the window changes: a file that cannot be read leaves it as it is. A
    // reader error ends the command as Open's does.
    const LoadedInvoice source = readInvoiceFile(path, InvoiceFields(), {}, {});
    if (source.failure) {
        show(*source.failure);
        return;
    }
    loadTemplate();
    InvoiceFields fields = fieldsFromEditors(m_editors);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        const Field field = table[i].field;
        // The issuer, the style sheet and the signature are the template's, as today's.
        const bool kept =
            table[i].group == FieldGroup::Customer ||
            (table[i].group == FieldGroup::Invoice && table[i].kind != FieldKind::Choice &&
             field != Field::I_InvoiceNumber && field != Field::I_InvoiceDate);
        if (!kept)
            continue;
        if (table[i].kind == FieldKind::Lines)
            fields.setLines(i, source.fields.lines(i));
        else
            fields.setText(i, source.fields.text(i));
    }
    fields.setEInvoice(source.fields.eInvoice());
    fields.setPaidOn(QString());
    textFieldsToEditors(m_editors, fields);
    m_editors.moveCaretToStart(indexOf(Field::C_Name));
    proposeNumberAndDate();
}

bool FileCommands::isOpenInWindow(const QString &path) const
{
    const QString name = m_editors.DateiName();
    if (name.isEmpty())
        return false;
    const QFileInfo open(pathOf(name));
    const QFileInfo asked(path);
    if (open.exists() && asked.exists())
        return open.canonicalFilePath() == asked.canonicalFilePath();
    return open.absoluteFilePath() == asked.absoluteFilePath();
}

bool FileCommands::markPaid(const QString &path, const QDate &date)
{
    if (!date.isValid())
        return false;
    const QString stored = date.toString(QStringLiteral("yyyy-MM-dd"));
    if (isOpenInWindow(path)) {
        // The window holds the file: it saves, so that it never writes an older state over
        // the paid date later. Its changes go with it, or nothing happens.
        if (m_savedState.differs() &&
            showMessage(MessageKind::Confirmation,
                        QStringLiteral("\"%1\" has changes that are not saved. Save them "
                                       "together with the paid date?")
                            .arg(m_editors.DateiName()),
                        MessageButtons::YesCancel) != MessageResult::Yes)
            return false;
        const QString before = m_editors.paidOnText();
        m_editors.setPaidOnText(shownPaidOn(stored));
        if (save(path, false))
            return true;
        // The window keeps showing what the file holds.
        m_editors.setPaidOnText(before);
        return false;
    }
    // A reader error ends the command as Open's does, with nothing written. Only the date
    // changes: the amounts stay as written, whatever the program's decimal separator.
    LoadedInvoice read = readInvoiceFile(path, InvoiceFields(), {}, {}, false);
    if (read.failure) {
        show(*read.failure);
        return false;
    }
    // The file's signature stays, found or not; none is what the list's first entry writes.
    if (read.fields.text(Field::I_Signature).isEmpty())
        read.fields.setText(Field::I_Signature, Texts::noSignature());
    read.fields.setPaidOn(stored);
    const int error = saveInvoice(read.fields, path, false);
    if (error != 0) {
        showMessage(MessageKind::Warning, saveFailedText(error));
        return false;
    }
    return true;
}

bool FileCommands::saveDefault()
{
    if (!confirmed(QStringLiteral("Do you want to save the data as default?")))
        return false;
    m_editors.SetDateiName(Texts::templateFileName());
    return save(pathOf(Texts::templateFileName()), true);
}

void FileCommands::resetAll()
{
    const QString question =
        QStringLiteral("Do you really want to start with a blank document?\n\nNote:\nThe initial "
                       "values can be retrieved by loading the default values in the menu "
                       "\"%1/%2\".")
            .arg(m_window.fileMenuCaption(), m_window.loadDefaultCaption());
    // Its own question says what is lost; it asks nothing about saving.
    if (!confirmed(question))
        return;
    m_editors.ClearAll();
    m_savedState.take();
}

} // namespace tv
