#include "operations/DocumentCommands.h"

#include "base/Texts.h"
#include "document/Cancellation.h"
#include "document/Clock.h"
#include "document/FieldTable.h"
#include "document/InvoiceDate.h"
#include "document/InvoiceXml.h"
#include "document/LineSums.h"
#include "document/PaidOnField.h"
#include "document/SaveName.h"
#include "invoices/InvoiceNumber.h"
#include "invoices/InvoiceNumbers.h"
#include "operations/CommandWindow.h"
#include "operations/InvoiceEditors.h"
#include "operations/InvoiceLoader.h"
#include "operations/InvoiceSaver.h"
#include "operations/InvoiceVersions.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"
#include "xml/XmlError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>

namespace tv {
namespace {

QString lockPathOf(const QString &path)
{
    const QFileInfo file(path);
    return file.absolutePath() + QStringLiteral("/.locks/") + file.fileName() +
           QStringLiteral(".lock");
}

// When it happened, as a clock shows it: the time today, else the day and the time.
QString whenText(const QDateTime &at)
{
    const QDateTime local = at.toLocalTime();
    return local.date() == QDate::currentDate()
               ? local.toString(QStringLiteral("HH:mm"))
               : local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString openElsewhereText(const QString &path, const ClaimHolder &holder)
{
    return QStringLiteral("Invoice \"%1\" is open on %2 (%3) since %4.")
        .arg(QFileInfo(path).fileName(),
             holder.host.isEmpty() ? QStringLiteral("another computer") : holder.host,
             holder.user.isEmpty() ? QStringLiteral("unknown user") : holder.user,
             whenText(holder.since));
}

void show(const Notice &notice)
{
    showMessage(notice.kind, notice.text);
}

bool confirmed(const QString &question)
{
    // A box closed without a button counts as No: nothing is overwritten or lost unasked.
    return showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
           MessageResult::Yes;
}

} // namespace

DocumentCommands::DocumentCommands(InvoiceEditors &editors, CommandWindow &window,
                                   const Installation &installation)
    : m_editors(editors), m_window(window), m_installation(installation), m_savedState(editors)
{
}

QString DocumentCommands::pathOf(const QString &name) const
{
    return m_installation.dataDir + name;
}

QString DocumentCommands::filePath() const
{
    return pathOf(m_editors.DateiName());
}

bool DocumentCommands::load(const QString &path)
{
    const int nameField = indexOf(Field::C_Name);
    const int styleField = indexOf(Field::O_Style);
    const int signatureField = indexOf(Field::I_Signature);
    releaseDocument();
    m_editors.ClearAll();
    std::optional<LoadedInvoice> read;
    try {
        read =
            readInvoiceFile(path, fieldsFromEditors(m_editors), m_editors.choiceEntries(styleField),
                            m_editors.choiceEntries(signatureField));
    } catch (...) {
        // The reader's error ends the command with every field reset; the edits before it are
        // gone, and the reset fields are what the window holds now.
        stampFile(QString());
        m_savedState.take();
        throw;
    }
    const LoadedInvoice &loaded = *read;
    stampFile(loaded.failure ? QString() : path);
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

bool DocumentCommands::save(const QString &path, bool isTemplate)
{
    const InvoiceFields fields = fieldsFromEditors(m_editors);
    // A template stores no paid date, so its field cannot stop the save.
    if (!isTemplate) {
        if (const std::optional<QString> problem = paidOnProblem(fields.paidOn())) {
            showMessage(MessageKind::Warning, *problem);
            return false;
        }
    }
    if (!isTemplate && !mayWrite(path))
        return false;
    switch (askAboutChangesOnDisk(path)) {
    case OverChanges::Write:
        break;
    case OverChanges::SaveElsewhere:
        return saveAs();
    case OverChanges::Stop:
        return false;
    }
    if (!isTemplate && !issuedMayChange(path, fields))
        return false;
    if (!isTemplate && !numberMayBeSaved(path, fields))
        return false;
    int versionError = 0;
    const int error = saveInvoice(fields, path, isTemplate, &versionError);
    if (error != 0) {
        showMessage(MessageKind::Warning, saveFailedText(error, versionError));
        return false;
    }
    stampFile(path);
    // The file holds the invoice now, its number included.
    m_numberClaim.release();
    if (!isTemplate && m_fileClaim.path() != lockPathOf(path))
        adopt(Editing{QFileInfo(path).absoluteFilePath(), Claim::take(lockPathOf(path)), false});
    m_savedState.take();
    return true;
}

bool DocumentCommands::isReadOnly(const QString &path) const
{
    return !m_readOnlyPath.isEmpty() && QFileInfo(path).absoluteFilePath() == m_readOnlyPath;
}

bool DocumentCommands::mayWrite(const QString &path)
{
    if (isReadOnly(path)) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("Invoice \"%1\" is open read-only. Use Save As... to save "
                                   "your changes under another name.")
                        .arg(QFileInfo(path).fileName()));
        return false;
    }
    if (m_fileClaim.path() == lockPathOf(path))
        return true;
    if (const std::optional<ClaimHolder> holder = Claim::holderOf(lockPathOf(path))) {
        showMessage(MessageKind::Warning, openElsewhereText(path, *holder) +
                                              QStringLiteral(" Please save under another name."));
        return false;
    }
    return true;
}

std::optional<DocumentCommands::Editing> DocumentCommands::askToEdit(const QString &path)
{
    // The window's own file opened again: its claim goes on.
    if (m_fileClaim.held() && m_fileClaim.path() == lockPathOf(path))
        return Editing{QFileInfo(path).absoluteFilePath(), std::move(m_fileClaim), false};
    std::optional<ClaimHolder> holder;
    Editing editing{QFileInfo(path).absoluteFilePath(), Claim::take(lockPathOf(path), &holder),
                    false};
    // Without a claim for another reason (a folder that cannot be written), there is no other
    // program to keep apart from, and nothing could be saved there anyway.
    if (editing.claim.held() || !holder)
        return editing;
    if (showMessage(MessageKind::Confirmation, openElsewhereText(path, *holder),
                    MessageButtons::OpenReadOnlyCancel) != MessageResult::Yes)
        return std::nullopt;
    editing.readOnly = true;
    return editing;
}

void DocumentCommands::adopt(Editing editing)
{
    const bool wasReadOnly = !m_readOnlyPath.isEmpty();
    m_fileClaim = std::move(editing.claim);
    m_readOnlyPath = editing.readOnly ? editing.path : QString();
    if (wasReadOnly != editing.readOnly)
        m_window.showReadOnly(editing.readOnly);
}

void DocumentCommands::releaseDocument()
{
    m_numberClaim.release();
    adopt(Editing{});
}

void DocumentCommands::stampFile(const QString &path)
{
    m_stampedPath = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_stamp = path.isEmpty() ? std::nullopt : FileStamp::of(path);
}

DocumentCommands::OverChanges DocumentCommands::askAboutChangesOnDisk(const QString &path) const
{
    if (!m_stamp || QFileInfo(path).absoluteFilePath() != m_stampedPath)
        return OverChanges::Write;
    // A file another program removed holds nothing to lose.
    const std::optional<FileStamp> now = FileStamp::of(path);
    if (!now || !m_stamp->changedIn(*now))
        return OverChanges::Write;
    const QString when = whenText(now->modified());
    const QString question =
        QStringLiteral("The file \"%1\" was changed by another program at %2 since you opened "
                       "it. Overwrite it?")
            .arg(QFileInfo(path).fileName(), when);
    switch (
        showMessage(MessageKind::Confirmation, question, MessageButtons::OverwriteSaveAsCancel)) {
    case MessageResult::Yes:
        return OverChanges::Write;
    case MessageResult::No:
        return OverChanges::SaveElsewhere;
    case MessageResult::Ok:
    case MessageResult::Cancel:
        break;
    }
    return OverChanges::Stop;
}

bool DocumentCommands::numberMayBeSaved(const QString &path, const InvoiceFields &fields)
{
    const QString number = fields.text(Field::I_InvoiceNumber).trimmed();
    if (number.isEmpty())
        return true;
    const FolderInvoiceNumbers inFolder(m_installation.dataDir);
    const InvoiceNumbers &numbers = m_numbers ? *m_numbers : inFolder;
    const QString holder = numbers.fileHolding(number, QFileInfo(path).fileName());
    if (holder.isEmpty())
        return true;
    const QString question = QStringLiteral("The invoice number \"%1\" is already used by \"%2\". "
                                            "Save this invoice with the same number?")
                                 .arg(number, holder);
    if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
        MessageResult::Yes)
        return true;
    m_editors.showField(indexOf(Field::I_InvoiceNumber));
    return false;
}

