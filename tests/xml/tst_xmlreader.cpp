/*
 * Tests for decodeXmlBytes and readXml. decodeXmlBytes turns raw bytes into text: it honours a
 * byte order mark, infers a byte order when there is none, reads a declared UTF-8 encoding, and
 * otherwise reads Windows-1252, putting U+FFFD in place of malformed data. readXml takes the same
 * raw bytes and builds an XmlDocument with a declaration, an optional style sheet node and one
 * root, or throws an XmlError. Two helpers turn a read into either its error message or the root's
 * value, so most slots only compare strings. The rows cover encodings, error messages, name
 * quoting, entity references, attributes, skipped markup, and very large or deep inputs.
 */
#include "xml/XmlDecoder.h"
#include "xml/XmlReader.h"

#include <QTest>

using namespace tv;

namespace {

// The reader's message, or "no error".
QString readError(const QByteArray &bytes)
{
    // Only XmlError is caught; any other exception leaves the helper and fails the test instead of
    // being turned into a message.
    try {
        readXml(bytes);
    } catch (const XmlError &error) {
        return error.message();
    }
    return QStringLiteral("no error");
}

QString rootValue(const QByteArray &bytes)
{
    // root() is dereferenced without a check, so every input given here must contain a root
    // element; readXml reports a file without one as an error instead.
    const XmlDocument document = readXml(bytes);
    return document.root()->value();
}

QByteArray hex(const char *digits)
{
    // Lets byte-level rows be written as pairs of hex digits.
    return QByteArray::fromHex(digits);
}

} // namespace

class TestXmlReader : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data();
    void decoding();
    void refusedEncodings_data();
    void refusedEncodings();
    void encodingsReadAlike_data();
    void encodingsReadAlike();
    void errors_data();
    void errors();
    void quotedNames_data();
    void quotedNames();
    void hugeNames_data();
    void hugeNames();
    void entities_data();
    void entities();
    void attributes();
    void styleSheetInstruction_data();
    void styleSheetInstruction();
    void declaration();
    void skippedMarkup();
    void valuesAndMixedContent_data();
    void valuesAndMixedContent();
    void namesIgnoreCase();
    void furtherTopLevelElementsAreNotKept();
    void valuesOutliveTheDocument();
    void millionLevelsDeep();
    void millionLevelsDeepTruncated();
    void hundredMegabyteValue();
};

