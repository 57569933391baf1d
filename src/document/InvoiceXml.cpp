/*
 * Maps InvoiceFields to and from the invoice XML tree. buildInvoiceDocument writes the style-sheet
 * instruction, then <Me>, <Customer> and the root's own elements in field-table order, with the
 * line items placed at the first InPos row, then <EInvoice> and, outside templates, <PaidOn> and
 * <IssuedOn>. readInvoiceFields reads the same layout back into fields that the caller has already
 * reset. It walks each group with fieldsFromElements, guided by the same table. The places and
 * kinds in fieldTable() drive both directions, so changing a row changes the writer and the reader
 * together.
 */
#include "document/InvoiceXml.h"

#include "base/Texts.h"
#include "xml/XmlWriter.h"

#include <algorithm>
#include <array>

namespace tv {
namespace {

// Prepended to the style-sheet field's value in the written href. Reading cuts everything up to
// the last separator, so "../Styles/A.xsl" reads back as "A.xsl".
const QString stylePrefix = QStringLiteral("../Styles/");

QString elementName(const FieldRow &entry)
{
    // The table holds element names as C strings, so each is converted as Latin-1.
    return QString::fromLatin1(entry.element);
}

void writeWhenSet(XmlNode *parent, const char *element, const QString &value)
{
    // An empty value leaves no element at all, so optional elements stay out of files that never
    // set them.
    if (!value.isEmpty())
        parent->nodeNew(QString::fromLatin1(element))->setValue(value);
}

// A <Pos> for each line that holds anything, in order: empty lines close up, and a line's
// details move with it.
void writeLineItems(XmlNode *parent, const InvoiceFields &fields)
{
    for (const LineItem &line : fields.lineItems()) {
        if (line.isBlank())
            continue;
        XmlNode *pos = parent->nodeNew(QStringLiteral("Pos"));
        // <Text> and <Amount> are written for every kept line, even when one is empty. The details
        // below appear only when set.
        pos->writeUnicodeString(QStringLiteral("Text"), line.text);
        pos->writeUnicodeString(QStringLiteral("Amount"), line.amount);
        const LineDetails &details = line.details;
        writeWhenSet(pos, "Quantity", details.quantity);
        writeWhenSet(pos, "Unit", details.unit);
        writeWhenSet(pos, "VatRate", details.vatRate);
        writeWhenSet(pos, "VatFor", details.vatFor);
        writeWhenSet(pos, "UnitPrice", details.unitPrice);
        writeWhenSet(pos, "Description", details.description);
    }
}

// <EInvoice> after <Signature>, only when something of it is set, with only the set children.
void writeEInvoice(XmlNode *root, const EInvoiceData &data)
{
    // Without any set header field there is no <EInvoice> block. readEInvoice then hands the
    // caller's data back unchanged.
    if (data.headerIsEmpty())
        return;
    XmlNode *block = root->nodeNew(QStringLiteral("EInvoice"));
    // Walks EInvoiceField by its integer values 0 to EInvoiceFieldCount-1, writing each set field
    // under its element name.
    for (int i = 0; i < EInvoiceFieldCount; ++i) {
        const auto field = EInvoiceField(i);
        writeWhenSet(block, eInvoiceElement(field), data.text(field));
    }
}

LineItem readLineItem(const XmlNode *pos)
{
    // Every child is read by name whether present or not. The write side only emitted the details
    // that were set.
    LineItem line;
    line.text = pos->readUnicodeString(u"Text");
    line.amount = pos->readUnicodeString(u"Amount");
    LineDetails &details = line.details;
    details.quantity = pos->readUnicodeString(u"Quantity");
    details.unit = pos->readUnicodeString(u"Unit");
    details.vatRate = pos->readUnicodeString(u"VatRate");
    details.vatFor = pos->readUnicodeString(u"VatFor");
    details.unitPrice = pos->readUnicodeString(u"UnitPrice");
    details.description = pos->readUnicodeString(u"Description");
    return line;
}

// Takes the current data by value. Each field is overwritten only when an <EInvoice> block exists,
// so a file without one keeps what the caller passed.
EInvoiceData readEInvoice(const XmlNode *root, EInvoiceData data)
{
    if (const XmlNode *block = root->nodeByName(u"EInvoice")) {
        for (int i = 0; i < EInvoiceFieldCount; ++i) {
            const auto field = EInvoiceField(i);
            data.setText(field,
                         block->readUnicodeString(QString::fromLatin1(eInvoiceElement(field))));
        }
    }
    return data;
}

// The single elements and lines of one group (Me, Customer or the root's own elements).
void writeFields(XmlNode *parent, FieldPlace place, const InvoiceFields &fields, bool isTemplate)
{
    const auto table = fieldTable();
    const int invoiceDate = indexOf(Field::I_InvoiceDate);
    // Line items appear once, at the first InPos row, however many InPos rows the table has. For
    // the Me and Customer groups the InPos rows fall to the place check below.
    bool linesWritten = false;
    for (int i = 0; i < FieldCount; ++i) {
        const FieldRow &entry = table[i];
        // Line items stand among the root's elements, in the table's place of their fields.
        if (place == FieldPlace::InRoot && entry.place == FieldPlace::InPos) {
            if (!linesWritten)
                writeLineItems(parent, fields);
            linesWritten = true;
            continue;
        }
        if (entry.place != place)
            continue;
        const QString element = elementName(entry);
        switch (entry.kind) {
        case FieldKind::Lines: {
            const QStringList lines = fields.lines(i);
            WriteMultiLine(parent, element, &lines);
            break;
        }
        case FieldKind::Line:
        case FieldKind::Text:
            parent->writeUnicodeString(element,
                                       i == invoiceDate && isTemplate ? QString() : fields.text(i));
            break;
        case FieldKind::Choice: {
            const QString name = fields.text(i);
            // The no-signature text is stored as an empty element. Any other name gets the
            // signature folder prefix, which reading removes again with MyExtractFileName.
            parent->writeUnicodeString(element, name == Texts::noSignature()
                                                    ? QString()
                                                    : Texts::signatureFolderReference() + name);
            break;
        }
        }
    }
}

// Lines are broken at CR LF, LF or CR.
QStringList splitLines(const QString &value)
{
    // Example: "a\r\nb\rc\n" gives "a", "b", "c" and a final "" (a trailing break leaves an empty
    // last line). An empty value gives one empty line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(value.mid(start, i - start));
        // A CR directly followed by LF is one break, not two: i skips the LF and the next line
        // starts after it.
        if (c == u'\r' && i + 1 < value.size() && value.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(value.mid(start));
    return lines;
}

void fieldsFromElements(const XmlNode *parent, FieldPlace place, InvoiceFields &fields)
{
    const auto table = fieldTable();
    const int invoiceDate = indexOf(Field::I_InvoiceDate);
    for (int i = 0; i < FieldCount; ++i) {
        const FieldRow &entry = table[i];
        if (entry.place != place)
            continue;
        const QString element = elementName(entry);
        switch (entry.kind) {
        case FieldKind::Lines: {
            // Starts from the field's current lines because ReadMultiline appends. Without the
            // caller's reset, lines from an earlier read would stay in front.
            QStringList lines = fields.lines(i);
            ReadMultiline(parent, element, &lines);
            fields.setLines(i, lines);
            break;
        }
        case FieldKind::Line: {
            const QString value = parent->readUnicodeString(element);
            // An empty or missing date leaves the date the caller's reset gave.
            if (i != invoiceDate || !value.isEmpty())
                fields.setText(i, value);
            break;
        }
        case FieldKind::Text: {
            // Every same-named child is collected and joined with CR LF, so repeated elements
            // become one multi-line text.
            QStringList parts;
            for (const XmlNode *node : parent->nodesByName(element))
                parts.append(node->value());
            fields.setText(i, parts.join(QStringLiteral("\r\n")));
            break;
        }
        case FieldKind::Choice:
            // Only the bare file name is kept, whatever folder prefix the file gives. Matching it
            // against a list is left to the caller.
            fields.setText(i, MyExtractFileName(parent->readUnicodeString(element)));
            break;
        }
    }
}

} // namespace

void WriteMultiLine(XmlNode *parentNode, const QString &nodeName, const QStringList *lines)
{
    // Any missing argument makes this a silent no-op, not an error.
    if (!parentNode || nodeName.isEmpty() || !lines)
        return;
    for (const QString &line : *lines)
        parentNode->nodeNew(nodeName)->setValue(line);
}

XmlNode *WriteEntry(XmlNode *parentNode, const QString &text, const QString &amount)
{
    // Returns nullptr without touching the parent when both texts are empty, so callers must check
    // the result before adding details.
    if (!parentNode || (text.isEmpty() && amount.isEmpty()))
        return nullptr;
    XmlNode *pos = parentNode->nodeNew(QStringLiteral("Pos"));
    pos->writeUnicodeString(QStringLiteral("Text"), text);
    pos->writeUnicodeString(QStringLiteral("Amount"), amount);
    return pos;
}

void ReadMultiline(const XmlNode *parentNode, const QString &nodeName, QStringList *lines)
{
    if (!parentNode || nodeName.isEmpty() || !lines)
        return;
    for (const XmlNode *node : parentNode->nodesByName(nodeName))
        lines->append(splitLines(node->value()));
}

QString MyExtractFileName(const QString &fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype backslash = fileName.lastIndexOf(u'\\');
    // lastIndexOf gives -1 when a separator is absent, so max(-1, -1) + 1 = 0 keeps the whole
    // name. For "..\Styles/a.xsl" the '/' at 9 beats the '\' at 2, giving "a.xsl".
    return fileName.mid(std::max(slash, backslash) + 1);
}

QString styleSheetNameOf(const XmlDocument &document)
{
    const XmlNode *instruction = document.styleSheetNode();
    return instruction != nullptr ? MyExtractFileName(instruction->readAttributeString(u"href"))
                                  : QString();
}

XmlDocument buildInvoiceDocument(const InvoiceFields &fields, bool isTemplate)
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    // The instruction is always created with type text/xsl. Its href comes from the StyleHref
    // field(s) below.
    XmlNode &styleSheet = document.ensureStyleSheetNode();
    styleSheet.writeAttributeString(QStringLiteral("type"), QStringLiteral("text/xsl"));
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].place == FieldPlace::StyleHref)
            styleSheet.writeAttributeString(QStringLiteral("href"), stylePrefix + fields.text(i));
    }

    XmlNode *root = document.root();
    // The groups are added in this order, so the file always holds <Me>, then <Customer>, then the
    // root's own elements.
    writeFields(root->nodeNew(QStringLiteral("Me")), FieldPlace::InMe, fields, isTemplate);
    writeFields(root->nodeNew(QStringLiteral("Customer")), FieldPlace::InCustomer, fields,
                isTemplate);
    writeFields(root, FieldPlace::InRoot, fields, isTemplate);
    writeEInvoice(root, fields.eInvoice());
    // Only when set, so that an open invoice is stored exactly as before; a template is never
    // paid, or every invoice made from it would be.
    if (!isTemplate) {
        writeWhenSet(root, "PaidOn", fields.paidOn());
        writeWhenSet(root, "IssuedOn", fields.issuedOn());
    }
    return document;
}

