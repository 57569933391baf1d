#pragma once

#include "document/InvoiceFields.h"
#include "xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tv {

// Appends one child nodeName per line. Does nothing when an argument is missing.
void WriteMultiLine(XmlNode *parentNode, const QString &nodeName, const QStringList *lines);
// Appends a <Pos> with <Text> and <Amount> unless both are empty; returns it, or nullptr.
XmlNode *WriteEntry(XmlNode *parentNode, const QString &text, const QString &amount);
// Appends the value of every direct child nodeName (ignoring case); a value holding
// line breaks becomes several lines.
void ReadMultiline(const XmlNode *parentNode, const QString &nodeName, QStringList *lines);
// The part after the last "/" or "\\"; the whole name when it holds neither.
QString MyExtractFileName(const QString &fileName);

// The style sheet an invoice document names: its xml-stylesheet instruction's href cut to a
// bare name, as Open matches it and Show Invoice looks for it; empty without one.
QString styleSheetNameOf(const XmlDocument &document);

// The invoice file's document built from the fields; isTemplate empties InvoiceDate. The
// e-invoice data goes into each <Pos> after <Amount> and into <EInvoice> after <Signature>,
// each element only when set; the template keeps it. <PaidOn> follows, only when set and
// never in the template.
XmlDocument buildInvoiceDocument(const InvoiceFields &fields, bool isTemplate);
// buildInvoiceDocument() written out as the file's bytes; empty when a field holds a character
// XML cannot carry (the writer's error state), as such a file could never be read again.
QByteArray writeInvoice(const InvoiceFields &fields, bool isTemplate);

// Fills fields (already reset by the caller) from a parsed invoice document.
// Choice fields receive the bare names that the file gives (style sheet from the
// instruction's href, signature from <Signature>); matching them against the lists and
// normalising amounts is the loader's job.
void readInvoiceFields(const XmlDocument &document, InvoiceFields &fields);

} // namespace tv
