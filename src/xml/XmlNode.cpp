#include "xml/XmlNode.h"

#include "xml/XmlNodeArena.h"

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

// The arena places nodes 8 bytes apart from its headers.
static_assert(alignof(XmlNode) <= 8);

void *XmlNode::operator new(std::size_t size)
{
    return XmlNodeArena::allocateAlone(size);
}

void XmlNode::operator delete(void *node) noexcept
{
    XmlNodeArena::release(node);
}

void XmlNode::operator delete(void *node, XmlNodeArena &) noexcept
{
    XmlNodeArena::release(node);
}

XmlNode::~XmlNode()
{
    // Destroying children through nested unique_ptrs would recurse once per level; a file
    // nested a million levels deep would overflow the stack. Flatten the subtree instead.
    if (m_children.empty())
        return;
    // What delete would do node by node, with the memory of arena nodes given back in runs.
    std::vector<std::unique_ptr<XmlNode>> pending = std::move(m_children);
    XmlNodeArena::Releaser memory;
    const auto destroy = [&](XmlNode *node) {
        node->~XmlNode();
        memory.add(node);
    };
    while (!pending.empty()) {
        XmlNode *node = pending.back().release();
        pending.pop_back();
        for (auto &child : node->m_children) {
            if (child->m_children.empty())
                destroy(child.release());
            else
                pending.push_back(std::move(child));
        }
        node->m_children.clear();
        destroy(node);
    }
}

const std::vector<XmlNode::Attribute> &XmlNode::noAttributes()
{
    static const std::vector<Attribute> none;
    return none;
}

std::vector<XmlNode::Attribute> &XmlNode::mutableAttributes()
{
    if (!m_attributes)
        m_attributes = std::make_unique<std::vector<Attribute>>();
    return *m_attributes;
}

QString XmlNode::readAttributeString(QStringView name, const QString &defaultValue) const
{
    for (const Attribute &attribute : attributes()) {
        if (equalsIgnoringAsciiCase(attribute.name, name))
            return attribute.value;
    }
    return defaultValue;
}

void XmlNode::writeAttributeString(const QString &name, const QString &value)
{
    for (Attribute &attribute : mutableAttributes()) {
        if (equalsIgnoringAsciiCase(attribute.name, name)) {
            attribute.value = value;
            return;
        }
    }
    mutableAttributes().push_back({name, value});
}

XmlNode *XmlNode::nodeNew(const QString &name)
{
    m_children.push_back(std::make_unique<XmlNode>(name));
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
    return child ? child->value() : defaultValue;
}

void XmlNode::writeUnicodeString(const QString &name, const QString &value)
{
    XmlNode *child = nodeByName(name);
    if (!child)
        child = nodeNew(name);
    child->setValue(value);
}

} // namespace tv
