/*
 * An XML tree node holds a name, a text value, attributes and the child nodes it owns through
 * unique_ptr. Attribute names match ignoring A-Z case only, while element names match ignoring
 * case fully. Lookups and writes act on the first match in insertion order, and writeUnicodeString
 * adds a child when none matches.
 */
#include "XmlNode.h"

namespace tv {
namespace {

// Names of attributes compare ignoring the case of A-Z only.
bool equalsIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        // Equal pairs were skipped above, so only a pair differing in A-Z case can still match
        // here; "Ä" and "ä" stay different.
        if (x == y)
            continue;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// Element names compare ignoring case; case folding keeps the length of a UTF-16 text.
bool sameElementName(const QString &a, QStringView b)
{
    return a.size() == b.size() && QStringView(a).compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

XmlNode::XmlNode(QString name) : m_name(std::move(name)) {}

XmlNode::~XmlNode()
{
    // Destroying children through nested unique_ptrs would recurse once per level; a file
    // nested a million levels deep would overflow the stack. Flatten the subtree instead.
    if (m_children.empty())
        return;
    // Each popped node's children move onto pending before the node is destroyed at the end of its
    // iteration. Clearing the moved-from, now null entries lets that node's own destructor take
    // the early return instead of walking them.
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(m_children);
    while (!pending.empty()) {
        std::unique_ptr<XmlNode> node = std::move(pending.back());
        pending.pop_back();
        for (auto &child : node->m_children)
            pending.push_back(std::move(child));
        node->m_children.clear();
    }
}

QString XmlNode::readAttributeString(QStringView name, const QString &defaultValue) const
{
    for (const Attribute &attribute : m_attributes) {
        if (equalsIgnoringAsciiCase(attribute.name, name))
            return attribute.value;
    }
    return defaultValue;
}

void XmlNode::writeAttributeString(const QString &name, const QString &value)
{
    for (Attribute &attribute : m_attributes) {
        if (equalsIgnoringAsciiCase(attribute.name, name)) {
            // The attribute keeps the spelling of the name it was first written with; only its
            // value changes.
            attribute.value = value;
            return;
        }
    }
    m_attributes.push_back({name, value});
}

XmlNode *XmlNode::nodeNew(const QString &name)
{
    m_children.push_back(std::make_unique<XmlNode>(name));
    // The returned pointer stays valid while this node lives, because growing the vector moves the
    // unique_ptrs and not the nodes.
    return m_children.back().get();
}

void XmlNode::appendChild(std::unique_ptr<XmlNode> child)
{
    m_children.push_back(std::move(child));
}

XmlNode *XmlNode::nodeByName(QStringView name) const
{
    for (const auto &child : m_children) {
        if (sameElementName(child->m_name, name))
            return child.get();
    }
    return nullptr;
}

std::vector<XmlNode *> XmlNode::nodesByName(QStringView name) const
{
    std::vector<XmlNode *> nodes;
    for (const auto &child : m_children) {
        if (sameElementName(child->m_name, name))
            nodes.push_back(child.get());
    }
    return nodes;
}

QString XmlNode::readUnicodeString(QStringView name, const QString &defaultValue) const
{
    const XmlNode *child = nodeByName(name);
    // A child that exists with an empty value gives that empty value, not defaultValue.
    return child ? child->m_value : defaultValue;
}

void XmlNode::writeUnicodeString(const QString &name, const QString &value)
{
    XmlNode *child = nodeByName(name);
    if (!child)
        child = nodeNew(name);
    child->m_value = value;
}

} // namespace tv
