/*
 * Reads an invoice file into a LoadedInvoice without touching the editors. It reads the bytes,
 * checks the XML root and style-sheet instruction, then reads the fields, matches the style and
 * the signature, and normalises the amounts. Each failure returns at once with the fields still
 * equal to resetFields. Notices are only collected, for the caller to show at the right moment.
 */
#include "operations/InvoiceLoader.h"

#include "base/Texts.h"
#include "document/AmountRules.h"
#include "document/InvoiceFile.h"
#include "document/InvoiceXml.h"
#include "document/ListMatch.h"
#include "document/SameText.h"
#include "platform/SystemError.h"
#include "xml/XmlReader.h"

namespace tv {
namespace {

Notice loadingError(int errorNumber)
{
    return {MessageKind::Warning, QStringLiteral("The following error occurred while loading:\n%1")
                                      .arg(SystemErrorText(errorNumber))};
}

Notice formatError(const QString &reason)
{
    return {MessageKind::Warning,
            QStringLiteral("The file could not be loaded due to format errors (%1).").arg(reason)};
}

} // namespace

LoadedInvoice readInvoiceFile(const QString &path, const InvoiceFields &resetFields,
                              const QStringList &styleEntries, const QStringList &signatureEntries,
                              bool normaliseAmounts)
{
    LoadedInvoice loaded;
    // Starting from the reset fields means every early return below leaves all fields reset, as
    // the failure member promises.
    loaded.fields = resetFields;
    const InvoiceFile file = InvoiceFile::read(path);
    if (file.status != InvoiceFile::Status::Read) {
        loaded.failure = loadingError(file.error);
        return loaded;
    }

    const XmlDocument document = readXml(file.bytes); // its XmlError is the caller's
    const XmlNode *root = document.root();
    if (root == nullptr || !sameText(root->name(), QStringLiteral("Invoice"))) {
        loaded.failure = formatError(QStringLiteral("The main data tag is missing"));
        return loaded;
    }
    if (document.styleSheetNode() == nullptr) {
        loaded.failure = formatError(QStringLiteral("File format error within the header"));
        return loaded;
    }

    readInvoiceFields(document, loaded.fields);
    const QString styleName = loaded.fields.text(indexOf(Field::O_Style));
    const int style = firstMatchingEntry(styleEntries, styleName);
    // An unmatched style (-1) selects entry 0, and the notice names that entry; with an empty
    // list, value(0) gives an empty name.
    loaded.styleIndex = qMax(style, 0);
    if (style < 0)
        loaded.styleNotice = Notice{
            MessageKind::Information,
            QStringLiteral("The style sheet \"%1\" is not available. It was replaced by \"%2\".")
                .arg(styleName, styleEntries.value(0))};

    const QChar separator = localeDecimalSeparator();
    const auto table = fieldTable();
    // The normaliseAmounts test sits in the loop condition, so with false no field is visited at
    // all.
    for (int i = 0; i < FieldCount && normaliseAmounts; ++i) {
        if (table[i].amount)
            loaded.fields.setText(i, CorrectFloatString(loaded.fields.text(i), separator));
    }
    // The lines beyond the table's five and every unit price by the same rule.
    for (int item = 1; item <= loaded.fields.lineCount() && normaliseAmounts; ++item) {
        LineItem line = loaded.fields.lineItem(item);
        // Only items past LineItemCount need their amount corrected here. For example, item 6 gets
        // amount and unit price, while items 1 to 5 get only their unit price.
        if (item > LineItemCount)
            line.amount = CorrectFloatString(line.amount, separator);
        line.details.unitPrice = CorrectFloatString(line.details.unitPrice, separator);
        loaded.fields.setLineItem(item, line);
    }

    const QString signature = loaded.fields.text(indexOf(Field::I_Signature));
    // With no signature in the file, signatureIndex stays -1 and no notice is made.
    if (!signature.isEmpty()) {
        loaded.signatureIndex = lastMatchingEntry(signatureEntries, signature);
        // A signature the list lacks leaves -1, so the first entry stays and the warning names the
        // no-signature text.
        if (loaded.signatureIndex < 0)
            loaded.signatureNotice =
                Notice{MessageKind::Warning,
                       QStringLiteral("The signature file \"%1\" is currently unavailable. "
                                      "Therefore, the signature is set to \"%2\".")
                           .arg(signature, Texts::noSignature())};
    }
    return loaded;
}

} // namespace tv
