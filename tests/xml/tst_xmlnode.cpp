/*
 * Unit tests for the XmlNode tree and the XmlDocument wrapper. Each slot builds a small tree by
 * hand with nodeNew, setValue and the write methods, then checks what the lookup methods return.
 * The tests expect child name lookups to ignore case and return matches in insertion order. Writes
 * update the first match or append, a new document carries a declaration and a root, and a chain
 * of a million nodes can be freed. Qt Test runs every slot once, and every slot with a _data
 * companion once per row.
 */
#include "xml/XmlDocument.h"

#include <QTest>

using namespace tv;

// Every private slot is a test case; slots ending in _data only supply rows for the slot of the
// same name without that suffix.
class TestXmlNode : public QObject
{
    Q_OBJECT

private slots:
    void nodeByNameIgnoresCase_data();
    void nodeByNameIgnoresCase();
    void nodesByNameKeepsDocumentOrder();
    void readUnicodeStringGivesDefaultWhenMissing();
    void writeUnicodeStringSetsFirstOrAppends();
    void attributeNamesIgnoreAsciiCaseOnly_data();
    void attributeNamesIgnoreAsciiCaseOnly();
    void writeAttributeStringReplacesOrAppends();
    void createNameMakesDeclarationAndRoot();
    void styleSheetNodeIsCreatedOnce();
    void deepTreeIsDestroyedWithoutRecursion();
};

// The parent built in the test holds both "ZIP" and "zip", so every matching row expecting "first"
// also shows that nodeByName returns the earliest child in insertion order.
void TestXmlNode::nodeByNameIgnoresCase_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expectedValue");

    QTest::newRow("exact") << "ZIP"
                           << "first";
    QTest::newRow("lower") << "zip"
                           << "first";
    QTest::newRow("mixed") << "Zip"
                           << "first";
    // Folding case letter by letter never turns "ß" into "SS", so this query finds nothing, while
    // the next row shows that non-ASCII letters such as "Ü" do fold for child names.
    QTest::newRow("non-ascii letters") << QStringLiteral("STRASSE") << QString();
    QTest::newRow("umlaut in other case") << QStringLiteral("ÜBER") << "umlaut";
    // The whole name must match; a prefix or a longer name yields no node.
    QTest::newRow("prefix is no match") << "ZI" << QString();
    QTest::newRow("longer is no match") << "ZIPS" << QString();
}

void TestXmlNode::nodeByNameIgnoresCase()
{
    QFETCH(QString, query);
    QFETCH(QString, expectedValue);

    XmlNode parent(QStringLiteral("Me"));
    parent.nodeNew(QStringLiteral("ZIP"))->setValue(QStringLiteral("first"));
    parent.nodeNew(QStringLiteral("zip"))->setValue(QStringLiteral("second"));
    parent.nodeNew(QStringLiteral("Straße"))->setValue(QStringLiteral("street"));
    parent.nodeNew(QStringLiteral("über"))->setValue(QStringLiteral("umlaut"));

    const XmlNode *found = parent.nodeByName(query);
    // A null result is mapped to an empty QString so rows expecting no match can compare against
    // QString().
    QCOMPARE(found ? found->value() : QString(), expectedValue);
}

void TestXmlNode::nodesByNameKeepsDocumentOrder()
{
    XmlNode parent(QStringLiteral("Customer"));
    parent.nodeNew(QStringLiteral("Name"))->setValue(QStringLiteral("a"));
    parent.nodeNew(QStringLiteral("Street"))->setValue(QStringLiteral("s"));
    parent.nodeNew(QStringLiteral("NAME"))->setValue(QStringLiteral("b"));
    parent.nodeNew(QStringLiteral("name"))->setValue(QStringLiteral("c"));

    QStringList values;
    // nodesByName gathers "Name", "NAME" and "name" in the order they were added, skipping
    // "Street" in between.
    for (const XmlNode *node : parent.nodesByName(u"Name"))
        values.append(node->value());
    QCOMPARE(values, QStringList({"a", "b", "c"}));
    // An absent name gives an empty collection rather than a null pointer.
    QVERIFY(parent.nodesByName(u"ZIP").empty());
}

void TestXmlNode::readUnicodeStringGivesDefaultWhenMissing()
{
    XmlNode parent(QStringLiteral("Invoice"));
    parent.nodeNew(QStringLiteral("Kind"))->setValue(QStringLiteral("Invoice"));
    // "kind" finds the child spelled "Kind"; when no default is passed, a missing child reads as
    // an empty QString.
    QCOMPARE(parent.readUnicodeString(u"kind"), QStringLiteral("Invoice"));
    QCOMPARE(parent.readUnicodeString(u"Total", QStringLiteral("none")), QStringLiteral("none"));
    QCOMPARE(parent.readUnicodeString(u"Total"), QString());
}

