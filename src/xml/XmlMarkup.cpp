#include "xml/XmlMarkup.h"

#include <algorithm>
#include <cstring>

namespace tv::xmlmarkup {
namespace {

bool equals(const char16_t *begin, const char16_t *end, const char *ascii)
{
    for (; begin < end; ++begin, ++ascii) {
        if (*ascii == '\0' || *begin != char16_t(*ascii))
            return false;
    }
    return *ascii == '\0';
}

int digitValue(char16_t c, int base)
{
    int value = -1;
    if (c >= u'0' && c <= u'9')
        value = c - u'0';
    else if (c >= u'a' && c <= u'f')
        value = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        value = c - u'A' + 10;
    return value < base ? value : -1;
}

// The character of the reference between "&" and ";", if it is one that is decoded.
// Stops at the first character that does not fit, so that scanning stays linear.
bool decodeReference(const char16_t *begin, const char16_t *end, char16_t &result)
{
    if (begin == end)
        return false;
    if (*begin != u'#') {
        static constexpr struct
        {
            const char *name;
            char16_t character;
        } names[] = {{"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"apos", u'\''}, {"quot", u'"'}};
        if (end - begin > 4)
            return false;
        for (const auto &entry : names) {
            if (equals(begin, end, entry.name)) {
                result = entry.character;
                return true;
            }
        }
        return false;
    }
    ++begin;
    int base = 10;
    if (begin < end && (*begin == u'x' || *begin == u'X')) {
        base = 16;
        ++begin;
    }
    if (begin == end)
        return false;
    unsigned value = 0;
    for (; begin < end; ++begin) {
        const int digit = digitValue(*begin, base);
        if (digit < 0)
            return false;
        value = value * unsigned(base) + unsigned(digit);
        if (value > 65534)
            return false;
    }
    // A surrogate code point is half a character: decoded, it would corrupt every file
    // written from the value. It stays as written, as references beyond the range do.
    if (value >= 0xD800 && value <= 0xDFFF)
        return false;
    result = char16_t(value);
    return true;
}

// Moves [first, last) to out, which is at or before first.
char16_t *moveDown(const char16_t *first, const char16_t *last, char16_t *out)
{
    const std::size_t count = std::size_t(last - first);
    if (out != first)
        std::memmove(out, first, count * sizeof(char16_t));
    return out + count;
}

} // namespace

bool isWritable(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (isUnwritableUnit(c))
            return false;
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c > 0xDBFF || p == end || *p < 0xDC00 || *p > 0xDFFF)
                return false;
            ++p;
        }
    }
    return true;
}

char16_t *decodeInPlace(char16_t *begin, char16_t *end)
{
    const char16_t *const stop = end;
    const char16_t *p = std::find(static_cast<const char16_t *>(begin), stop, u'&');
    if (p == stop)
        return end;
    char16_t *out = begin + (p - begin); // decoding only shrinks the text
    const char16_t *copied = p;
    const char16_t *semicolon = p; // the next ";" after the current "&", once searched
    for (; p < stop; p = std::find(p, stop, u'&')) {
        // A ";" found for an earlier "&" serves later ones too, so each character is searched
        // once: linear whatever the input.
        if (semicolon <= p)
            semicolon = std::find(p + 1, stop, u';');
        if (semicolon == stop)
            break; // no later ";": every remaining "&" stays as written
        char16_t character;
        if (decodeReference(p + 1, semicolon, character)) {
            out = moveDown(copied, p, out);
            *out++ = character;
            p = semicolon + 1;
            copied = p;
        } else {
            ++p; // stays as written; a reference may still start after this "&"
        }
    }
    return moveDown(copied, stop, out);
}

void appendDecoded(QString &out, const char16_t *begin, const char16_t *end)
{
    const qsizetype start = out.size();
    out.append(QStringView(begin, end - begin));
    char16_t *text = reinterpret_cast<char16_t *>(out.data());
    out.truncate(decodeInPlace(text + start, text + out.size()) - text);
}

QString decoded(const char16_t *begin, const char16_t *end)
{
    QString out;
    appendDecoded(out, begin, end);
    return out;
}

void readAttributes(const char16_t *p, const char16_t *end, XmlNode &node)
{
    while (p < end) {
        while (p < end && isBlank(*p))
            ++p;
        if (p == end)
            break;
        const char16_t *nameBegin = p;
        while (p < end && !isBlank(*p) && *p != u'=')
            ++p;
        const char16_t *nameEnd = p;
        const char16_t *afterName = p;
        while (p < end && isBlank(*p))
            ++p;
        QString value;
        if (p < end && *p == u'=') {
            ++p;
            while (p < end && isBlank(*p))
                ++p;
            if (p < end && (*p == u'"' || *p == u'\'')) {
                const char16_t quote = *p++;
                const char16_t *valueBegin = p;
                p = std::find(p, end, quote);
                value = decoded(valueBegin, p);
                if (p < end)
                    ++p;
            } else {
                const char16_t *valueBegin = p;
                while (p < end && !isBlank(*p))
                    ++p;
                value = decoded(valueBegin, p);
            }
        } else {
            p = afterName; // a name without "=": an attribute without value
        }
        if (nameEnd > nameBegin)
            node.appendAttribute(QStringView(nameBegin, nameEnd - nameBegin).toString(),
                                 std::move(value));
    }
}

} // namespace tv::xmlmarkup
