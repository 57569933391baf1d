#include "InvoiceLoader.h"

#include "AmountRules.h"
#include "EFormatErr.h"
#include "FileErrno.h"
#include "InvoiceEditors.h"
#include "InvoiceXml.h"
#include "MessageDialog.h"
#include "SameText.h"
#include "SystemError.h"
#include "Texts.h"
#include "XmlReader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <optional>

namespace tv {
namespace {

QString loadingErrorText(int errorNumber)
{
    return QStringLiteral("The following error occurred while loading:\n%1")
        .arg(SystemErrorText(errorNumber));
}

// The file's bytes, or nothing after the loading warning was shown.
std::optional<QByteArray> readFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A pipe would block the open for ever and a device would never end: only regular
        // files are invoices.
        showMessage(MessageKind::Warning, loadingErrorText(EINVAL));
        return std::nullopt;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int captured = errno;
        showMessage(MessageKind::Warning,
                    loadingErrorText(fileErrno(captured, file.error(), QFileInfo(path).isDir())));
        return std::nullopt;
    }
    errno = 0;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        const int captured = errno;
        showMessage(MessageKind::Warning, loadingErrorText(fileErrno(captured, file.error())));
        return std::nullopt;
    }
    return bytes;
}

void checkForm(const XmlDocument &document)
{
    const XmlNode *root = document.root();
    if (root == nullptr || !sameText(root->name(), QStringLiteral("Invoice")))
        throw EFormatErr(QStringLiteral("The main data tag is missing"));
    if (document.styleSheetNode() == nullptr)
        throw EFormatErr(QStringLiteral("File format error within the header"));
}

void matchStyleSheet(InvoiceEditors &editors, const XmlDocument &document)
{
    const int field = indexOf(Field::O_Style);
    const QString name = MyExtractFileName(document.styleSheetNode()->readAttributeString(u"href"));
    const QStringList entries = editors.choiceEntries(field);
    for (int i = 0; i < entries.size(); ++i) {
        if (sameText(entries.at(i), name)) {
            editors.selectChoice(field, i);
            return;
        }
    }
    // The reset left the first entry selected.
    showMessage(
        MessageKind::Information,
        QStringLiteral("The style sheet \"%1\" is not available. It was replaced by \"%2\".")
            .arg(name, entries.value(0)));
}

void matchSignature(InvoiceEditors &editors, const QString &name)
{
    if (name.isEmpty())
        return;
    const int field = indexOf(Field::I_Signature);
    const QStringList entries = editors.choiceEntries(field);
    int found = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (sameText(entries.at(i), name))
            found = i;
    }
    if (found >= 0) {
        editors.selectChoice(field, found);
        return;
    }
    showMessage(MessageKind::Warning,
                QStringLiteral("The signature file \"%1\" is currently unavailable. Therefore, "
                               "the signature is set to \"%2\".")
                    .arg(name, Texts::noSignature()));
}

} // namespace

void loadInvoice(InvoiceEditors &editors, const QString &path)
{
    const int nameField = indexOf(Field::C_Name);
    editors.ClearAll();

    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes) {
        editors.ClearAll();
        editors.moveCaretToStart(nameField);
        return;
    }

    const XmlDocument document = readXml(*bytes); // its XmlError is the caller's
    try {
        checkForm(document);
    } catch (const EFormatErr &error) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The file could not be loaded due to format errors (%1).")
                        .arg(error.message()));
        editors.ClearAll();
        editors.moveCaretToStart(nameField);
        return;
    }

    // The style-sheet notice comes while every other field is still reset.
    matchStyleSheet(editors, document);

    InvoiceFields fields = fieldsFromEditors(editors);
    readInvoiceFields(document, fields);
    const QChar separator = localeDecimalSeparator();
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].amount)
            fields.setText(i, CorrectFloatString(fields.text(i), separator));
    }
    textFieldsToEditors(editors, fields);

    matchSignature(editors, fields.text(indexOf(Field::I_Signature)));
    editors.moveCaretToStart(nameField);
}

} // namespace tv
