/*
 * Checks the exact bytes that writeXml produces for documents built through XmlDocument and
 * XmlNode. Each test builds a tree from the root, sometimes adds a stylesheet node, and compares
 * the whole result with one expected byte array. Successful output begins with head, ends lines
 * with CRLF, indents two spaces per nesting level, writes empty elements as self-closing tags and
 * escapes the five markup characters. Data-driven tests pair a _data function that fills named
 * columns per row with a test function that fetches those columns by name.
 */
#include "xml/XmlDocument.h"
#include "xml/XmlWriter.h"

#include <QTest>

using namespace tv;

namespace {

// Prefix that every successful write is expected to start with: the leading bytes, the XML
// declaration naming UTF-8, and a CRLF. Tests append to it instead of repeating it.
const QByteArray head =
    QByteArrayLiteral("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

} // namespace

class TestXmlWriter : public QObject
{
    Q_OBJECT

private slots:
    void emptyRootIsEmptyElement();
    void readableLayout();
    void valueEscaping_data();
    void valueEscaping();
    void attributeValuesAreEscaped();
    void elementAttributes();
    void elementWithChildrenWritesNoValue();
    void unwritableCharacterWritesNothing_data();
    void unwritableCharacterWritesNothing();
};

void TestXmlWriter::emptyRootIsEmptyElement()
{
    const XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    // A root with no children and no value collapses to a self-closing tag, still followed by
    // CRLF.
    QCOMPARE(writeXml(document), head + "<Invoice/>\r\n");
}

void TestXmlWriter::readableLayout()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    // The stylesheet node is written as a processing instruction between head and the root, with
    // its attributes in the order they were set.
    XmlNode &styleSheet = document.ensureStyleSheetNode();
    styleSheet.writeAttributeString(QStringLiteral("type"), QStringLiteral("text/xsl"));
    styleSheet.writeAttributeString(QStringLiteral("href"), QStringLiteral("../Styles/S.xsl"));
    XmlNode *me = document.root()->nodeNew(QStringLiteral("Me"));
    // A null value gives ZIP a self-closing tag, the same as an element with no content.
    me->writeUnicodeString(QStringLiteral("ZIP"), QString());
    me->writeUnicodeString(QStringLiteral("City"), QStringLiteral("Springfield"));
    XmlNode *pos = document.root()->nodeNew(QStringLiteral("Pos"));
    XmlNode *deeper = pos->nodeNew(QStringLiteral("Deeper"));
    // Leaf sits three levels below the root, so its line gets six spaces of indent.
    deeper->nodeNew(QStringLiteral("Leaf"))->setValue(QStringLiteral("x"));
    // The embedded CRLF is copied into the output unchanged, so the rest of the value and the
    // closing tag of Subject start at column zero on the next line.
    document.root()->writeUnicodeString(QStringLiteral("Subject"),
                                        QStringLiteral("Consulting\r\nFebruary"));

    QCOMPARE(writeXml(document),
             head + "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>\r\n"
                    "<Invoice>\r\n"
                    "  <Me>\r\n"
                    "    <ZIP/>\r\n"
                    "    <City>Springfield</City>\r\n"
                    "  </Me>\r\n"
                    "  <Pos>\r\n"
                    "    <Deeper>\r\n"
                    "      <Leaf>x</Leaf>\r\n"
                    "    </Deeper>\r\n"
                    "  </Pos>\r\n"
                    "  <Subject>Consulting\r\n"
                    "February</Subject>\r\n"
                    "</Invoice>\r\n");
}

void TestXmlWriter::valueEscaping_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("line");

    // Each row's line is the single child element as written, without indent or line end;
    // valueEscaping adds those around it.
    QTest::newRow("ampersand and angle brackets")
        << "Smith & Sons <North>" << QByteArray("<V>Smith &amp; Sons &lt;North&gt;</V>");
    QTest::newRow("apostrophe") << "O'Brien" << QByteArray("<V>O&apos;Brien</V>");
    QTest::newRow("double quote") << "say \"hi\"" << QByteArray("<V>say &quot;hi&quot;</V>");
    // An existing entity reference is not recognised, so its ampersand is escaped again, giving
    // &amp;amp;.
    QTest::newRow("reference is escaped once") << "&amp;" << QByteArray("<V>&amp;amp;</V>");
    // Only the greater-than sign changes; the two brackets pass through as they are.
    QTest::newRow("cdata end") << "]]>" << QByteArray("<V>]]&gt;</V>");
    // Tab, CR and LF are written raw, not as character references, and line ends are not
    // normalised.
    QTest::newRow("tab and line breaks as they are")
        << "a\tb\r\nc\nd" << QByteArray("<V>a\tb\r\nc\nd</V>");
    QTest::newRow("leading and trailing blanks") << "  x  " << QByteArray("<V>  x  </V>");
    // The expected bytes are the plain UTF-8 encoding of the three characters, including one above
    // U+FFFF that QString holds as a surrogate pair.
    QTest::newRow("utf-8, no character references")
        << QStringLiteral("é€\U0001D11E")
        << QByteArray("<V>\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E</V>");
    // These controls are legal XML characters, so they pass through as UTF-8 and do not cause the
    // empty output tested in unwritableCharacterWritesNothing.
    QTest::newRow("delete and C1 controls, which XML allows") << QStringLiteral("a\u007F\u0085b")
                                                              << QByteArray("<V>a\x7F\xC2\x85"
                                                                            "b</V>");
    QTest::newRow("highest character below U+FFFE")
        << QStringLiteral("\uFFFD") << QByteArray("<V>\xEF\xBF\xBD</V>");
    // A null value is written like no value at all, as a self-closing tag, while a single blank
    // keeps separate open and close tags.
    QTest::newRow("empty") << QString() << QByteArray("<V/>");
    QTest::newRow("blank") << " " << QByteArray("<V> </V>");
}

