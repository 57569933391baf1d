/*
 * Serializes an XmlDocument to UTF-8 bytes: a byte order mark, the declaration, the optional
 * style-sheet instruction, then the element tree with two spaces of indent per level and CRLF line
 * ends. ByteSink grows one QByteArray and writes into it through a raw pointer, and putText turns
 * UTF-16 into UTF-8 with optional escaping. The tree is walked depth-first with an explicit stack
 * of open elements. A character that cannot be written marks the sink failed, which stops the walk
 * and makes writeXml return an empty array.
 */
#include "xml/XmlWriter.h"

#include "xml/XmlDocument.h"
#include "xml/XmlMarkup.h"

#include <cstring>

namespace tv {
namespace {

// Copies a literal without its terminating NUL; returns the end of the copy.
template <size_t N> char *copyLiteral(char *out, const char (&text)[N])
{
    // N counts the terminating NUL, so "&amp;" (N = 6) copies 5 bytes.
    std::memcpy(out, text, N - 1);
    return out + (N - 1);
}

// Appends to a QByteArray through a raw pointer; callers reserve room before each piece, so
// the bytes of a value are written without a check per character.
class ByteSink
{
public:
    // Resized rather than reserved, so data() is writable up to size(); m_bytes.size() acts as the
    // capacity and m_size as the length written.
    explicit ByteSink(qsizetype initial) { m_bytes.resize(initial); }

    void reserve(qsizetype more)
    {
        if (m_size + more <= m_bytes.size())
            return;
        // Doubles the capacity, or takes exactly what is needed if that is more: with 4096 bytes,
        // m_size 4000 and 200 more needed, it grows to 8192.
        qsizetype capacity = m_bytes.size() * 2;
        if (capacity < m_size + more)
            capacity = m_size + more;
        m_bytes.resize(capacity);
    }
    void put(char c)
    {
        reserve(1);
        m_bytes.data()[m_size++] = c;
    }
    void put(const char *text, qsizetype length)
    {
        reserve(length);
        std::memcpy(m_bytes.data() + m_size, text, size_t(length));
        m_size += length;
    }
    template <qsizetype N> void putLiteral(const char (&text)[N]) { put(text, N - 1); }
    void putIndent(int depth)
    {
        const qsizetype count = qsizetype(depth) * 2;
        reserve(count);
        std::memset(m_bytes.data() + m_size, ' ', size_t(count));
        m_size += count;
    }
    void putLineEnd() { putLiteral("\r\n"); }

    // UTF-8 of text; with escape, the five markup characters become their entity references.
    // A character XML cannot carry (a lone surrogate has not even a UTF-8 form) puts the sink
    // in its failed state.
    void putText(QStringView text, bool escape)
    {
        // Six bytes per UTF-16 unit covers the worst case ("&quot;" and "&apos;"); UTF-8 needs at
        // most 3 bytes per unit and 4 per surrogate pair, so the loop below needs no bounds
        // checks.
        reserve(text.size() * 6);
        char *out = m_bytes.data() + m_size;
        const char16_t *p = text.utf16();
        const char16_t *end = p + text.size();
        while (p < end) {
            const char16_t c = *p++;
            // Encoding stops at the first such unit; bytes already written stay counted, but
            // take() discards everything once failed.
            if (xmlmarkup::isUnwritableUnit(c)) {
                m_failed = true;
                break;
            }
            if (c < 0x80) {
                if (escape) {
                    switch (c) {
                    case u'&':
                        out = copyLiteral(out, "&amp;");
                        continue;
                    case u'<':
                        out = copyLiteral(out, "&lt;");
                        continue;
                    case u'>':
                        out = copyLiteral(out, "&gt;");
                        continue;
                    case u'\'':
                        out = copyLiteral(out, "&apos;");
                        continue;
                    case u'"':
                        out = copyLiteral(out, "&quot;");
                        continue;
                    default:
                        break;
                    }
                }
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDBFF && p < end && *p >= 0xDC00 && *p <= 0xDFFF) {
                // A high surrogate followed by a low one combines: 0xD83D, 0xDE00 gives 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
                const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*p++ - 0xDC00);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                // A low surrogate, or a high one with no low surrogate after it.
                m_failed = true;
                break;
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        // The real length follows the encoded bytes, which are usually fewer than the room
        // reserved.
        m_size = out - m_bytes.data();
    }

    void putAttributes(const XmlNode &node)
    {
        for (const XmlNode::Attribute &attribute : node.attributes()) {
            put(' ');
            // Names are written unescaped; only attribute values are escaped.
            putText(attribute.name, false);
            putLiteral("=\"");
            putText(attribute.value, true);
            put('"');
        }
    }

    bool failed() const { return m_failed; }

    // The bytes written; none once failed.
    QByteArray take()
    {
        if (m_failed)
            return QByteArray();
        // Cuts off the unused capacity left by reserve.
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
    bool m_failed = false;
};

void writeInstruction(ByteSink &sink, const XmlNode &node)
{
    sink.putLiteral("<?");
    sink.putText(node.name(), false);
    sink.putAttributes(node);
    sink.putLiteral("?>");
    sink.putLineEnd();
}

// Writes the start of an element; an element without children is written whole.
// Returns whether its children and end tag are still to come.
bool writeElementStart(ByteSink &sink, const XmlNode &node, int depth)
{
    sink.putIndent(depth);
    sink.put('<');
    sink.putText(node.name(), false);
    sink.putAttributes(node);
    if (!node.children().empty()) {
        sink.put('>');
        sink.putLineEnd();
        return true;
    }
    // An element without children and with an empty value becomes a self-closing tag.
    if (node.valueView().isEmpty()) {
        sink.putLiteral("/>");
    } else {
        sink.put('>');
        sink.putText(node.valueView(), true);
        sink.putLiteral("</");
        sink.putText(node.name(), false);
        sink.put('>');
    }
    sink.putLineEnd();
    return false;
}

void writeElementEnd(ByteSink &sink, const XmlNode &node, int depth)
{
    sink.putIndent(depth);
    sink.putLiteral("</");
    sink.putText(node.name(), false);
    sink.put('>');
    sink.putLineEnd();
}

} // namespace

QByteArray writeXml(const XmlDocument &document)
{
    ByteSink sink(4096);
    // The UTF-8 byte order mark.
    sink.putLiteral("\xEF\xBB\xBF");
    writeInstruction(sink, document.declaration());
    if (const XmlNode *styleSheet = document.styleSheetNode())
        writeInstruction(sink, *styleSheet);

    if (const XmlNode *root = document.root()) {
        // Depth-first without recursion: each open element remembers its next child.
        struct Open
        {
            const XmlNode *node;
            std::size_t nextChild;
        };
        std::vector<Open> open;
        if (writeElementStart(sink, *root, 0))
            open.push_back({root, 0});
        // Stops as soon as the sink fails, since take() will return nothing anyway.
        while (!open.empty() && !sink.failed()) {
            Open &top = open.back();
            const auto &children = top.node->children();
            // Children are indented one level per open ancestor: the root is at 0 and its children
            // at 1; the end tag uses depth - 1 to match its own start tag.
            const int depth = int(open.size());
            if (top.nextChild < children.size()) {
                // The index moves forward before the push, so the parent resumes at its next child
                // once this child's subtree is finished.
                const XmlNode *child = children[top.nextChild++].get();
                if (writeElementStart(sink, *child, depth))
                    open.push_back({child, 0});
            } else {
                writeElementEnd(sink, *top.node, depth - 1);
                open.pop_back();
            }
        }
    }
    return sink.take();
}

} // namespace tv
