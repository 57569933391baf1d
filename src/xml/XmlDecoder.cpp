/*
 * Turns the raw bytes of an invoice file into text. detect looks at the first bytes and chooses
 * UTF-16 in either byte order, UTF-8 with a mark, Windows-1252, or refusal, and UTF-16 goes
 * straight to decodeUtf16. Other bytes are read as Windows-1252 and switch to UTF-8 right after a
 * leading XML declaration that names UTF-8, as found by utf8Start. A marked UTF-8 file is UTF-8
 * throughout. Both single-byte paths write into one buffer of one unit per byte, which is trimmed
 * to what was written.
 */
#include "xml/XmlDecoder.h"

#include "xml/XmlMarkup.h"

#include <QStringView>

#include <algorithm>
#include <cstring>
#include <initializer_list>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tv {
namespace {

// Refused makes decodeXmlBytes throw. The two UTF-16 cases go to decodeUtf16, and Utf8 and Ansi
// share the single-byte path.
enum class Encoding
{
    Refused,
    Utf16BigEndian,
    Utf16LittleEndian,
    Utf8,
    Ansi
};

// markSize is the number of leading bytes to skip: the length of a byte order mark, or 0 when the
// text starts with its own markup.
struct Detected
{
    Encoding encoding;
    qsizetype markSize;
};

// Returns false when the data is shorter than the row, so a short file is never read past its end.
bool startsWith(const uchar *data, qsizetype size, std::initializer_list<uchar> row)
{
    return size >= qsizetype(row.size()) && std::equal(row.begin(), row.end(), data);
}

// The first row that the leading bytes match; a row compares only the bytes it gives.
Detected detect(const uchar *d, qsizetype n)
{
    if (n == 0)
        return {Encoding::Refused, 0};
    // These four-byte rows share their first two bytes with the two-byte marks below. Testing them
    // first keeps them refused instead of being read as UTF-16.
    if (startsWith(d, n, {0x00, 0x00, 0xFE, 0xFF}) || startsWith(d, n, {0xFF, 0xFE, 0x00, 0x00}) ||
        startsWith(d, n, {0x00, 0x00, 0xFF, 0xFE}) || startsWith(d, n, {0xFE, 0xFF, 0x00, 0x00}))
        return {Encoding::Refused, 0};
    if (startsWith(d, n, {0xFE, 0xFF}))
        return {Encoding::Utf16BigEndian, 2};
    if (startsWith(d, n, {0xFF, 0xFE}))
        return {Encoding::Utf16LittleEndian, 2};
    if (startsWith(d, n, {0xEF, 0xBB, 0xBF}))
        return {Encoding::Utf8, 3};
    if (startsWith(d, n, {0x00, 0x00, 0x00, 0x3C}) || startsWith(d, n, {0x3C, 0x00, 0x00, 0x00}) ||
        startsWith(d, n, {0x00, 0x00, 0x3C, 0x00}) || startsWith(d, n, {0x00, 0x3C, 0x00, 0x00}))
        return {Encoding::Refused, 0};
    // Rows without a mark report markSize 0, so the bytes of the declaration stay in the decoded
    // text.
    if (startsWith(d, n, {0x00, 0x3C, 0x00, 0x3F}))
        return {Encoding::Utf16BigEndian, 0};
    if (startsWith(d, n, {0x3C, 0x00, 0x3F, 0x00}))
        return {Encoding::Utf16LittleEndian, 0};
    if (startsWith(d, n, {0x3C, 0x3F, 0x78, 0x6D}))
        return {Encoding::Ansi, 0};
    if (startsWith(d, n, {0x4C, 0x6F, 0xA7, 0x94}))
        return {Encoding::Refused, 0};
    // Any other start, including a file of a single byte, is read as Windows-1252.
    return {Encoding::Ansi, 0};
}

QString decodeUtf16(const uchar *p, qsizetype n, bool bigEndian)
{
    // A trailing odd byte cannot form a unit, so it becomes one U+FFFD at the end. For example, 5
    // bytes give 2 units plus the replacement, 3 units in all.
    const qsizetype units = n / 2;
    const bool oddByte = n % 2 != 0;
    QString text(units + (oddByte ? 1 : 0), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < units; ++i, p += 2)
        out[i] = bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t((p[1] << 8) | p[0]);
    // Surrogates must come in pairs.
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t c = out[i];
        if (c < 0xD800 || c > 0xDFFF)
            continue;
        // A high surrogate followed by a low one is kept, and the pair is skipped. A lone high
        // surrogate, or a low surrogate reached here, becomes U+FFFD.
        if (c <= 0xDBFF && i + 1 < units && out[i + 1] >= 0xDC00 && out[i + 1] <= 0xDFFF)
            ++i;
        else
            out[i] = 0xFFFD;
    }
    if (oddByte)
        out[units] = 0xFFFD;
    return text;
}

