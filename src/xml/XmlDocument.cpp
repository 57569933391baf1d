/*
 * Holds one invoice file in memory: a declaration node, an optional stylesheet node, a root, and
 * the decoded text that the reader's nodes view. The default constructor gives the empty shape
 * that the reader fills. createName gives a fresh document ready to be written.
 */
#include "xml/XmlDocument.h"

namespace tv {

// The declaration node is created here, named "xml" and without attributes, and the root stays
// null.
XmlDocument::XmlDocument() : m_declaration(std::make_unique<XmlNode>(QStringLiteral("xml"))) {}

XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument &&) noexcept = default;
XmlDocument &XmlDocument::operator=(XmlDocument &&other) noexcept
{
    // The nodes before the text they may refer to.
    m_root = std::move(other.m_root);
    m_styleSheet = std::move(other.m_styleSheet);
    m_declaration = std::move(other.m_declaration);
    m_text = std::move(other.m_text);
    return *this;
}

XmlDocument XmlDocument::createName(const QString &rootName)
{
    XmlDocument document;
    document.m_declaration->writeAttributeString(QStringLiteral("version"), QStringLiteral("1.0"));
    document.m_declaration->writeAttributeString(QStringLiteral("encoding"),
                                                 QStringLiteral("UTF-8"));
    document.m_root = std::make_unique<XmlNode>(rootName);
    return document;
}

XmlNode &XmlDocument::ensureStyleSheetNode()
{
    // Later calls return the same node without replacing it.
    if (!m_styleSheet)
        m_styleSheet = std::make_unique<XmlNode>(QStringLiteral("xml-stylesheet"));
    return *m_styleSheet;
}

void XmlDocument::setRoot(std::unique_ptr<XmlNode> root)
{
    // Any previous root is destroyed here together with its subtree.
    m_root = std::move(root);
}

} // namespace tv