void TestXmlReader::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Each expected text omits the byte order mark, so the mark selects the decoding without
    // appearing in the result.
    QTest::newRow("utf-16 big-endian with mark")
        << hex("feff003c0061003e00e9003c002f0061003e") << QStringLiteral("<a>é</a>");
    QTest::newRow("utf-16 little-endian with mark")
        << hex("fffe3c0061003e00e9003c002f0061003e00") << QStringLiteral("<a>é</a>");
    QTest::newRow("utf-8 with mark")
        << hex("efbbbf") + "<a>\xC3\xA9</a>" << QStringLiteral("<a>é</a>");
    // Without a mark, the byte order has to be inferred from the start of the data; the expected
    // text shows the declaration read correctly.
    QTest::newRow("utf-16 big-endian without mark")
        << hex("003c003f0078006d006c003f003e00e9") << QStringLiteral("<?xml?>é");
    QTest::newRow("utf-16 little-endian without mark")
        << hex("3c003f0078006d006c003f003e00e900") << QStringLiteral("<?xml?>é");
    QTest::newRow("declared utf-8")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>\xC3\xA9</a>")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>é</a>");
    QTest::newRow("declared utf-8, lower case, single quotes, blanks")
        << QByteArray("<?xml version='1.0' encoding = 'utf-8' ?>\xC3\xA9")
        << QStringLiteral("<?xml version='1.0' encoding = 'utf-8' ?>é");
    // The 8-bit byte inside the declaration reads as "é", while the "é" after the declaration
    // comes from two UTF-8 bytes. The declaration is thus read before the declared encoding
    // applies to the rest.
    QTest::newRow("declaration itself is 8-bit")
        << QByteArray("<?xml encoding=\"UTF-8\" note=\"\xE9\"?>\xC3\xA9")
        << QStringLiteral("<?xml encoding=\"UTF-8\" note=\"é\"?>é");
    // Any declared name other than UTF-8 falls back to Windows-1252, which is why the single byte
    // here reads as "¤".
    QTest::newRow("other declared encoding ignored")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>\xA4")
        << QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>¤");
    // With no declaration, the two UTF-8 bytes of "é" read as two Windows-1252 characters, and the
    // bytes 0x80 and 0x9F read as "€" and "Ÿ".
    QTest::newRow("no declaration: windows-1252")
        << QByteArray("<a>\xC3\xA9\x80\x9F</a>") << QStringLiteral("<a>Ã©€Ÿ</a>");
    // The five bytes that Windows-1252 leaves unassigned map to the control code points with the
    // same numbers.
    QTest::newRow("windows-1252 unassigned bytes")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QStringLiteral("\u0081\u008D\u008F\u0090\u009D");
    // A UTF-8 mark decides the encoding even when the declaration names another one.
    QTest::newRow("utf-8 mark wins over declaration")
        << hex("efbbbf") + "<?xml encoding=\"windows-1252\"?>\xC3\xA9"
        << QStringLiteral("<?xml encoding=\"windows-1252\"?>é");
    QTest::newRow("utf-8 four bytes") << hex("efbbbff09d849e") << QStringLiteral("\U0001D11E");
    // A multi-byte letter between long ASCII stretches must be decoded in place, with both
    // stretches kept whole.
    QTest::newRow("utf-8 ascii runs around a letter")
        << hex("efbbbf") + "abcdefghijklmnopqrstuvwxyz\xC3\xA9"
                           "abcdefghijklmnopqrstuvwxyz"
        << QStringLiteral("abcdefghijklmnopqrstuvwxyzéabcdefghijklmnopqrstuvwxyz");
    // Each malformed stretch is replaced, and the valid bytes on either side survive. A cut but
    // otherwise valid prefix gives one U+FFFD, while bytes that could never start a valid sequence
    // give one U+FFFD each: two for the overlong form, three for the surrogate, four beyond
    // U+10FFFF.
    QTest::newRow("invalid utf-8: stray byte") << hex("efbbbf") + "A\xFF"
                                                                  "B"
                                               << QStringLiteral("A\uFFFDB");
    QTest::newRow("invalid utf-8: cut sequence")
        << hex("efbbbf") + "A\xE2\x82<" << QStringLiteral("A\uFFFD<");
    QTest::newRow("invalid utf-8: overlong")
        << hex("efbbbf") + "A\xC0\x80Z" << QStringLiteral("A\uFFFD\uFFFDZ");
    QTest::newRow("invalid utf-8: encoded surrogate")
        << hex("efbbbf") + "A\xED\xA0\x80Z" << QStringLiteral("A\uFFFD\uFFFD\uFFFDZ");
    QTest::newRow("invalid utf-8: beyond U+10FFFF")
        << hex("efbbbf") + "A\xF4\x90\x80\x80Z" << QStringLiteral("A\uFFFD\uFFFD\uFFFD\uFFFDZ");
    QTest::newRow("invalid utf-8: cut at the end")
        << hex("efbbbf") + "A\xF0\x9F\x98" << QStringLiteral("A\uFFFD");
    // Once UTF-8 is declared, a malformed byte becomes U+FFFD instead of falling back to
    // Windows-1252.
    QTest::newRow("invalid utf-8 after declaration")
        << QByteArray("<?xml encoding=\"UTF-8\"?>\xE9")
        << QStringLiteral("<?xml encoding=\"UTF-8\"?>\uFFFD");
    // A trailing half unit of UTF-16 becomes a single U+FFFD after the complete units.
    QTest::newRow("utf-16 odd byte count") << hex("fffe3c0061003e") << QStringLiteral("<a\uFFFD");
    QTest::newRow("utf-16 surrogate pair") << hex("feffd834dd1e") << QStringLiteral("\U0001D11E");
    // An unpaired surrogate becomes U+FFFD, and the unit after it is still decoded on its own.
    QTest::newRow("utf-16 lone high surrogate") << hex("feffd8000041") << QStringLiteral("\uFFFDA");
    QTest::newRow("utf-16 lone low surrogate") << hex("fffe00dc4100") << QStringLiteral("\uFFFDA");
    // A mark followed by only half a unit yields just one U+FFFD; the mark itself is dropped.
    QTest::newRow("three bytes: big-endian mark and half a unit")
        << hex("feff00") << QStringLiteral("\uFFFD");
    // A single byte is too short to hold any mark and is read as single-byte text.
    QTest::newRow("one byte") << QByteArray("<") << QStringLiteral("<");
}

void TestXmlReader::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeXmlBytes(bytes), text);
}

void TestXmlReader::refusedEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");

    // An empty file is refused as an encoding problem before any parsing, so it never reaches the
    // "No root element" message.
    QTest::newRow("empty file") << QByteArray();
    // All four UTF-32 byte orders are refused, both with and without a mark, as is EBCDIC.
    QTest::newRow("utf-32 big-endian mark") << hex("0000feff0000003c");
    QTest::newRow("utf-32 little-endian mark") << hex("fffe00003c000000");
    QTest::newRow("utf-32 2143 mark") << hex("0000fffe00003c00");
    QTest::newRow("utf-32 3412 mark") << hex("feff0000003c0000");
    QTest::newRow("utf-32 big-endian") << hex("0000003c0000003f");
    QTest::newRow("utf-32 little-endian") << hex("3c0000003f000000");
    QTest::newRow("utf-32 2143") << hex("00003c0000003f00");
    QTest::newRow("utf-32 3412") << hex("003c0000003f0000");
    QTest::newRow("ebcdic") << hex("4c6fa794");
}

