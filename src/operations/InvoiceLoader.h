#pragma once

#include "document/InvoiceFields.h"
#include "platform/MessageDialog.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tv {

// A message for the user that a step produced; the command shows it.
struct Notice
{
    MessageKind kind = MessageKind::Warning;
    QString text;
};

// An invoice file read for the editors, and what there is to tell about it, without showing
// anything or touching the editors.
struct LoadedInvoice
{
    // Set when the file cannot be opened or has the wrong form: every field stays reset.
    std::optional<Notice> failure;
    // The entry of the style-sheet list the file's style sheet selects (0 when none matches),
    // and the notice for the user, to show while every other field is still reset.
    int styleIndex = 0;
    std::optional<Notice> styleNotice;
    // Every field as the file gives it, amounts normalised; choice fields are the caller's.
    InvoiceFields fields;
    // The entry of the signature list, -1 to keep the first ("<no signature>"), and the notice
    // to show once the fields are filled.
    int signatureIndex = -1;
    std::optional<Notice> signatureNotice;
};

// Reads the invoice file at path into resetFields: checks the root element and the
// style-sheet instruction, matches the style sheet and the signature against the lists and
// normalises the amounts with the program's decimal separator (unless told to keep them as
// written, for a file changed without the editors). An XmlError of the reader is not handled:
// the caller's command ends with it.
LoadedInvoice readInvoiceFile(const QString &path, const InvoiceFields &resetFields,
                              const QStringList &styleEntries, const QStringList &signatureEntries,
                              bool normaliseAmounts = true);

} // namespace tv