// Windows-1252; its five unassigned bytes keep their C1 control code points.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t *decodeWindows1252(const uchar *p, const uchar *end, char16_t *out)
{
    // Bytes 0x80 to 0x9F come from the table, and every other byte becomes the code point of the
    // same value.
    for (; p < end; ++p)
        *out++ = (*p >= 0x80 && *p < 0xA0) ? windows1252High[*p - 0x80] : char16_t(*p);
    return out;
}

// UTF-8 with each maximal invalid subpart replaced by one U+FFFD. Needs room for one unit
// per byte.
char16_t *decodeUtf8(const uchar *p, const uchar *end, char16_t *out)
{
    while (p < end) {
#ifdef __SSE2__
        // Runs of ASCII, sixteen bytes at a time.
        while (end - p >= 16) {
            // movemask collects the top bit of each byte. Any set bit means a non-ASCII byte, so
            // this chunk is left to the byte-by-byte code below.
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            if (_mm_movemask_epi8(chunk) != 0)
                break;
            const __m128i zero = _mm_setzero_si128();
            // Interleaving with zero widens each byte to a 16-bit unit: eight units come from the
            // low half and eight from the high half.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(chunk, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(chunk, zero));
            p += 16;
            out += 16;
        }
        // The fast loop can consume every byte, and without this check *p would read past end.
        if (p == end)
            break;
#endif
        const uchar lead = *p;
        if (lead < 0x80) {
            *out++ = lead;
            ++p;
            continue;
        }
        int trailing;
        uchar low = 0x80;
        uchar high = 0xBF;
        char32_t code;
        // Leads C0, C1 and F5 to FF, and stray continuation bytes 80 to BF, fall to the else
        // branch and give one U+FFFD for that byte alone.
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            code = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            code = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing beyond U+10FFFF
        } else {
            *out++ = 0xFFFD;
            ++p;
            continue;
        }
        const uchar *q = p + 1;
        int read = 0;
        // For example, E2 82 AC starts with code 2, becomes 0x82 after the first trailing byte and
        // 0x20AC after the second.
        for (; read < trailing && q < end; ++read, ++q) {
            const uchar b = *q;
            if (b < low || b > high)
                break;
            // Only the byte right after the lead has the narrower range; later bytes take the full
            // 80 to BF range.
            low = 0x80;
            high = 0xBF;
            code = (code << 6) | (b & 0x3F);
        }
        // p stops at the first byte that did not fit, so that byte is read again as a lead. For
        // example, E2 82 41 gives one U+FFFD and then 'A'.
        p = q;
        if (read < trailing) {
            *out++ = 0xFFFD;
        } else if (code < 0x10000) {
            *out++ = char16_t(code);
        } else {
            // Above U+FFFF the code becomes a surrogate pair. For example, U+1F600 minus 0x10000
            // is 0xF600, which gives D83D and DE00. Four bytes give two units, so one unit per
            // byte is still enough room.
            code -= 0x10000;
            *out++ = char16_t(0xD800 + (code >> 10));
            *out++ = char16_t(0xDC00 + (code & 0x3FF));
        }
    }
    return out;
}