void TestXmlReader::refusedEncodings()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(readError(bytes), QStringLiteral("Unsupported string encoding"));
}

void TestXmlReader::encodingsReadAlike_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("utf-16 big-endian with mark") << hex("feff003c0061003e00e9003c002f0061003e");
    QTest::newRow("utf-16 little-endian without mark")
        << hex("3c003f0078006d006c003f003e003c0061003e00e9003c002f0061003e00");
    QTest::newRow("utf-8 with mark") << hex("efbbbf") + "<a>\xC3\xA9</a>";
    QTest::newRow("declared utf-8") << QByteArray("<?xml encoding=\"Utf-8\"?><a>\xC3\xA9</a>");
    // No encoding is declared, so the single byte reads as "é" in Windows-1252; the line break
    // between the declaration and the root is skipped.
    QTest::newRow("windows-1252") << QByteArray("<?xml version=\"1.0\"?>\r\n<a>\xE9</a>");
}

void TestXmlReader::encodingsReadAlike()
{
    QFETCH(QByteArray, bytes);
    const XmlDocument document = readXml(bytes);
    QCOMPARE(document.root()->name(), QStringLiteral("a"));
    QCOMPARE(document.root()->value(), QStringLiteral("é"));
}

void TestXmlReader::errors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Text without any element, and a lone "<" at top level, both count as a missing root; inside
    // an element, a trailing "<" gets its own message instead.
    QTest::newRow("only blanks") << QByteArray(" \r\n\t") << "No root element found in xml";
    QTest::newRow("only declaration and comment")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<!-- none -->\r\n")
        << "No root element found in xml";
    QTest::newRow("only text") << QByteArray("Invoice") << "No root element found in xml";
    QTest::newRow("lone < at top level") << QByteArray("<") << "No root element found in xml";
    // Blanks or a slash right after "<" leave the tag without a name.
    QTest::newRow("empty tag") << QByteArray("<>") << "Missing element name";
    QTest::newRow("blank tag in element")
        << QByteArray("<Invoice>< \t></Invoice>") << "Missing element name";
    QTest::newRow("slash only") << QByteArray("<Invoice>< /></Invoice>") << "Missing element name";
    // The message names the innermost open element, here Me, not the root.
    QTest::newRow("file ends in element")
        << QByteArray("<Invoice><Me><ZIP>1</ZIP>") << "Missing close tag in element Me";
    QTest::newRow("file ends in text")
        << QByteArray("<Invoice>text") << "Missing close tag in element Invoice";
    // The ">" inside the quoted value does not end the start tag, so the file ends in Me's start
    // tag, and the error names Me.
    QTest::newRow("file ends in start tag")
        << QByteArray("<Invoice><Me a=\"x>\"") << "Missing close tag in element Me";
    // An unterminated comment, CDATA section or instruction is reported as a missing close tag of
    // the element around it.
    QTest::newRow("file ends in comment")
        << QByteArray("<Invoice><!-- open -") << "Missing close tag in element Invoice";
    QTest::newRow("file ends in cdata")
        << QByteArray("<Invoice><![CDATA[x]]") << "Missing close tag in element Invoice";
    QTest::newRow("file ends in instruction")
        << QByteArray("<Invoice><?pi ?") << "Missing close tag in element Invoice";
    QTest::newRow("file ends after <")
        << QByteArray("<Invoice><Me><") << "Missing data after \"<\" in element Me";
    QTest::newRow("file ends after < and blanks")
        << QByteArray("<Invoice>< \r\n") << "Missing data after \"<\" in element Invoice";
    QTest::newRow("close tag without >")
        << QByteArray("<Invoice></Invoice") << "Missing \">\" in close tag of element Invoice";
    // Only ">" may follow the name in a close tag (blanks are allowed, as a later row shows), so
    // an extra word gives the same message as a missing ">".
    QTest::newRow("close tag with more")
        << QByteArray("<Invoice></Invoice x>") << "Missing \">\" in close tag of element Invoice";
    QTest::newRow("file ends after </")
        << QByteArray("<Invoice><Me></") << "Missing \">\" in close tag of element Me";
    // A close tag is compared with the innermost open element only, so a close tag for an outer
    // element counts as wrong here.
    QTest::newRow("wrong close tag")
        << QByteArray("<Invoice><Me></Invoice></Me>") << "Incorrect close tag in element Me";
    QTest::newRow("close tag shorter")
        << QByteArray("<Invoice></Invoic>") << "Incorrect close tag in element Invoice";
    QTest::newRow("empty close tag")
        << QByteArray("<Invoice></>") << "Incorrect close tag in element Invoice";
    // A second top-level element is still parsed after a complete root, so its missing close tag
    // is reported.
    QTest::newRow("second top-level element cut")
        << QByteArray("<Invoice/><Extra>") << "Missing close tag in element Extra";
}

