#include "InvoiceSource.h"

#include "InvoiceXml.h"
#include "XmlDecoder.h"
#include "XmlReader.h"

namespace tv {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Cuts out the XML declaration as the reader takes one: an instruction named "xml" in any
// case as the first markup. Other XML parsers take only a declaration in lower case at the
// very start, with a version and quoted values; the reader takes more.
void dropDeclaration(QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text.at(start)))
        ++start;
    if (!QStringView(text).sliced(start).startsWith(u"<?"))
        return;
    qsizetype targetEnd = start + 2;
    while (targetEnd < text.size() && !isBlank(text.at(targetEnd)) && text.at(targetEnd) != u'?')
        ++targetEnd;
    const QStringView target = QStringView(text).sliced(start + 2, targetEnd - start - 2);
    const qsizetype close = text.indexOf(u"?>", targetEnd);
    if (target.compare(u"xml", Qt::CaseInsensitive) == 0 && close >= 0)
        text.remove(start, close + 2 - start);
}

} // namespace

InvoiceSource readInvoiceSource(const QByteArray &bytes)
{
    // The reader changes the text it parses (references are decoded in place), so the text
    // handed on is decoded on its own, by the same rules.
    const XmlDocument document = readXml(bytes);
    InvoiceSource source;
    source.text = decodeXmlBytes(bytes);
    dropDeclaration(source.text);
    if (const XmlNode *instruction = document.styleSheetNode()) {
        for (const XmlNode::Attribute &attribute : instruction->attributes())
            source.hasHref |= attribute.name.compare(u"href", Qt::CaseInsensitive) == 0;
        source.href = instruction->readAttributeString(u"href");
        source.styleSheetName = MyExtractFileName(source.href);
    }
    return source;
}

} // namespace tv
