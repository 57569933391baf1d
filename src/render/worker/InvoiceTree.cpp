#include "render/worker/InvoiceTree.h"

#include "document/ListMatch.h"
#include "xml/XmlNode.h"

#include <QFileInfo>
#include <QUrl>

#include <vector>

namespace tv {
namespace {

using namespace libxml;

// Line ends as an XML parser hands them to a style sheet: CR LF and a lone CR become LF.
// The reader keeps them as written, for the editors.
QByteArray xmlLineEnds(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.contains('\r'))
        bytes.replace("\r\n", "\n").replace('\r', '\n');
    return bytes;
}

void addText(xmlNodePtr element, const QString &text)
{
    if (text.isEmpty())
        return;
    const QByteArray bytes = xmlLineEnds(text);
    xmlNodeAddContentLen(element, xml(bytes.constData()), int(bytes.size()));
}

// The reference the style sheet sees: as written when the invoice's own signature folder has
// the file, else the installed program's file of that name by its URL.
QString signatureReference(const QString &listed, const QByteArray &invoiceUrl,
                           const QString &bundledSignatureDir)
{
    if (listed.isEmpty() || bundledSignatureDir.isEmpty())
        return listed;
    const QString invoiceFolder = QFileInfo(QUrl::fromEncoded(invoiceUrl).toLocalFile()).path();
    if (QFileInfo(invoiceFolder + QLatin1Char('/') + listed).isFile())
        return listed;
    const QString name = listed.mid(listed.lastIndexOf(u'/') + 1);
    const QString folder = QFileInfo(bundledSignatureDir).canonicalFilePath();
    const QFileInfo bundled(bundledSignatureDir + QLatin1Char('/') + name);
    if (folder.isEmpty() || !bundled.isFile() ||
        !bundled.canonicalFilePath().startsWith(folder + QLatin1Char('/')))
        return listed;
    return QString::fromUtf8(QUrl::fromLocalFile(bundled.canonicalFilePath()).toEncoded());
}

} // namespace

// Built without recursion, as the reader reads.
libxml::DocPtr buildInvoiceTree(const XmlDocument &document, const QByteArray &url,
                                const QStringList &signatureNames,
                                const QString &bundledSignatureDir)
{
    DocPtr doc(xmlNewDoc(xml("1.0")));
    doc->URL = xmlStrdup(xml(url.constData()));
    const XmlNode *root = document.root();
    if (root == nullptr)
        return doc;

    struct Pending
    {
        const XmlNode *node;
        xmlNodePtr parent;
    };
    std::vector<Pending> pending{{root, reinterpret_cast<xmlNodePtr>(doc.get())}};
    while (!pending.empty()) {
        const Pending next = pending.back();
        pending.pop_back();
        const QByteArray name = next.node->name().toUtf8();
        xmlNodePtr element = xmlNewDocNode(doc.get(), nullptr, xml(name.constData()), nullptr);
        if (next.parent == reinterpret_cast<xmlNodePtr>(doc.get()))
            xmlDocSetRootElement(doc.get(), element);
        else
            xmlAddChild(next.parent, element);
        for (const XmlNode::Attribute &attribute : next.node->attributes()) {
            const QByteArray attributeName = attribute.name.toUtf8();
            const QByteArray value = xmlLineEnds(attribute.value);
            xmlNewProp(element, xml(attributeName.constData()), xml(value.constData()));
        }
        if (next.node != root && next.parent == xmlDocGetRootElement(doc.get()) &&
            next.node->name().compare(u"Signature", Qt::CaseInsensitive) == 0) {
            // Its children would be its text to the style sheet; the value alone counts.
            addText(element, signatureReference(
                                 listedSignatureReference(next.node->valueView(), signatureNames),
                                 url, bundledSignatureDir));
            continue;
        }
        const auto &children = next.node->children();
        if (children.empty())
            addText(element, next.node->value());
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({child->get(), element});
    }
    return doc;
}

} // namespace tv