void TestXmlReader::errors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(readError(bytes), message);
}

// Names quoted in messages are limited to 100 characters; a longer name is cut there and followed
// by U+2026.
void TestXmlReader::quotedNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray bom = hex("efbbbf");
    const QByteArray n100(100, 'n');
    const QByteArray n101 = n100 + "x";
    const QString quoted100(100, u'n');
    const QString cut = quoted100 + QStringLiteral("\u2026");
    const QByteArray grinning = "\xF0\x9F\x98\x80"; // U+1F600, a surrogate pair in the text

    // Exactly 100 characters are quoted in full, with no ellipsis.
    QTest::newRow("100 characters quoted whole") << "<Invoice><" + n100 + ">"
                                                 << "Missing close tag in element " + quoted100;
    QTest::newRow("101 characters cut after 100") << "<Invoice><" + n101 + ">"
                                                  << "Missing close tag in element " + cut;
    // When the file ends in a start tag, only the element name is quoted, not the pending
    // attribute value.
    QTest::newRow("file ends in start tag: long name and long attribute value")
        << "<Invoice><" + n101 + " note=\"" + QByteArray(300, 'v')
        << "Missing close tag in element " + cut;
    QTest::newRow("long attribute value is never quoted")
        << "<Invoice><Me note=\"" + QByteArray(300, 'v') + "\""
        << "Missing close tag in element Me";
    // A long attribute name inside a complete empty element raises no error; the file then ends in
    // Invoice, which is the element named.
    QTest::newRow("long attribute name is never quoted")
        << "<Invoice><Me " + QByteArray(300, 'a') + "=\"1\"/>"
        << "Missing close tag in element Invoice";
    QTest::newRow("file ends after <") << "<" + n101 + "><"
                                       << "Missing data after \"<\" in element " + cut;
    QTest::newRow("close tag without >")
        << "<" + n101 + "></" + n101 << "Missing \">\" in close tag of element " + cut;
    QTest::newRow("close tag with more") << "<" + n101 + "></" + n101 + " x>"
                                         << "Missing \">\" in close tag of element " + cut;
    QTest::newRow("wrong close tag of a long element") << "<" + n101 + "></b>"
                                                       << "Incorrect close tag in element " + cut;
    // Only the name of the open element is quoted; the wrong close tag's own name never appears.
    QTest::newRow("long wrong close tag is not quoted") << "<a></" + n101 + ">"
                                                        << "Incorrect close tag in element a";
    QTest::newRow("second top-level element cut") << "<Invoice/><" + n101 + ">"
                                                  << "Missing close tag in element " + cut;

    // Characters, not bytes or UTF-16 units, are counted.
    QTest::newRow("101 two-byte letters")
        << bom + "<" + QByteArray("\xC3\xA9").repeated(101) + ">"
        << "Missing close tag in element " + QString(100, u'\u00E9') + QStringLiteral("\u2026");
    // 99 letters plus one pair are 100 characters but 101 UTF-16 units; the whole name still fits.
    QTest::newRow("pair as the 100th character: 101 units quoted whole")
        << bom + "<" + QByteArray(99, 'n') + grinning + ">"
        << "Missing close tag in element " + QString(99, u'n') + QStringLiteral("\U0001F600");
    // The cut falls after the pair, never between its two halves.
    QTest::newRow("pair as the 100th character kept whole in a cut")
        << bom + "<" + QByteArray(99, 'n') + grinning + "x>"
        << "Missing close tag in element " + QString(99, u'n') + QStringLiteral("\U0001F600\u2026");
    // The pair would be the 101st character, so it is left out entirely before the ellipsis.
    QTest::newRow("pair as the 101st character left out") << bom + "<" + n100 + grinning + ">"
                                                          << "Missing close tag in element " + cut;
    QTest::newRow("100 pairs quoted whole")
        << bom + "<" + grinning.repeated(100) + ">"
        << "Missing close tag in element " + QStringLiteral("\U0001F600").repeated(100);
    QTest::newRow("101 pairs cut after 100")
        << bom + "<" + grinning.repeated(101) + ">"
        << "Missing close tag in element " + QStringLiteral("\U0001F600").repeated(100) +
               QStringLiteral("\u2026");
}

void TestXmlReader::quotedNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(readError(bytes), message);
}