void DocumentCommands::loadStartDocument()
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

bool DocumentCommands::askToSaveChanges()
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

bool DocumentCommands::saveBeforeOutput()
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

void DocumentCommands::open()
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
    std::optional<Editing> editing = askToEdit(pathOf(*name));
    if (!editing)
        return;
    const bool loaded = load(pathOf(*name));
    // Also after a failure the loader reported: the title shows what the user chose. A reader
    // error escaping the load skips this and leaves the document without a name.
    m_editors.SetDateiName(*name);
    if (loaded)
        adopt(std::move(*editing));
}

void DocumentCommands::openFile(const QString &path)
{
    if (!askToSaveChanges())
        return;
    std::optional<Editing> editing = askToEdit(path);
    if (!editing)
        return;
    const bool loaded = load(path);
    m_editors.SetDateiName(QFileInfo(path).fileName());
    if (loaded)
        adopt(std::move(*editing));
}

bool DocumentCommands::save()
{
    const QString name = m_editors.DateiName();
    if (name.isEmpty())
        return saveAs();
    // Exactly the template's name; "default.xml" is an ordinary document.
    if (name == Texts::templateFileName())
        return saveDefault();
    return save(pathOf(name), false);
}

bool DocumentCommands::saveAs()
{
    const std::optional<QString> name = m_window.askSaveName(m_editors.DateiName());
    if (!name)
        return false;
    // The title names the chosen file whatever the save's outcome.
    m_editors.SetDateiName(*name);
    return save(pathOf(*name), false);
}

