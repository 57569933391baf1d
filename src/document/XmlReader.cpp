#include "XmlReader.h"

#include "XmlDecoder.h"
#include "XmlMarkup.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

// The reader works on the decoded text with pointers and keeps its own stack of open
// elements, so neither depth nor size of the file can exhaust the call stack; every
// character is looked at a bounded number of times.
//
// What the writer never produces:
// - comments, the document type declaration (with its internal subset) and processing
//   instructions other than the first top-level xml-stylesheet are skipped;
// - CDATA sections count as text, taken as written;
// - an element's value is its text only while it has no child elements: text mixed with
//   children is dropped, as blanks between children are;
// - text outside the root element is ignored; elements after the root are read for
//   well-formedness and not kept.

namespace tv {
namespace {

using xmlmarkup::isBlank;

[[noreturn]] void fail(const QString &message)
{
    throw XmlError(message);
}

[[noreturn]] void failIn(const char *format, QStringView element)
{
    fail(QString::fromLatin1(format).arg(element));
}

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (std::equal(a.begin(), a.end(), b.begin()))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Element names repeat all through a file; sharing one QString per name spares an
// allocation for every element.
class NameCache
{
public:
    QString get(QStringView name)
    {
        const std::size_t slot =
            (std::size_t(name.size()) * 31 + name.front().unicode() * 7 + name.back().unicode()) %
            m_slots.size();
        QString &cached = m_slots[slot];
        if (cached.size() != name.size() || QStringView(cached) != name)
            cached = name.toString();
        return cached;
    }

private:
    std::array<QString, 128> m_slots;
};

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_begin(QStringView(text).utf16()), m_p(m_begin), m_end(m_begin + text.size())
    {
    }

    XmlDocument parse();

private:
    struct Open
    {
        XmlNode *node; // nullptr for an element after the root, which is not kept
        QStringView name;
        std::size_t firstChild; // its children's place in m_children
        bool hasChildren;
    };

    bool atTopLevel() const { return m_open.empty(); }
    QStringView currentName() const { return m_open.back().name; }
    bool collectsText() const
    {
        return !m_open.empty() && m_open.back().node && !m_open.back().hasChildren;
    }

    const char16_t *find(std::u16string_view needle) const
    {
        const std::u16string_view rest(m_p, std::size_t(m_end - m_p));
        const std::size_t at = rest.find(needle);
        return at == std::u16string_view::npos ? nullptr : m_p + at;
    }
    // The file ended inside a construct: an error inside an element, the end at top level.
    bool unterminated()
    {
        if (!atTopLevel())
            failIn("Missing close tag in element %1", currentName());
        m_p = m_end;
        return false;
    }

    void addText(const char16_t *begin, const char16_t *end, bool decodeEntities);
    void clearText()
    {
        m_textMode = TextMode::None;
        m_text.clear();
    }
    QString takeText();

    bool readMarkup();
    bool readStartTag();
    bool readEndTag();
    bool readInstruction(bool first);
    bool readDeclaration(); // "<!" constructs

    void openElement(QStringView name, bool empty, const char16_t *attributesBegin,
                     const char16_t *attributesEnd);
    void closeElement();

    const char16_t *const m_begin;
    const char16_t *m_p;
    const char16_t *const m_end;

    XmlDocument m_document;
    std::vector<Open> m_open;
    // Owns every element read: an open element's children follow it here until it closes.
    std::vector<std::unique_ptr<XmlNode>> m_children;
    bool m_rootSeen = false;
    bool m_markupSeen = false;
    NameCache m_names;