void TestXmlReader::hugeNames_data()
{
    // "N" in the shape stands for a name of 20 MB, "M" for another one of the same length.
    QTest::addColumn<QByteArray>("shape");
    QTest::addColumn<QString>("message");

    const QString cut = QString(100, u'n') + QStringLiteral("\u2026");
    QTest::newRow("file ends in the element")
        << QByteArray("<N>") << "Missing close tag in element " + cut;
    QTest::newRow("file ends in the start tag")
        << QByteArray("<N a='1'") << "Missing close tag in element " + cut;
    QTest::newRow("close tag without >")
        << QByteArray("<N></N") << "Missing \">\" in close tag of element " + cut;
    // The names have the same length but differ in content, so the mismatch must be found by
    // comparing the names, not by their lengths.
    QTest::newRow("wrong close tag of the same length")
        << QByteArray("<N></M>") << "Incorrect close tag in element " + cut;
}

void TestXmlReader::hugeNames()
{
    QFETCH(QByteArray, shape);
    QFETCH(QString, message);

    // 20 × 1024 × 1024 = 20,971,520 bytes per name.
    const qsizetype length = 20 * 1024 * 1024;
    QByteArray bytes = shape;
    // The two replacements run one after the other; the inserted 'n' bytes contain no 'M', so the
    // second replacement only expands the M placeholder.
    bytes.replace('N', QByteArray(length, 'n')).replace('M', QByteArray(length, 'm'));
    const QString read = readError(bytes);
    // Checked first, so that a failure does not print a message of 20 million characters.
    QVERIFY2(read.size() < 300, qPrintable(QString::number(read.size())));
    QCOMPARE(read, message);
}

void TestXmlReader::entities_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");

    // All five predefined names are decoded; numeric references accept decimal, and hex with x or
    // X and either digit case.
    QTest::newRow("five names") << QByteArray("&amp;&lt;&gt;&apos;&quot;") << "&<>'\"";
    QTest::newRow("decimal") << QByteArray("&#65;") << "A";
    QTest::newRow("decimal with zeros") << QByteArray("&#00065;") << "A";
    QTest::newRow("hex lower x") << QByteArray("&#x41;") << "A";
    QTest::newRow("hex capital X, lower digits") << QByteArray("&#X4a;") << "J";
    QTest::newRow("non-ascii") << QByteArray("&#233;&#x20AC;") << QStringLiteral("é€");
    QTest::newRow("highest") << QByteArray("&#65534;") << QStringLiteral("\uFFFE");
    // 65534 (U+FFFE) is the highest value decoded; 65535 and above, including any character that
    // would need a surrogate pair, is kept exactly as written.
    QTest::newRow("beyond range stays") << QByteArray("&#65535;") << "&#65535;";
    QTest::newRow("hex beyond range stays") << QByteArray("&#x1F600;") << "&#x1F600;";
    // Half a character would make every file written from the value malformed.
    QTest::newRow("below the surrogates") << QByteArray("&#xD7FF;") << QStringLiteral("\uD7FF");
    // Every value from U+D800 to U+DFFF is kept as written, even two references that together
    // would form a pair.
    QTest::newRow("lone high surrogate stays") << QByteArray("&#xD800;") << "&#xD800;";
    QTest::newRow("lone high surrogate, decimal, stays") << QByteArray("&#55296;") << "&#55296;";
    QTest::newRow("lone low surrogate stays") << QByteArray("&#xDFFF;") << "&#xDFFF;";
    QTest::newRow("lone low surrogate, decimal, stays") << QByteArray("&#56320;") << "&#56320;";
    QTest::newRow("surrogate pair as two references stays")
        << QByteArray("a&#xD83D;&#xDE00;b") << "a&#xD83D;&#xDE00;b";
    QTest::newRow("above the surrogates") << QByteArray("&#57344;") << QStringLiteral("\uE000");
    // Unknown names, names in the wrong case, missing digits, bad digits, an empty name and a
    // missing semicolon all leave the text unchanged.
    QTest::newRow("unknown name stays") << QByteArray("&nbsp;") << "&nbsp;";
    QTest::newRow("names are case-sensitive") << QByteArray("&AMP;") << "&AMP;";
    QTest::newRow("hex without digits") << QByteArray("&#x;") << "&#x;";
    QTest::newRow("decimal without digits") << QByteArray("&#;") << "&#;";
    QTest::newRow("bad digit") << QByteArray("&#6A;") << "&#6A;";
    QTest::newRow("empty reference") << QByteArray("&;") << "&;";
    QTest::newRow("ampersand without later semicolon") << QByteArray("A & B") << "A & B";
    QTest::newRow("reference without semicolon") << QByteArray("&amp B") << "&amp B";
    // A failed reference does not swallow the text up to the next semicolon: scanning resumes at
    // the next "&", so "&amp;" is still decoded.
    QTest::newRow("stray ampersand before a reference") << QByteArray("&x &amp;") << "&x &";
    QTest::newRow("ampersand before reference") << QByteArray("&&#65;") << "&A";
    // Decoding is a single pass; the "&amp;" that comes out is not decoded again.
    QTest::newRow("decoded once") << QByteArray("&amp;amp;") << "&amp;";
    QTest::newRow("around text") << QByteArray(" a&lt;b ") << " a<b ";
    // Quadratic scanning would not finish here in the test's time limit.
    QTest::newRow("a million ampersands")
        << QByteArray(1000000, '&') + ";" << QString(1000000, u'&') + ";";
}