void DocumentCommands::loadDefault()
{
    if (!askToSaveChanges())
        return;
    // The loader leaves the document without a name, and so it stays.
    loadTemplate();
}

void DocumentCommands::loadTemplate()
{
    load(pathOf(Texts::templateFileName()));
    // Save Default never writes one, but a template edited by hand may hold it.
    if (!m_editors.paidOnText().isEmpty()) {
        m_editors.setPaidOnText(QString());
        m_savedState.take();
    }
}

void DocumentCommands::proposeNumberAndDate()
{
    QStringList numbers = m_numbers ? m_numbers->invoiceNumbers()
                                    : FolderInvoiceNumbers(m_installation.dataDir).invoiceNumbers();
    // Proposed by another program and not saved yet: as good as given.
    const QString claims = m_installation.dataDir + QStringLiteral(".numbers/");
    const QStringList claimed = QDir(claims).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : claimed) {
        if (Claim::holderOf(claims + name))
            numbers.append(QString::fromUtf8(QByteArray::fromPercentEncoding(name.toLatin1())));
    }
    m_numberClaim.release();
    // A number another program claims a moment before this one is passed over.
    for (int tries = 0; tries < 100; ++tries) {
        const std::optional<QString> next = nextInvoiceNumber(numbers);
        if (!next)
            break;
        std::optional<ClaimHolder> holder;
        Claim claim =
            Claim::take(claims + QString::fromLatin1(QUrl::toPercentEncoding(*next)), &holder);
        if (!claim.held() && holder) {
            numbers.append(*next);
            continue;
        }
        m_numberClaim = std::move(claim);
        m_editors.setFieldText(indexOf(Field::I_InvoiceNumber), *next);
        break;
    }
    m_editors.setFieldText(indexOf(Field::I_InvoiceDate), todayText());
    // Nothing the user typed is lost by leaving a proposal unsaved.
    m_savedState.take();
}

void DocumentCommands::newInvoice()
{
    if (!askToSaveChanges())
        return;
    loadTemplate();
    proposeNumberAndDate();
}

void DocumentCommands::newInvoiceFrom(const QString &path)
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
    // Every line, not only those the five line fields hold.
    fields.setLineItems(source.fields.lineItems());
    fields.setPaidOn(QString());
    textFieldsToEditors(m_editors, fields);
    m_editors.moveCaretToStart(indexOf(Field::C_Name));
    proposeNumberAndDate();
}

bool DocumentCommands::isOpenInWindow(const QString &path) const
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