void TestXmlWriter::valueEscaping()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);

    XmlDocument document = XmlDocument::createName(QStringLiteral("R"));
    document.root()->nodeNew(QStringLiteral("V"))->setValue(value);
    // V is one level under R, hence the two-space indent before line.
    QCOMPARE(writeXml(document), head + "<R>\r\n  " + line + "\r\n</R>\r\n");
}

void TestXmlWriter::attributeValuesAreEscaped()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    // Attribute values escape the same five characters as element values, including the double
    // quote that delimits them.
    document.ensureStyleSheetNode().writeAttributeString(QStringLiteral("href"),
                                                         QStringLiteral("../Styles/A&B'\"<>.xsl"));
    QCOMPARE(writeXml(document),
             head + "<?xml-stylesheet href=\"../Styles/A&amp;B&apos;&quot;&lt;&gt;.xsl\"?>\r\n"
                    "<Invoice/>\r\n");
}

void TestXmlWriter::elementAttributes()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("R"));
    XmlNode *empty = document.root()->nodeNew(QStringLiteral("E"));
    empty->writeAttributeString(QStringLiteral("a"), QStringLiteral("1"));
    // An empty attribute value is still written, as an empty pair of quotes.
    empty->writeAttributeString(QStringLiteral("b"), QString());
    XmlNode *full = document.root()->nodeNew(QStringLiteral("F"));
    full->writeAttributeString(QStringLiteral("c"), QStringLiteral("x&y"));
    // Attributes go inside the start tag before the value, and a childless element keeps its value
    // on the same line.
    full->setValue(QStringLiteral("v"));
    QCOMPARE(writeXml(document), head + "<R>\r\n"
                                        "  <E a=\"1\" b=\"\"/>\r\n"
                                        "  <F c=\"x&amp;y\">v</F>\r\n"
                                        "</R>\r\n");
}

void TestXmlWriter::elementWithChildrenWritesNoValue()
{
    // Elements with children hold no text of their own in an invoice file.
    XmlDocument document = XmlDocument::createName(QStringLiteral("R"));
    // The value is set before the child is added and still disappears from the output.
    document.root()->setValue(QStringLiteral("dropped"));
    document.root()->nodeNew(QStringLiteral("C"));
    QCOMPARE(writeXml(document), head + "<R>\r\n  <C/>\r\n</R>\r\n");
}

void TestXmlWriter::unwritableCharacterWritesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("place"); // value, attribute or name

    // Unpaired UTF-16 code units: neither stands for a character on its own.
    const QChar high(0xD800);
    const QChar low(0xDC00);
    QTest::newRow("lone high surrogate") << QString(high) + "x"
                                         << "value";
    QTest::newRow("high surrogate at the end") << "x" + QString(high) << "value";
    QTest::newRow("lone low surrogate") << "x" + QString(low) << "value";
    // Low before high does not form a pair, so both halves count as lone surrogates.
    QTest::newRow("pair the wrong way round") << QString(low) + high << "value";
    // U+FFFE and U+FFFF lie outside the characters XML allows, unlike U+FFFD, which valueEscaping
    // writes normally.
    QTest::newRow("U+FFFE") << QStringLiteral("a\uFFFE") << "value";
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << "value";
    QTest::newRow("NUL") << QString(QChar(0)) << "value";
    // C0 controls other than tab, CR and LF are not allowed in XML 1.0, so each of these rows must
    // fail.
    QTest::newRow("BEL") << "ring\a"
                         << "value";
    QTest::newRow("vertical tab") << "a\vb"
                                  << "value";
    QTest::newRow("form feed") << "a\fb"
                               << "value";
    QTest::newRow("escape") << "\x1B[0m"
                            << "value";
    QTest::newRow("unit separator") << QString(QChar(0x1F)) << "value";
    QTest::newRow("in an attribute value") << "a\x01"
                                           << "attribute";
    QTest::newRow("lone surrogate in an attribute value") << QString(low) << "attribute";
    // Here the bad character sits in the tag name passed to nodeNew, so no value or attribute is
    // set.
    QTest::newRow("in an element name") << "N\x02"
                                        << "name";
}

// A character XML cannot carry would make the file malformed for every reader: nothing is
// written instead.
void TestXmlWriter::unwritableCharacterWritesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, place);

    XmlDocument document = XmlDocument::createName(QStringLiteral("R"));
    // Valid siblings on both sides show that a failure discards the whole document, not just the
    // offending element.
    document.root()->nodeNew(QStringLiteral("Before"))->setValue(QStringLiteral("fine"));
    XmlNode *node = document.root()->nodeNew(place == "name" ? text : QStringLiteral("V"));
    if (place == "value")
        node->setValue(text);
    else if (place == "attribute")
        node->writeAttributeString(QStringLiteral("a"), text);
    document.root()->nodeNew(QStringLiteral("After"));
    // A failed write yields an empty QByteArray, without even head.
    QCOMPARE(writeXml(document), QByteArray());
}

// Builds a main that runs every private slot under a QCoreApplication; the moc include supplies
// the meta-object code that Q_OBJECT needs.
QTEST_GUILESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