void TestXmlReader::entities()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    // The same rows are checked as element text here and as an attribute value below.
    QCOMPARE(rootValue("<a>" + text + "</a>"), value);
    // Attribute values are decoded alike.
    const XmlDocument document = readXml("<a v=\"" + text + "\"/>");
    QCOMPARE(document.root()->readAttributeString(u"v"), value);
}

void TestXmlReader::attributes()
{
    // Values use either quote, may hold the other quote or ">", and may be separated from "=" and
    // from each other by blanks, tabs or line breaks.
    const XmlDocument document = readXml("<a x='1' Y = \"2\" z=\t'say \"hi\"'\r\n"
                                         "   w=\"it's\" gt=\"1>2\" empty=\"\">v</a>");
    const XmlNode *root = document.root();
    QCOMPARE(root->value(), QStringLiteral("v"));
    QCOMPARE(root->attributes().size(), std::size_t(6));
    // Attribute lookups ignore case, so "X" finds x and "y" finds Y.
    QCOMPARE(root->readAttributeString(u"X"), QStringLiteral("1"));
    QCOMPARE(root->readAttributeString(u"y"), QStringLiteral("2"));
    QCOMPARE(root->readAttributeString(u"z"), QStringLiteral("say \"hi\""));
    QCOMPARE(root->readAttributeString(u"w"), QStringLiteral("it's"));
    QCOMPARE(root->readAttributeString(u"gt"), QStringLiteral("1>2"));
    // An attribute that is present but empty reads as empty, not as the default.
    QCOMPARE(root->readAttributeString(u"empty", QStringLiteral("default")), QString());

    // A "/" inside quotes does not end the tag; only the final "/>" makes this an empty element
    // with no children.
    const XmlDocument emptyElement = readXml("<a b = '/' />");
    QCOMPARE(emptyElement.root()->readAttributeString(u"b"), QStringLiteral("/"));
    QVERIFY(emptyElement.root()->children().empty());
}

void TestXmlReader::styleSheetInstruction_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("href");

    // The first xml-stylesheet instruction outside the root becomes the style sheet node. Its href
    // value has "&amp;" decoded.
    QTest::newRow("canonical") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                             "<?xml-stylesheet type=\"text/xsl\" "
                                             "href=\"../Styles/A&amp;B.xsl\"?>\r\n<Invoice/>\r\n")
                               << true << "../Styles/A&B.xsl";
    QTest::newRow("single quotes, blanks around =")
        << QByteArray("<?xml-stylesheet href = '../Styles/Blue.xsl' type='text/xsl' ?><I/>") << true
        << "../Styles/Blue.xsl";
    QTest::newRow("first of two") << QByteArray("<?xml-stylesheet href=\"one\"?>"
                                                "<?xml-stylesheet href=\"two\"?><I/>")
                                  << true << "one";
    // An instruction without href is still found; its href then reads as empty.
    QTest::newRow("without href") << QByteArray("<?xml-stylesheet type=\"text/xsl\"?><I/>") << true
                                  << QString();
    // An instruction after the root still counts, while one inside the root is skipped, as is an
    // instruction with another name.
    QTest::newRow("after the root")
        << QByteArray("<I/><?xml-stylesheet href=\"late\"?>") << true << "late";
    QTest::newRow("inside the root is skipped")
        << QByteArray("<I><?xml-stylesheet href=\"inner\"?></I>") << false << QString();
    QTest::newRow("other instruction")
        << QByteArray("<?xml-other href=\"x\"?><I/>") << false << QString();
    QTest::newRow("none") << QByteArray("<?xml version=\"1.0\"?><I/>") << false << QString();
}

void TestXmlReader::styleSheetInstruction()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, found);
    QFETCH(QString, href);

    const XmlDocument document = readXml(bytes);
    QCOMPARE(document.styleSheetNode() != nullptr, found);
    if (found)
        QCOMPARE(document.styleSheetNode()->readAttributeString(u"href"), href);
}