bool isBlankByte(uchar c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// lower must already be in lower case, since only the bytes at p are folded.
bool equalsIgnoringAsciiCase(const uchar *p, const char *lower, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        uchar c = p[i];
        if (c >= 'A' && c <= 'Z')
            c = uchar(c + ('a' - 'A'));
        if (c != uchar(lower[i]))
            return false;
    }
    return true;
}

// Where the text turns to UTF-8: just past "?>" of a leading XML declaration whose
// encoding is "UTF-8" (capitals ignored); 0 when it never does.
qsizetype utf8Start(const uchar *d, qsizetype n)
{
    qsizetype start = 0;
    while (start < n && isBlankByte(d[start]))
        ++start;
    // At least six bytes are needed so that the byte after "<?xml" can be read. That byte must be
    // a blank or "?", so a longer name starting with xml does not count.
    if (n - start < 6 || !equalsIgnoringAsciiCase(d + start, "<?xml", 5) ||
        !(isBlankByte(d[start + 5]) || d[start + 5] == '?'))
        return 0;
    const uchar *contentBegin = d + start + 5;
    const uchar *close = nullptr;
    // The first "?>" ends the declaration. The condition p + 1 < d + n keeps p[1] inside the data.
    for (const uchar *p = contentBegin; p + 1 < d + n; ++p) {
        if (p[0] == '?' && p[1] == '>') {
            close = p;
            break;
        }
    }
    if (!close)
        return 0;
    // The declaration is decoded as Windows-1252 so that readAttributes can parse it as UTF-16
    // text.
    QString content(close - contentBegin, Qt::Uninitialized);
    decodeWindows1252(contentBegin, close, reinterpret_cast<char16_t *>(content.data()));
    XmlNode declaration;
    const char16_t *c = QStringView(content).utf16();
    xmlmarkup::readAttributes(c, c + content.size(), declaration);
    const QString encoding = declaration.readAttributeString(u"encoding");
    // A missing encoding, or any other one, leaves the whole file as Windows-1252.
    if (encoding.compare(QLatin1StringView("UTF-8"), Qt::CaseInsensitive) != 0)
        return 0;
    // For example, <?xml version="1.0" encoding="utf-8"?> at the very start returns 38, the offset
    // of the first UTF-8 byte.
    return close + 2 - d;
}

} // namespace

QString decodeXmlBytes(const QByteArray &bytes)
{
    const uchar *d = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    const Detected detected = detect(d, n);
    switch (detected.encoding) {
    case Encoding::Refused:
        throw XmlError(QStringLiteral("Unsupported string encoding"));
    case Encoding::Utf16BigEndian:
    case Encoding::Utf16LittleEndian:
        // Only the mark, if any, is skipped; an odd last byte still reaches decodeUtf16.
        return decodeUtf16(d + detected.markSize, n - detected.markSize,
                           detected.encoding == Encoding::Utf16BigEndian);
    case Encoding::Utf8:
    case Encoding::Ansi:
        break;
    }
    // With a mark, UTF-8 starts after its 3 bytes, so the mark is left out of the text. Without a
    // mark, utf8Start decides where UTF-8 begins.
    const qsizetype utf8From =
        detected.encoding == Encoding::Utf8 ? detected.markSize : utf8Start(d, n);
    // One unit per byte is enough for both: UTF-8 never needs more units than bytes.
    QString text(n, Qt::Uninitialized);
    char16_t *begin = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = begin;
    // The Windows-1252 part stops where UTF-8 begins, or covers every byte when utf8From is 0. A
    // marked UTF-8 file skips this part.
    if (detected.encoding == Encoding::Ansi)
        out = decodeWindows1252(d, d + (utf8From > 0 ? utf8From : n), out);
    if (utf8From > 0)
        out = decodeUtf8(d + utf8From, d + n, out);
    // Both decoders return their end pointer, so truncating drops the units that were reserved but
    // never written.
    text.truncate(out - begin);
    return text;
}

} // namespace tv