    // Text of the innermost open element: one piece as a view, or built up in m_text.
    enum class TextMode
    {
        None,
        View,
        Built
    };
    TextMode m_textMode = TextMode::None;
    const char16_t *m_viewBegin = nullptr;
    const char16_t *m_viewEnd = nullptr;
    QString m_text;
};

void Parser::addText(const char16_t *begin, const char16_t *end, bool decodeEntities)
{
    if (m_textMode == TextMode::None && !decodeEntities) {
        m_textMode = TextMode::View;
        m_viewBegin = begin;
        m_viewEnd = end;
        return;
    }
    if (m_textMode == TextMode::View)
        m_text = QStringView(m_viewBegin, m_viewEnd - m_viewBegin).toString();
    m_textMode = TextMode::Built;
    if (decodeEntities)
        xmlmarkup::appendDecoded(m_text, begin, end);
    else
        m_text.append(QStringView(begin, end - begin));
}

QString Parser::takeText()
{
    QString text;
    if (m_textMode == TextMode::View)
        text = QStringView(m_viewBegin, m_viewEnd - m_viewBegin).toString();
    else if (m_textMode == TextMode::Built)
        text = std::move(m_text);
    clearText();
    return text;
}

XmlDocument Parser::parse()
{
    while (m_p < m_end) {
        const char16_t *textBegin = m_p;
        bool hasReference = false;
        while (m_p < m_end && *m_p != u'<') {
            hasReference |= *m_p == u'&';
            ++m_p;
        }
        if (m_p > textBegin && collectsText())
            addText(textBegin, m_p, hasReference);
        if (m_p == m_end)
            break;
        if (!readMarkup())
            break;
    }
    if (!atTopLevel())
        failIn("Missing close tag in element %1", currentName());
    if (!m_rootSeen)
        fail(QStringLiteral("No root element found in xml"));
    m_document.setRoot(std::move(m_children.front()));
    return std::move(m_document);
}

// At a "<". Returns false when the file ends at top level.
bool Parser::readMarkup()
{
    ++m_p;
    if (m_p == m_end) {
        if (atTopLevel())
            return false;
        failIn("Missing data after \"<\" in element %1", currentName());
    }
    const bool first = !m_markupSeen;
    m_markupSeen = true;
    switch (*m_p) {
    case u'/':
        return readEndTag();
    case u'?':
        return readInstruction(first);
    case u'!':
        return readDeclaration();
    default:
        return readStartTag();
    }
}

bool Parser::readStartTag()
{
    while (m_p < m_end && isBlank(*m_p))
        ++m_p;
    if (m_p == m_end) {
        if (atTopLevel())
            return false;
        failIn("Missing data after \"<\" in element %1", currentName());
    }
    const char16_t *nameBegin = m_p;
    while (m_p < m_end && !isBlank(*m_p) && *m_p != u'/' && *m_p != u'>')
        ++m_p;
    if (m_p == nameBegin)
        fail(QStringLiteral("Missing element name"));
    const QStringView name(nameBegin, m_p - nameBegin);

    // The tag ends at the first ">" outside quotes.
    const char16_t *attributesBegin = m_p;
    char16_t quote = 0;
    for (; m_p < m_end; ++m_p) {
        const char16_t c = *m_p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            break;
        }
    }
    if (m_p == m_end)
        failIn("Missing close tag in element %1", name);
    const bool empty = m_p > attributesBegin && m_p[-1] == u'/';
    const char16_t *attributesEnd = empty ? m_p - 1 : m_p;
    ++m_p;
    openElement(name, empty, attributesBegin, attributesEnd);
    return true;
}

void Parser::openElement(QStringView name, bool empty, const char16_t *attributesBegin,
                         const char16_t *attributesEnd)
{
    XmlNode *node = nullptr;
    const bool keep = atTopLevel() ? !m_rootSeen : m_open.back().node != nullptr;
    if (keep) {
        auto owned = std::make_unique<XmlNode>(m_names.get(name));
        node = owned.get();
        m_children.push_back(std::move(owned));
        if (attributesBegin < attributesEnd)
            xmlmarkup::readAttributes(attributesBegin, attributesEnd, *node);
    }
    if (atTopLevel()) {
        m_rootSeen = true;
    } else {
        m_open.back().hasChildren = true;
        clearText(); // the parent's own text is dropped once it has children
    }
    if (!empty)
        m_open.push_back({node, name, m_children.size(), false});
}