void TestXmlReader::declaration()
{
    // Blank lines before the declaration do not stop it from being read, and all three of its
    // attributes are kept.
    const XmlDocument document =
        readXml("\r\n<?xml version=\"1.0\" encoding=\"UTF-8\" standalone='yes'?><I/>");
    const XmlNode &declaration = document.declaration();
    QCOMPARE(declaration.attributes().size(), std::size_t(3));
    QCOMPARE(declaration.readAttributeString(u"version"), QStringLiteral("1.0"));
    QCOMPARE(declaration.readAttributeString(u"encoding"), QStringLiteral("UTF-8"));
    QCOMPARE(declaration.readAttributeString(u"standalone"), QStringLiteral("yes"));

    // Only as the first markup; later it is an instruction to skip.
    const XmlDocument late = readXml("<!-- c --><?xml version=\"1.0\"?><I/>");
    // declaration() still returns a node when no declaration was read, just with no attributes.
    QVERIFY(late.declaration().attributes().empty());
}

void TestXmlReader::skippedMarkup()
{
    // The DOCTYPE's internal subset contains "]" and ">" inside a quoted value and inside a
    // comment, and neither ends the DOCTYPE early.
    const XmlDocument document = readXml("<?xml version=\"1.0\"?>\r\n"
                                         "<!DOCTYPE Invoice [\r\n"
                                         "  <!ENTITY e \"a>b]\">\r\n"
                                         "  <!-- ] > -->\r\n"
                                         "]>\r\n"
                                         "<?other data?>\r\n"
                                         "<!-- <Fake/> -->\r\n"
                                         "<Invoice>\r\n"
                                         "  <!-- comment -->\r\n"
                                         "  <A>x<!-- inner -->y</A>\r\n"
                                         "  <B><![CDATA[<&amp;>]]></B>\r\n"
                                         "  <C>1&amp;<![CDATA[&amp;]]>2<?pi skipped?>3</C>\r\n"
                                         "  <?pi x?>\r\n"
                                         "</Invoice>\r\n"
                                         "<!-- trailing -->\r\n");
    const XmlNode *root = document.root();
    QCOMPARE(root->name(), QStringLiteral("Invoice"));
    // Comments and instructions inside the root are not children, leaving just A, B and C.
    QCOMPARE(root->children().size(), std::size_t(3));
    // Text on both sides of a comment is joined into one value.
    QCOMPARE(root->readUnicodeString(u"A"), QStringLiteral("xy"));
    QCOMPARE(root->readUnicodeString(u"B"), QStringLiteral("<&amp;>"));
    // Entities outside CDATA are decoded and CDATA content is kept literally; the instruction
    // inside is dropped from the value.
    QCOMPARE(root->readUnicodeString(u"C"), QStringLiteral("1&&amp;23"));
}

void TestXmlReader::valuesAndMixedContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rootValue");
    QTest::addColumn<QStringList>("childValues");

    // An element without children keeps its text exactly, including blank runs and line breaks.
    QTest::newRow("blanks kept in a value")
        << QByteArray("<a>  \tx\r\n y \n</a>") << QString("  \tx\r\n y \n") << QStringList();
    QTest::newRow("blank value kept") << QByteArray("<a> \r\n </a>") << " \r\n " << QStringList();
    // Once an element has children, its own text is dropped, whether it is blank or not.
    QTest::newRow("blanks between children dropped")
        << QByteArray("<a>\r\n  <b>1</b>\r\n  <c/>\r\n</a>") << QString() << QStringList({"1", ""});
    QTest::newRow("text mixed with children dropped")
        << QByteArray("<a>before<b>1</b>after</a>") << QString() << QStringList({"1"});
    QTest::newRow("empty element forms")
        << QByteArray("<a><b></b><c/><d /></a>") << QString() << QStringList({"", "", ""});
    // Text before and after the root is ignored.
    QTest::newRow("text outside the root ignored")
        << QByteArray("junk<a>v</a>more") << "v" << QStringList();
    // Blanks are allowed after "<" and before ">" in a close tag.
    QTest::newRow("blanks after < and in end tag")
        << QByteArray("< a><b>1</b   ></a>") << QString() << QStringList({"1"});
}

void TestXmlReader::valuesAndMixedContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rootValue);
    QFETCH(QStringList, childValues);

    const XmlDocument document = readXml(bytes);
    QCOMPARE(document.root()->value(), rootValue);
    QStringList values;
    for (const auto &child : document.root()->children())
        values.append(child->value());
    QCOMPARE(values, childValues);
}

void TestXmlReader::namesIgnoreCase()
{
    // Close tags match their start tags ignoring case, and nodes keep the spelling from the start
    // tag.
    const XmlDocument document = readXml("<Invoice><zip>1</ZIP><Me></mE></INVOICE>");
    QCOMPARE(document.root()->name(), QStringLiteral("Invoice"));
    QCOMPARE(document.root()->readUnicodeString(u"Zip"), QStringLiteral("1"));
    QCOMPARE(document.root()->children()[1]->name(), QStringLiteral("Me"));
}