QByteArray writeInvoice(const InvoiceFields &fields, bool isTemplate)
{
    // Serialises the tree built above. No other processing happens here.
    return writeXml(buildInvoiceDocument(fields, isTemplate));
}

void readInvoiceFields(const XmlDocument &document, InvoiceFields &fields)
{
    const auto table = fieldTable();
    // Without an instruction the style-sheet field keeps its reset value. With one, it gets the
    // bare name from the href.
    if (document.styleSheetNode()) {
        for (int i = 0; i < FieldCount; ++i) {
            if (table[i].place == FieldPlace::StyleHref)
                fields.setText(i, styleSheetNameOf(document));
        }
    }
    const XmlNode *root = document.root();
    // A document without a root leaves every field but the style sheet as the caller reset it.
    if (!root)
        return;
    if (const XmlNode *me = root->nodeByName(u"Me"))
        fieldsFromElements(me, FieldPlace::InMe, fields);
    if (const XmlNode *customer = root->nodeByName(u"Customer"))
        fieldsFromElements(customer, FieldPlace::InCustomer, fields);

    // Every stored line item, in file order, fills lines 1, 2, ...
    std::vector<LineItem> lines;
    // Line items are taken from every <Pos> under the root, in file order. fieldsFromElements
    // below skips InPos rows because their place is not InRoot.
    for (const XmlNode *pos : root->nodesByName(u"Pos"))
        lines.push_back(readLineItem(pos));
    fields.setLineItems(lines);
    fieldsFromElements(root, FieldPlace::InRoot, fields);
    // Passing the current e-invoice data in lets a file without <EInvoice> keep it.
    fields.setEInvoice(readEInvoice(root, fields.eInvoice()));
    fields.setPaidOn(root->readUnicodeString(u"PaidOn"));
    fields.setIssuedOn(root->readUnicodeString(u"IssuedOn"));
}

} // namespace tv