bool Parser::readEndTag()
{
    ++m_p;
    const char16_t *nameBegin = m_p;
    while (m_p < m_end && !isBlank(*m_p) && *m_p != u'>')
        ++m_p;
    const QStringView name(nameBegin, m_p - nameBegin);
    while (m_p < m_end && isBlank(*m_p))
        ++m_p;
    if (atTopLevel()) {
        // An end tag without an open element: nothing to close, skip it.
        m_p = std::find(m_p, m_end, u'>');
        if (m_p == m_end)
            return false;
        ++m_p;
        return true;
    }
    if (m_p == m_end || *m_p != u'>')
        failIn("Missing \">\" in close tag of element %1", currentName());
    ++m_p;
    if (!equalsIgnoringCase(name, currentName()))
        failIn("Incorrect close tag in element %1", currentName());
    closeElement();
    return true;
}

void Parser::closeElement()
{
    const Open open = m_open.back();
    m_open.pop_back();
    if (open.node) {
        const std::size_t count = m_children.size() - open.firstChild;
        if (count > 0) {
            open.node->reserveChildren(count);
            for (std::size_t i = open.firstChild; i < m_children.size(); ++i)
                open.node->appendChild(std::move(m_children[i]));
            m_children.resize(open.firstChild);
        } else {
            open.node->setValue(takeText());
        }
    }
    clearText();
}

// "<?": the declaration (only as the first markup), the first top-level style-sheet
// instruction, or an instruction to skip.
bool Parser::readInstruction(bool first)
{
    ++m_p;
    const char16_t *targetBegin = m_p;
    while (m_p < m_end && !isBlank(*m_p) && *m_p != u'?')
        ++m_p;
    const QStringView target(targetBegin, m_p - targetBegin);
    const char16_t *close = find(u"?>");
    if (!close)
        return unterminated();
    const char16_t *contentBegin = m_p;
    m_p = close + 2;
    if (!atTopLevel())
        return true;
    XmlNode *node = nullptr;
    if (first && equalsIgnoringCase(target, u"xml")) {
        node = &m_document.declaration();
        node->clearAttributes();
    } else if (!m_document.styleSheetNode() && equalsIgnoringCase(target, u"xml-stylesheet")) {
        node = &m_document.ensureStyleSheetNode();
    }
    if (node)
        xmlmarkup::readAttributes(contentBegin, close, *node);
    return true;
}

// "<!": a comment, a CDATA section, or a declaration such as DOCTYPE.
bool Parser::readDeclaration()
{
    const std::u16string_view rest(m_p, std::size_t(m_end - m_p));
    if (rest.starts_with(u"!--")) {
        m_p += 3;
        const char16_t *close = find(u"-->");
        if (!close)
            return unterminated();
        m_p = close + 3;
        return true;
    }
    if (rest.starts_with(u"![CDATA[")) {
        m_p += 8;
        const char16_t *close = find(u"]]>");
        if (!close)
            return unterminated();
        if (collectsText())
            addText(m_p, close, false);
        m_p = close + 3;
        return true;
    }
    // Up to the ">" that is outside quotes and outside the internal subset's brackets;
    // comments inside the subset may hold either.
    ++m_p;
    int depth = 0;
    char16_t quote = 0;
    while (m_p < m_end) {
        const char16_t c = *m_p;
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (depth > 0)
                --depth;
        } else if (c == u'>' && depth == 0) {
            ++m_p;
            return true;
        } else if (c == u'<' && depth > 0 &&
                   std::u16string_view(m_p, std::size_t(m_end - m_p)).starts_with(u"<!--")) {
            m_p += 4;
            const char16_t *close = find(u"-->");
            if (!close)
                break;
            m_p = close + 3;
            continue;
        }
        ++m_p;
    }
    return unterminated();
}

} // namespace

XmlDocument readXml(const QByteArray &bytes)
{
    const QString text = decodeXmlBytes(bytes);
    return Parser(text).parse();
}

} // namespace tv