bool DocumentCommands::markPaid(const QString &path, const QDate &date)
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
    if (const std::optional<ClaimHolder> holder = Claim::holderOf(lockPathOf(path))) {
        showMessage(MessageKind::Warning,
                    openElsewhereText(path, *holder) +
                        QStringLiteral(" It can be marked paid there, or once it is closed."));
        return false;
    }
    LoadedInvoice read = readInvoiceFile(path, InvoiceFields(), {}, {}, false);
    if (read.failure) {
        show(*read.failure);
        return false;
    }
    // The file's signature stays, found or not; none is what the list's first entry writes.
    if (read.fields.text(Field::I_Signature).isEmpty())
        read.fields.setText(Field::I_Signature, Texts::noSignature());
    read.fields.setPaidOn(stored);
    int versionError = 0;
    const int error = saveInvoice(read.fields, path, false, &versionError);
    if (error != 0) {
        showMessage(MessageKind::Warning, saveFailedText(error, versionError));
        return false;
    }
    return true;
}

void DocumentCommands::markIssued()
{
    const QString name = m_editors.DateiName();
    if (!m_editors.issuedOn().isEmpty() || name.isEmpty() || isReadOnly(pathOf(name)) ||
        m_savedState.differs())
        return;
    const QString path = pathOf(name);
    InvoiceFields fields = fieldsFromEditors(m_editors);
    fields.setIssuedOn(Clock::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    int versionError = 0;
    const int error = saveInvoice(fields, path, false, &versionError);
    if (error != 0) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice was issued, but \"%1\" could not record the "
                                   "day.\n%2")
                        .arg(name, saveFailedText(error, versionError)));
        return;
    }
    m_editors.setIssuedOn(fields.issuedOn());
    stampFile(path);
    m_savedState.take();
}

void DocumentCommands::markIssued(const QString &path)
{
    if (isOpenInWindow(path)) {
        markIssued();
        return;
    }
    if (Claim::holderOf(lockPathOf(path)))
        return; // another program edits it; its window writes what it holds
    // This runs when the mail program has taken the message, outside any command: nothing
    // may escape it.
    const auto unrecorded = [&path](const QString &reason) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice was issued, but \"%1\" could not record the "
                                   "day.\n%2")
                        .arg(QFileInfo(path).fileName(), reason));
    };
    std::optional<LoadedInvoice> read;
    try {
        read = readInvoiceFile(path, InvoiceFields(), {}, {}, false);
    } catch (const XmlError &error) {
        unrecorded(error.message());
        return;
    }
    if (read->failure) {
        unrecorded(read->failure->text);
        return;
    }
    if (!read->fields.issuedOn().isEmpty())
        return;
    if (read->fields.text(Field::I_Signature).isEmpty())
        read->fields.setText(Field::I_Signature, Texts::noSignature());
    read->fields.setIssuedOn(Clock::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    int versionError = 0;
    const int error = saveInvoice(read->fields, path, false, &versionError);
    if (error != 0)
        unrecorded(saveFailedText(error, versionError));
}

bool DocumentCommands::issuedMayChange(const QString &path, const InvoiceFields &fields)
{
    if (fields.issuedOn().isEmpty() || !QFileInfo(path).isFile())
        return true;
    const LoadedInvoice onDisk = readInvoiceFile(path, InvoiceFields(), {}, {}, false);
    if (onDisk.failure)
        return true; // nothing issued to keep; saving mends the file
    const QDate issued = QDate::fromString(onDisk.fields.issuedOn(), QStringLiteral("yyyy-MM-dd"));
    if (!issued.isValid())
        return true;
    // The paid date may change on an issued invoice; nothing else.
    InvoiceFields before = onDisk.fields;
    InvoiceFields after = fields;
    before.setPaidOn(QString());
    after.setPaidOn(QString());
    after.setIssuedOn(before.issuedOn());
    if (before.text(Field::I_Signature).isEmpty())
        before.setText(Field::I_Signature, after.text(Field::I_Signature));
    if (writeInvoice(before, false) == writeInvoice(after, false))
        return true;
    const QString question =
        QStringLiteral("Invoice %1 was issued on %2. An issued invoice should not be changed; "
                       "write a cancellation invoice instead?")
            .arg(before.text(Field::I_InvoiceNumber).trimmed(),
                 QLocale().toString(issued, QStringLiteral("d MMMM yyyy")));
    switch (showMessage(MessageKind::Confirmation, question,
                        MessageButtons::CancellationSaveAnywayCancel)) {
    case MessageResult::No:
        return true;
    case MessageResult::Yes:
        startCancellationOf(path);
        return false;
    default:
        return false;
    }
}