void TestXmlReader::furtherTopLevelElementsAreNotKept()
{
    QByteArray bytes = "<a><x>1</x></a><b><y/></b>";
    // The replacements build 100,000 nested "<c>" tags followed by 100,000 "</c>" tags; all of
    // them are parsed after the root but not kept.
    bytes +=
        QByteArray(100000, 'c').replace("c", "<c>") + QByteArray(100000, 'c').replace("c", "</c>");
    const XmlDocument document = readXml(bytes);
    QCOMPARE(document.root()->name(), QStringLiteral("a"));
    QCOMPARE(document.root()->children().size(), std::size_t(1));
    QCOMPARE(document.root()->readUnicodeString(u"x"), QStringLiteral("1"));
}

void TestXmlReader::valuesOutliveTheDocument()
{
    // Values share the file's decoded text; each must stay valid and independent on its own.
    QString one;
    QString two;
    QString name;
    {
        XmlDocument document = readXml("<r><a>one</a><Other>t&amp;wo</Other></r>");
        one = document.root()->readUnicodeString(u"a");
        two = document.root()->readUnicodeString(u"other");
        // The name is copied from the second child, "Other", while the document still exists.
        name = document.root()->children()[1]->name();
        // Nodes made by hand and nodes read from the file live side by side in one tree.
        document.root()->nodeNew(QStringLiteral("Added"))->setValue(QStringLiteral("x"));
        document.root()->children()[0]->nodeNew(QStringLiteral("Inner"));
    }
    QCOMPARE(one, QStringLiteral("one"));
    QCOMPARE(two, QStringLiteral("t&wo"));
    QCOMPARE(name, QStringLiteral("Other"));
    // A QString's data must end in a zero right after its last character; this holds for a value
    // taken out of the middle of the file's text.
    QCOMPARE(one.utf16()[one.size()], u'\0');
    // Growing each copy after the document is gone must change only that copy.
    one.append(QStringLiteral("!"));
    two.append(QStringLiteral("?"));
    QCOMPARE(one, QStringLiteral("one!"));
    QCOMPARE(two, QStringLiteral("t&wo?"));
}

void TestXmlReader::millionLevelsDeep()
{
    const int levels = 1000000;
    QByteArray bytes;
    // 3 bytes for each "<a>" and 4 for each "</a>" give 7 bytes per level, plus room for the
    // value.
    bytes.reserve(levels * 7 + 8);
    for (int i = 0; i < levels; ++i)
        bytes += "<a>";
    bytes += "v";
    for (int i = 0; i < levels; ++i)
        bytes += "</a>";

    const XmlDocument document = readXml(bytes);
    // Counting starts at 1 because the root is the first of the million levels.
    int depth = 1;
    const XmlNode *node = document.root();
    while (!node->children().empty()) {
        // Each level has exactly one child, so the walk follows the single nested chain down to
        // the value.
        QCOMPARE(node->children().size(), std::size_t(1));
        node = node->children().front().get();
        ++depth;
    }
    QCOMPARE(depth, levels);
    QCOMPARE(node->value(), QStringLiteral("v"));
}

void TestXmlReader::millionLevelsDeepTruncated()
{
    const int levels = 1000000;
    QByteArray bytes;
    bytes.reserve(levels * 3 + 8);
    bytes += "<r>";
    // Starting at 1 leaves room for "<r>", so exactly a million elements are open when the input
    // ends.
    for (int i = 1; i < levels; ++i)
        bytes += "<a>";
    // The innermost open element, an "a", is the one named.
    QCOMPARE(readError(bytes), QStringLiteral("Missing close tag in element a"));
    // A close tag that matches no open element now comes first, so the error changes from a
    // missing tag to a wrong one.
    bytes += "</b>";
    QCOMPARE(readError(bytes), QStringLiteral("Incorrect close tag in element a"));
}

void TestXmlReader::hundredMegabyteValue()
{
    // 100 × 1024 × 1024 = 104,857,600 bytes of text.
    const qsizetype size = 100 * 1024 * 1024;
    QByteArray bytes;
    bytes.reserve(size + 16);
    bytes += "<v>";
    bytes += QByteArray(size, 'x');
    // The 3 skips "<v>", so the marker lands at index size / 2 of the value, here 52,428,800.
    bytes[3 + size / 2] = 'M';
    bytes += "</v>";

    const XmlDocument document = readXml(bytes);
    // Clearing the input first shows that the value stays intact once the bytes it came from are
    // released.
    bytes.clear();
    const QString &value = document.root()->value();
    QCOMPARE(value.size(), size);
    QCOMPARE(value.front(), u'x');
    QCOMPARE(value.at(size / 2), u'M');
    QCOMPARE(value.back(), u'x');
}

// Q_OBJECT in a .cpp file needs the moc output included here; the GUI-less main runs every slot
// without a GUI application.
QTEST_GUILESS_MAIN(TestXmlReader)
#include "tst_xmlreader.moc"
