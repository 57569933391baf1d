#include "xml/XmlDocument.h"
#include "xml/XmlWriter.h"

#include <QTest>

using namespace tv;

namespace {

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
};

void TestXmlWriter::emptyRootIsEmptyElement()
{
    const XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    QCOMPARE(writeXml(document), head + "<Invoice/>\r\n");
}

void TestXmlWriter::readableLayout()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    XmlNode &styleSheet = document.ensureStyleSheetNode();
    styleSheet.writeAttributeString(QStringLiteral("type"), QStringLiteral("text/xsl"));
    styleSheet.writeAttributeString(QStringLiteral("href"), QStringLiteral("../Styles/S.xsl"));
    XmlNode *me = document.root()->nodeNew(QStringLiteral("Me"));
    me->writeUnicodeString(QStringLiteral("ZIP"), QString());
    me->writeUnicodeString(QStringLiteral("City"), QStringLiteral("Springfield"));
    XmlNode *pos = document.root()->nodeNew(QStringLiteral("Pos"));
    XmlNode *deeper = pos->nodeNew(QStringLiteral("Deeper"));
    deeper->nodeNew(QStringLiteral("Leaf"))->setValue(QStringLiteral("x"));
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

    QTest::newRow("ampersand and angle brackets")
        << "Smith & Sons <North>" << QByteArray("<V>Smith &amp; Sons &lt;North&gt;</V>");
    QTest::newRow("apostrophe") << "O'Brien" << QByteArray("<V>O&apos;Brien</V>");
    QTest::newRow("double quote") << "say \"hi\"" << QByteArray("<V>say &quot;hi&quot;</V>");
    QTest::newRow("reference is escaped once") << "&amp;" << QByteArray("<V>&amp;amp;</V>");
    QTest::newRow("cdata end") << "]]>" << QByteArray("<V>]]&gt;</V>");
    QTest::newRow("tab and line breaks as they are")
        << "a\tb\r\nc\nd" << QByteArray("<V>a\tb\r\nc\nd</V>");
    QTest::newRow("leading and trailing blanks") << "  x  " << QByteArray("<V>  x  </V>");
    QTest::newRow("utf-8, no character references")
        << QStringLiteral("é€\U0001D11E")
        << QByteArray("<V>\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E</V>");
    QTest::newRow("lone surrogate")
        << QString(QChar(0xD800)) + "x" << QByteArray("<V>\xEF\xBF\xBDx</V>");
    QTest::newRow("empty") << QString() << QByteArray("<V/>");
    QTest::newRow("blank") << " " << QByteArray("<V> </V>");
}

void TestXmlWriter::valueEscaping()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);

    XmlDocument document = XmlDocument::createName(QStringLiteral("R"));
    document.root()->nodeNew(QStringLiteral("V"))->setValue(value);
    QCOMPARE(writeXml(document), head + "<R>\r\n  " + line + "\r\n</R>\r\n");
}

void TestXmlWriter::attributeValuesAreEscaped()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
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
    empty->writeAttributeString(QStringLiteral("b"), QString());
    XmlNode *full = document.root()->nodeNew(QStringLiteral("F"));
    full->writeAttributeString(QStringLiteral("c"), QStringLiteral("x&y"));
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
    document.root()->setValue(QStringLiteral("dropped"));
    document.root()->nodeNew(QStringLiteral("C"));
    QCOMPARE(writeXml(document), head + "<R>\r\n  <C/>\r\n</R>\r\n");
}

QTEST_GUILESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