void DocumentCommands::cancelInvoice()
{
    if (m_editors.DateiName().isEmpty()) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("Only a saved invoice can be cancelled. Please save it "
                                   "first."));
        return;
    }
    if (!askToSaveChanges())
        return;
    startCancellationOf(filePath());
}

bool DocumentCommands::restoreVersion(const QString &versionPath)
{
    const QString name = m_editors.DateiName();
    if (name.isEmpty())
        return false;
    const QString path = pathOf(name);
    if (!mayWrite(path) || !askToSaveChanges())
        return false;
    QFile version(versionPath);
    if (!version.open(QIODevice::ReadOnly)) {
        showMessage(
            MessageKind::Warning,
            QStringLiteral("The version could not be read:\n%1").arg(version.errorString()));
        return false;
    }
    const QByteArray bytes = version.readAll();
    const int kept = keepVersion(path, bytes, Clock::currentDateTime());
    const int error = kept != 0 ? VersionNotKept : replaceFile(path, bytes);
    if (error != 0) {
        showMessage(MessageKind::Warning, saveFailedText(error, kept));
        return false;
    }
    // The window reads its file again and goes on editing it.
    const bool loaded = load(path);
    m_editors.SetDateiName(name);
    if (loaded)
        adopt(Editing{QFileInfo(path).absoluteFilePath(), Claim::take(lockPathOf(path)), false});
    return loaded;
}

void DocumentCommands::cancelInvoiceFile(const QString &path)
{
    if (!askToSaveChanges())
        return;
    startCancellationOf(path);
}

void DocumentCommands::startCancellationOf(const QString &path)
{
    // Read before the window changes: a file that cannot be read leaves it as it is.
    const LoadedInvoice original = readInvoiceFile(path, InvoiceFields(), {}, {});
    if (original.failure) {
        show(*original.failure);
        return;
    }
    const QString number = original.fields.text(Field::I_InvoiceNumber).trimmed();
    const FolderInvoiceNumbers inFolder(m_installation.dataDir);
    const InvoiceNumbers &numbers = m_numbers ? *m_numbers : inFolder;
    const QString cancelling = numbers.cancelledBy(number);
    if (!cancelling.isEmpty()) {
        showMessage(
            MessageKind::Warning,
            QStringLiteral("Invoice %1 is already cancelled by %2.").arg(number, cancelling));
        return;
    }
    const DateReading date = readInvoiceDate(original.fields.text(Field::I_InvoiceDate), QLocale());
    const bool german = isGermanStyle(original.fields.text(Field::O_Style));
    const InvoiceFields cancellation = cancellationOf(
        original.fields, date.status == DateReading::Ok ? date.date : QDate(), german);
    // The window gives up the original, which stays as it was issued.
    releaseDocument();
    m_editors.ClearAll();
    stampFile(QString());
    textFieldsToEditors(m_editors, cancellation);
    for (const Field choice : {Field::O_Style, Field::I_Signature}) {
        const int index =
            m_editors.choiceEntries(indexOf(choice)).indexOf(cancellation.text(choice));
        if (index >= 0)
            m_editors.selectChoice(indexOf(choice), index);
    }
    proposeNumberAndDate();
    m_editors.moveCaretToStart(indexOf(Field::I_Subject));
}

bool DocumentCommands::saveDefault()
{
    if (!confirmed(QStringLiteral("Do you want to save the data as default?")))
        return false;
    m_editors.SetDateiName(Texts::templateFileName());
    return save(pathOf(Texts::templateFileName()), true);
}

void DocumentCommands::resetAll()
{
    const QString question =
        QStringLiteral("Do you really want to start with a blank document?\n\nNote:\nThe initial "
                       "values can be retrieved by loading the default values in the menu "
                       "\"%1/%2\".")
            .arg(m_window.fileMenuCaption(), m_window.loadDefaultCaption());
    // Its own question says what is lost; it asks nothing about saving.
    if (!confirmed(question))
        return;
    releaseDocument();
    m_editors.ClearAll();
    m_savedState.take();
}

} // namespace tv
