/*
 * Converts between invoice field contents and name=value lines. filledFields walks the field table
 * in order, joining a lines field's lines with '|' and taking a text field as it is; withFilled
 * parses such lines back into a copy of the fields it is given.
 */
#include "support/FieldLines.h"

#include "document/FieldTable.h"
#include "operations/InvoiceEditors.h"

namespace tv {

QStringList filledFields(const InvoiceEditors &editors, qsizetype longest)
{
    QStringList filled;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        QString value = table[i].kind == FieldKind::Lines ? editors.fieldLines(i).join(u'|')
                                                          : editors.fieldText(i);
        // Example: longest 10 and a 25-character value give "<25 characters>"; a negative longest
        // keeps every value whole.
        if (longest >= 0 && value.size() > longest)
            value = QStringLiteral("<%1 characters>").arg(value.size());
        // A lines field with no lines joins to an empty string and is left out like an empty text.
        if (!value.isEmpty())
            filled.append(QString::fromLatin1(table[i].name) + u'=' + value);
    }
    return filled;
}

InvoiceFields withFilled(InvoiceFields fields, const QStringList &lines)
{
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // A line with no '=' gives -1 here, so the whole line is taken as the name and, through
        // mid(0), as the value too.
        const int field = fieldIndex(line.left(equals));
        if (field < 0)
            qFatal("no field is named %s", qPrintable(line.left(equals)));
        const QString value = line.mid(equals + 1);
        if (fieldTable()[field].kind == FieldKind::Lines)
            fields.setLines(field, value.isEmpty() ? QStringList() : value.split(u'|'));
        else
            fields.setText(field, value);
    }
    return fields;
}

} // namespace tv
