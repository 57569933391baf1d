#include "xml/XmlReader.h"

#include "xml/XmlDecoder.h"
#include "xml/XmlMarkup.h"
#include "xml/XmlNodeArena.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The reader works on the decoded text with pointers and keeps its own stack of open
// elements, so neither depth nor size of the file can exhaust the call stack; every
// character is looked at a bounded number of times.
//
// Allocation is what costs most, so a file's elements live in one XmlNodeArena, names of
// the invoice format are static strings, and a value is no copy but a view of the decoded
// text (references decoded in place), which the document keeps; a value is copied only
// when asked for.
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

// Every message that names an element comes through here.
[[noreturn]] void failIn(const char *format, QStringView element)
{
    fail(QString::fromLatin1(format).arg(quotedInMessage(element)));
}

// Names are short; four characters at a time.
bool sameCharacters(const char16_t *a, const char16_t *b, qsizetype count)
{
    for (; count >= 4; a += 4, b += 4, count -= 4) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a, sizeof x);
        std::memcpy(&y, b, sizeof y);
        if (x != y)
            return false;
    }
    for (; count > 0; --count) {
        if (*a++ != *b++)
            return false;
    }
    return true;
}

bool equalsIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (sameCharacters(a.utf16(), b.utf16(), a.size()))
        return true;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Blanks, "/" and ">" end the name of a start tag.
constexpr std::array<bool, 128> startTagNameEnds = [] {
    std::array<bool, 128> ends{};
    for (const char c : {' ', '\t', '\r', '\n', '/', '>'})
        ends[std::size_t(c)] = true;
    return ends;
}();

bool endsStartTagName(char16_t c)
{
    return c < 128 && startTagNameEnds[c];
}

// Moves p to the first "<" at or after it, or to end.
char16_t *findLessThan(char16_t *p, char16_t *end)
{
#ifdef __SSE2__
    const __m128i lessThan = _mm_set1_epi16(u'<');
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned hits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, lessThan)));
        if (hits)
            return p + __builtin_ctz(hits) / 2;
    }
#endif
    return std::find(p, end, u'<');
}

// Moves p to the first "<" at or after it, or to end; tells whether an "&" came before.
char16_t *findMarkup(char16_t *p, char16_t *end, bool &hasReference)
{
#ifdef __SSE2__
    const __m128i lessThan = _mm_set1_epi16(u'<');
    const __m128i ampersand = _mm_set1_epi16(u'&');
    for (; end - p >= 8; p += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const unsigned hits = unsigned(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi16(chunk, lessThan), _mm_cmpeq_epi16(chunk, ampersand))));
        if (hits) {
            p += __builtin_ctz(hits) / 2;
            if (*p == u'<')
                return p;
            hasReference = true;
            return findLessThan(p + 1, end);
        }
    }
#endif
    for (; p < end && *p != u'<'; ++p)
        hasReference |= *p == u'&';
    return p;
}

// Element names repeat all through a file. The names of the invoice format are static
// strings (copies of them touch no reference count); any other name is made once per file.
class NameCache
{
public:
    QString get(QStringView name)
    {
        const std::size_t slot =
            (std::size_t(name.size()) * 31 + name.front().unicode() * 7 + name.back().unicode()) %
            m_slots.size();
        QString &cached = m_slots[slot];
        if (cached.size() != name.size() ||
            !sameCharacters(name.utf16(), QStringView(cached).utf16(), name.size()))
            cached = make(name);
        return cached;
    }

private:
    static QString make(QStringView name)
    {
        static constexpr std::u16string_view known[] = {
            u"Invoice",       u"Me",       u"Customer",      u"Pos",         u"Name",
            u"Street",        u"ZIP",      u"City",          u"State",       u"Country",
            u"Email",         u"Phone",    u"Fax",           u"Mobile",      u"AccountNumber",
            u"BankCode",      u"BankName", u"BIC",           u"IBAN",        u"ATU",
            u"Salutation",    u"Kind",     u"InvoiceNumber", u"InvoiceDate", u"Subject",
            u"Currency",      u"Text",     u"Amount",        u"TotalName",   u"Total",
            u"PleasePayHere", u"Comment",  u"Greetings",     u"Signature",
        };
        for (const std::u16string_view &candidate : known) {
            if (QStringView(candidate) == name)
                return QString::fromRawData(reinterpret_cast<const QChar *>(candidate.data()),
                                            qsizetype(candidate.size()));
        }
        return name.toString();
    }

    std::array<QString, 64> m_slots;
};

class Parser
{
public:
    explicit Parser(QString text)
        : m_text(std::move(text)), m_p(reinterpret_cast<char16_t *>(m_text.data())),
          m_end(m_p + m_text.size())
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
    bool collectsText() const { return m_collectsText; }

    char16_t *find(std::u16string_view needle) const
    {
        const std::u16string_view rest(m_p, std::size_t(m_end - m_p));
        const std::size_t at = rest.find(needle);
        return at == std::u16string_view::npos ? nullptr : m_p + at;
    }
    bool startsWith(std::u16string_view prefix) const
    {
        return std::u16string_view(m_p, std::size_t(m_end - m_p)).starts_with(prefix);
    }
    // The file ended inside a construct: an error inside an element, the end at top level.
    bool unterminated()
    {
        if (!atTopLevel())
            failIn("Missing close tag in element %1", currentName());
        m_p = m_end;
        return false;
    }

