#pragma once

#include "xml/XmlNode.h"

#include <memory>

namespace tv {

// An invoice file in memory: the XML declaration, the optional xml-stylesheet
// instruction and the root element.
class XmlDocument
{
public:
    // An empty document: a declaration without attributes and no root (what the reader fills).
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument &&) noexcept;
    XmlDocument &operator=(XmlDocument &&) noexcept;

    // A new document: declaration with version "1.0" and encoding "UTF-8", root named rootName.
    static XmlDocument createName(const QString &rootName);

    XmlNode &declaration() { return *m_declaration; }
    const XmlNode &declaration() const { return *m_declaration; }

    // The xml-stylesheet instruction, or nullptr when the document holds none.
    XmlNode *styleSheetNode() const { return m_styleSheet.get(); }
    // Creates the instruction on first use; it is written right after the declaration.
    XmlNode &ensureStyleSheetNode();

    XmlNode *root() const { return m_root.get(); }
    void setRoot(std::unique_ptr<XmlNode> root);

    // The decoded text of the file the document was read from: the values of its nodes
    // refer to it rather than hold copies, so it lives as long as the document.
    void keepText(QString text) { m_text = std::move(text); }

private:
    // First, so that it goes after the nodes that refer to it.
    QString m_text;
    std::unique_ptr<XmlNode> m_declaration;
    std::unique_ptr<XmlNode> m_styleSheet;
    std::unique_ptr<XmlNode> m_root;
};

} // namespace tv