void TestXmlNode::writeUnicodeStringSetsFirstOrAppends()
{
    XmlNode parent(QStringLiteral("Invoice"));
    parent.nodeNew(QStringLiteral("Kind"))->setValue(QStringLiteral("old"));
    parent.nodeNew(QStringLiteral("kind"))->setValue(QStringLiteral("second"));

    // "KIND" updates the first match, "Kind", in place and leaves the later "kind" untouched.
    parent.writeUnicodeString(QStringLiteral("KIND"), QStringLiteral("new"));
    // No child matches "Total", so a new child is appended at the end, even though the value is
    // empty.
    parent.writeUnicodeString(QStringLiteral("Total"), QString());

    QCOMPARE(parent.children().size(), std::size_t(3));
    // The updated child keeps its original spelling "Kind" rather than taking "KIND" from the
    // write.
    QCOMPARE(parent.children()[0]->name(), QStringLiteral("Kind"));
    QCOMPARE(parent.children()[0]->value(), QStringLiteral("new"));
    QCOMPARE(parent.children()[1]->value(), QStringLiteral("second"));
    QCOMPARE(parent.children()[2]->name(), QStringLiteral("Total"));
    QCOMPARE(parent.children()[2]->value(), QString());
}

// Attribute names fold only ASCII letters: "É" does not find "é", so that row falls back to the
// default, unlike child names where "Ü" found "über".
void TestXmlNode::attributeNamesIgnoreAsciiCaseOnly_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("expected");

    QTest::newRow("exact") << "href"
                           << "h";
    QTest::newRow("capitals") << "HREF"
                              << "h";
    QTest::newRow("mixed") << "hRef"
                           << "h";
    QTest::newRow("accented exact") << QStringLiteral("é") << "e";
    QTest::newRow("accented capital differs") << QStringLiteral("É") << "default";
    QTest::newRow("missing") << "type"
                             << "default";
}

void TestXmlNode::attributeNamesIgnoreAsciiCaseOnly()
{
    QFETCH(QString, query);
    QFETCH(QString, expected);

    XmlNode node(QStringLiteral("xml-stylesheet"));
    node.writeAttributeString(QStringLiteral("href"), QStringLiteral("h"));
    node.writeAttributeString(QStringLiteral("é"), QStringLiteral("e"));
    QCOMPARE(node.readAttributeString(query, QStringLiteral("default")), expected);
}

void TestXmlNode::writeAttributeStringReplacesOrAppends()
{
    XmlNode node(QStringLiteral("xml-stylesheet"));
    node.writeAttributeString(QStringLiteral("type"), QStringLiteral("text/css"));
    node.writeAttributeString(QStringLiteral("href"), QStringLiteral("a.xsl"));
    // "TYPE" matches the existing "type", so its value is replaced; the count stays 2 and the
    // attribute keeps its first spelling and position.
    node.writeAttributeString(QStringLiteral("TYPE"), QStringLiteral("text/xsl"));

    QCOMPARE(node.attributes().size(), std::size_t(2));
    QCOMPARE(node.attributes()[0].name, QStringLiteral("type"));
    QCOMPARE(node.attributes()[0].value, QStringLiteral("text/xsl"));
    QCOMPARE(node.attributes()[1].name, QStringLiteral("href"));
    QCOMPARE(node.attributes()[1].value, QStringLiteral("a.xsl"));
}

// createName supplies a declaration named "xml" with version before encoding, a root with the
// given name, and no style sheet node.
void TestXmlNode::createNameMakesDeclarationAndRoot()
{
    const XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    QCOMPARE(document.declaration().name(), QStringLiteral("xml"));
    QCOMPARE(document.declaration().attributes().size(), std::size_t(2));
    QCOMPARE(document.declaration().attributes()[0].name, QStringLiteral("version"));
    QCOMPARE(document.declaration().attributes()[0].value, QStringLiteral("1.0"));
    QCOMPARE(document.declaration().attributes()[1].name, QStringLiteral("encoding"));
    QCOMPARE(document.declaration().attributes()[1].value, QStringLiteral("UTF-8"));
    QVERIFY(document.root());
    QCOMPARE(document.root()->name(), QStringLiteral("Invoice"));
    QVERIFY(!document.styleSheetNode());
}

void TestXmlNode::styleSheetNodeIsCreatedOnce()
{
    XmlDocument document = XmlDocument::createName(QStringLiteral("Invoice"));
    // The first call creates the node; later calls must hand back that same node, so attributes
    // written through either reference are shared.
    XmlNode &first = document.ensureStyleSheetNode();
    first.writeAttributeString(QStringLiteral("type"), QStringLiteral("text/xsl"));
    XmlNode &second = document.ensureStyleSheetNode();
    QCOMPARE(&first, &second);
    QCOMPARE(document.styleSheetNode(), &first);
    QCOMPARE(second.readAttributeString(u"type"), QStringLiteral("text/xsl"));
}

void TestXmlNode::deepTreeIsDestroyedWithoutRecursion()
{
    // Nested unique_ptrs would free this chain with one stack frame per level.
    auto root = std::make_unique<XmlNode>(QStringLiteral("a"));
    XmlNode *node = root.get();
    // nodeNew returns the new child, so each pass descends one level and the chain ends a million
    // nodes below the root.
    for (int i = 0; i < 1000000; ++i)
        node = node->nodeNew(QStringLiteral("a"));
    int depth = 0;
    // Following the first child until a leaf counts the levels below the root, which must equal
    // the loop count.
    for (const XmlNode *n = root.get(); !n->children().empty(); n = n->children().front().get())
        ++depth;
    QCOMPARE(depth, 1000000);
    root.reset(); // must not overflow the stack
}

// Q_OBJECT in a .cpp file needs the moc output included here; the GUI-less main runs every slot
// without a GUI application.
QTEST_GUILESS_MAIN(TestXmlNode)
#include "tst_xmlnode.moc"
