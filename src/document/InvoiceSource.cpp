/*
 * Parses the bytes with readXml and, when the document has a style-sheet instruction, fills
 * hasHref (from any attribute named href, ignoring case), the href value and its bare name from
 * styleSheetNameOf.
 */
#include "document/InvoiceSource.h"

#include "document/InvoiceXml.h"
#include "xml/XmlReader.h"

namespace tv {

InvoiceSource readInvoiceSource(const QByteArray &bytes)
{
    InvoiceSource source;
    source.document = readXml(bytes);
    if (const XmlNode *instruction = source.document.styleSheetNode()) {
        for (const XmlNode::Attribute &attribute : instruction->attributes())
            source.hasHref |= attribute.name.compare(u"href", Qt::CaseInsensitive) == 0;
        source.href = instruction->readAttributeString(u"href");
        source.styleSheetName = styleSheetNameOf(source.document);
    }
    return source;
}

} // namespace tv
