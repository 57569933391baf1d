#pragma once

// Small pieces of XML syntax shared by the reader and the decoder.

#include "xml/XmlNode.h"

#include <QString>

namespace tv::xmlmarkup {

// Blanks between markup.
inline bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// A UTF-16 unit XML cannot carry wherever it stands: a control character but tab, LF and CR,
// U+FFFE and U+FFFF. Surrogates are not among them; they are carried in pairs only.
inline bool isUnwritableUnit(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c >= 0xFFFE;
}

// Whether XML can carry every character of text: no unwritable unit and no surrogate outside
// a high-low pair.
bool isWritable(QStringView text);

// Decodes the entity references in [begin, end) in place and returns the new end: the five
// names, &#ddd; and &#xhhh; for code points 0 to 65534 but the surrogates D800 to DFFF. Any
// other reference stays as written, and so does an "&" without a later ";".
char16_t *decodeInPlace(char16_t *begin, char16_t *end);
// Appends [begin, end) to out with entity references decoded.
void appendDecoded(QString &out, const char16_t *begin, const char16_t *end);
QString decoded(const char16_t *begin, const char16_t *end);

// Reads name="value" pairs (either quote, blanks around "=") from the inside of a tag or a
// processing instruction and appends them to node with their values decoded.
void readAttributes(const char16_t *begin, const char16_t *end, XmlNode &node);

} // namespace tv::xmlmarkup