    void addText(char16_t *begin, char16_t *end, bool decodeEntities);
    void clearText()
    {
        if (m_textMode == TextMode::Built)
            m_builtText.clear();
        m_textMode = TextMode::None;
    }
    void takeTextInto(XmlNode &node);

    bool readMarkup();
    bool readStartTag();
    bool readEndTag();
    bool readInstruction(bool first);
    bool readDeclaration(); // "<!" constructs

    void openElement(QStringView name, bool empty, const char16_t *attributesBegin,
                     const char16_t *attributesEnd);
    void closeElement();

    // The decoded file, ours to decode references in place; the document keeps it, as the
    // values refer to it.
    QString m_text;
    char16_t *m_p;
    char16_t *const m_end;

    XmlDocument m_document;
    XmlNodeArena m_arena;
    std::vector<Open> m_open;
    // The innermost open element is kept and has no children yet, so its text is its value.
    bool m_collectsText = false;
    // Owns every element read: an open element's children follow it here until it closes.
    std::vector<std::unique_ptr<XmlNode>> m_children;
    bool m_rootSeen = false;
    bool m_markupSeen = false;
    NameCache m_names;

    // Text of the innermost open element: one piece as a view, or built up in m_builtText.
    enum class TextMode
    {
        None,
        View,
        Built
    };
    TextMode m_textMode = TextMode::None;
    char16_t *m_viewBegin = nullptr;
    char16_t *m_viewEnd = nullptr;
    QString m_builtText;
};

void Parser::addText(char16_t *begin, char16_t *end, bool decodeEntities)
{
    if (m_textMode == TextMode::None) {
        m_textMode = TextMode::View;
        m_viewBegin = begin;
        m_viewEnd = decodeEntities ? xmlmarkup::decodeInPlace(begin, end) : end;
        return;
    }
    if (m_textMode == TextMode::View)
        m_builtText = QStringView(m_viewBegin, m_viewEnd - m_viewBegin).toString();
    m_textMode = TextMode::Built;
    if (decodeEntities)
        xmlmarkup::appendDecoded(m_builtText, begin, end);
    else
        m_builtText.append(QStringView(begin, end - begin));
}

// The element's text as its value: a view of the decoded text when it is one piece.
void Parser::takeTextInto(XmlNode &node)
{
    if (m_textMode == TextMode::View) {
        const QStringView text(m_viewBegin, m_viewEnd - m_viewBegin);
        if (text.isEmpty())
            node.setValue(text.toString());
        else
            node.setValueView(text);
    } else if (m_textMode == TextMode::Built) {
        node.setValue(std::move(m_builtText));
    } else {
        node.setValue(QString());
    }
    clearText();
}

XmlDocument Parser::parse()
{
    while (m_p < m_end) {
        if (collectsText()) {
            char16_t *textBegin = m_p;
            bool hasReference = false;
            m_p = findMarkup(m_p, m_end, hasReference);
            if (m_p > textBegin)
                addText(textBegin, m_p, hasReference);
        } else {
            m_p = findLessThan(m_p, m_end);
        }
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
    m_document.keepText(std::move(m_text));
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
    while (m_p < m_end && !endsStartTagName(*m_p))
        ++m_p;
    if (m_p == nameBegin)
        fail(QStringLiteral("Missing element name"));
    const QStringView name(nameBegin, m_p - nameBegin);

    // The tag ends at the first ">" outside quotes.
    const char16_t *attributesBegin = m_p;
    if (m_p < m_end && *m_p != u'>') {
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
        node = new (m_arena) XmlNode(m_names.get(name));
        m_children.emplace_back(node);
        if (attributesBegin < attributesEnd)
            xmlmarkup::readAttributes(attributesBegin, attributesEnd, *node);
    }
    if (atTopLevel()) {
        m_rootSeen = true;
    } else {
        m_open.back().hasChildren = true;
        clearText(); // the parent's own text is dropped once it has children
    }
    m_collectsText = false;
    if (!empty) {
        m_open.push_back({node, name, m_children.size(), false});
        m_collectsText = node != nullptr;
    }
}

bool Parser::readEndTag()
{
    ++m_p;
    // Mostly the end tag names the open element exactly and is followed by ">".
    if (!atTopLevel()) {
        const QStringView open = currentName();
        const qsizetype length = open.size();
        if (m_end - m_p > length && m_p[length] == u'>' &&
            sameCharacters(open.utf16(), m_p, length)) {
            m_p += length + 1;
            closeElement();
            return true;
        }
    }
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
    const Open &open = m_open.back();
    if (open.node) {
        const std::size_t count = m_children.size() - open.firstChild;
        if (count > 0) {
            const auto first = m_children.begin() + std::ptrdiff_t(open.firstChild);
            open.node->appendChildren(first, m_children.end());
            m_children.erase(first, m_children.end());
        } else {
            takeTextInto(*open.node);
        }
    }
    m_open.pop_back();
    m_collectsText = false; // the parent, if any, has this element as a child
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
    m_p += close - m_p + 2;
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
    if (startsWith(u"!--")) {
        m_p += 3;
        char16_t *close = find(u"-->");
        if (!close)
            return unterminated();
        m_p = close + 3;
        return true;
    }
    if (startsWith(u"![CDATA[")) {
        m_p += 8;
        char16_t *close = find(u"]]>");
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
        } else if (c == u'<' && depth > 0 && startsWith(u"<!--")) {
            m_p += 4;
            char16_t *close = find(u"-->");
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
    return Parser(decodeXmlBytes(bytes)).parse();
}

} // namespace tv
