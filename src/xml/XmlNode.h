#pragma once

#include "xml/XmlNodeArena.h"

#include <QString>
#include <QStringView>

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tv {

// One element (or the declaration / a processing instruction) of an invoice file.
// Values and attribute values are held decoded; escaping happens in the writer.
// An element with children has no value of its own: the writer writes only its children.
// Destroying a node tears its subtree down without recursion, so any depth is safe.
class XmlNode
{
public:
    struct Attribute
    {
        QString name;
        QString value;
    };

    explicit XmlNode(QString name = {}) : m_name(std::move(name)) {}
    ~XmlNode();
    XmlNode(const XmlNode &) = delete;
    XmlNode &operator=(const XmlNode &) = delete;

    // Nodes are created with new (or std::make_unique) and owned by std::unique_ptr as
    // usual. The reader places the nodes of a file in large blocks of an XmlNodeArena; such a
    // node is still deleted on its own, and its block is freed with the block's last node.
    static void *operator new(std::size_t size);
    static void *operator new(std::size_t size, XmlNodeArena &arena)
    {
        return arena.allocate(size);
    }
    static void operator delete(void *node) noexcept;
    static void operator delete(void *node, XmlNodeArena &arena) noexcept;

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // A copy that stays valid on its own, also after the node's document is gone.
    QString value() const
    {
        return m_valueIsView ? QString(m_value.constData(), m_value.size()) : m_value;
    }
    // The value without a copy; valid while the node and its document are.
    QStringView valueView() const { return m_value; }
    void setValue(const QString &value)
    {
        m_value = value;
        m_valueIsView = false;
    }
    void setValue(QString &&value)
    {
        m_value = std::move(value);
        m_valueIsView = false;
    }
    // For the reader: the value refers to text without copying it. The text must outlive
    // the node; XmlDocument::keepText holds a file's text for as long as its nodes.
    void setValueView(QStringView text)
    {
        m_value = QString::fromRawData(text.data(), text.size());
        m_valueIsView = true;
    }

    const std::vector<Attribute> &attributes() const
    {
        return m_attributes ? *m_attributes : noAttributes();
    }
    // Attribute names compare ignoring the case of A-Z.
    QString readAttributeString(QStringView name, const QString &defaultValue = {}) const;
    // Replaces the value of an attribute of that name, or appends the attribute.
    void writeAttributeString(const QString &name, const QString &value);
    // Appends without looking for an attribute of that name (the reader keeps duplicates).
    void appendAttribute(QString name, QString value)
    {
        mutableAttributes().push_back({std::move(name), std::move(value)});
    }
    void clearAttributes() { m_attributes.reset(); }

    const std::vector<std::unique_ptr<XmlNode>> &children() const { return m_children; }
    // Appends a new child element and returns it.
    XmlNode *nodeNew(const QString &name);
    void appendChild(std::unique_ptr<XmlNode> child);
    // Room for count children in all, so that appending them allocates once.
    void reserveChildren(std::size_t count) { m_children.reserve(count); }
    // Appends the children in [first, last), taking them over.
    template <typename Iterator> void appendChildren(Iterator first, Iterator last)
    {
        m_children.insert(m_children.end(), std::make_move_iterator(first),
                          std::make_move_iterator(last));
    }
    // First direct child with that name, ignoring case, or nullptr.
    XmlNode *nodeByName(QStringView name) const;
    // All direct children with that name, ignoring case, in document order.
    std::vector<XmlNode *> nodesByName(QStringView name) const;
    // Value of the first direct child with that name, or the default.
    QString readUnicodeString(QStringView name, const QString &defaultValue = {}) const;
    // Sets the value of the first child with that name, appending one when there is none.
    void writeUnicodeString(const QString &name, const QString &value);

private:
    QString m_name;
    // Owned, or for a value read from a file a view of the document's text (m_valueIsView).
    QString m_value;
    bool m_valueIsView = false;
    static const std::vector<Attribute> &noAttributes();
    std::vector<Attribute> &mutableAttributes();

    // Elements of an invoice file carry no attributes; keeping them apart keeps nodes small.
    std::unique_ptr<std::vector<Attribute>> m_attributes;
    std::vector<std::unique_ptr<XmlNode>> m_children;
};

} // namespace tv
