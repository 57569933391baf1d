/*
 * Checks readInvoiceSource, which turns the raw bytes of an invoice file into a parsed document
 * plus the href of its style-sheet instruction. One set of rows feeds bytes in different encodings
 * and declaration forms. Each expects the root's name and value, whether an href was found, the
 * href text, and the style-sheet file name. Another set expects an XmlError with a fixed message.
 * The helper utf16 builds the UTF-16 inputs from ASCII text.
 */
#include "document/InvoiceSource.h"
#include "xml/XmlReader.h"

#include <QTest>

using namespace tv;

namespace {

// This instruction goes before the root in most rows. Its href has a directory part, so
// styleSheetName can be told apart from href.
const QByteArray instruction = "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/S.xsl\"?>";

// UTF-16 bytes of an ASCII text, with or without byte-order mark.
QByteArray utf16(const QByteArray &ascii, bool bigEndian, bool mark)
{
    QByteArray bytes;
    // The byte-order mark comes first only when asked for: FE FF for big-endian, FF FE for
    // little-endian.
    if (mark)
        bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Each ASCII byte is paired with a zero byte, with the zero first for big-endian. For example,
    // "<" becomes 00 3C big-endian and 3C 00 little-endian.
    for (char c : ascii)
        bytes += bigEndian ? QByteArray(1, '\0') + c : c + QByteArray(1, '\0');
    return bytes;
}

} // namespace

class TestInvoiceSource : public QObject
{
    Q_OBJECT

private slots:
    void readsAsOpenReads_data();
    void readsAsOpenReads();
    void refusedAsOpenRefuses_data();
    void refusedAsOpenRefuses();
};

void TestInvoiceSource::readsAsOpenReads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("rootValue"); // as Open reads it
    QTest::addColumn<bool>("hasHref");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("styleSheetName");

    // The root's value must decode to the expected text. In the UTF-8 rows, bytes C3 A4 give ä. In
    // the row without a declaration, bytes 80 E4 give € and ä.
    QTest::newRow("writer's form")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + instruction +
                      "<Invoice>\xC3\xA4</Invoice>")
        << QStringLiteral("\u00e4") << true << QStringLiteral("../Styles/S.xsl")
        << QStringLiteral("S.xsl");
    // The declaration is still found after leading blanks and line breaks, in capitals, without a
    // version, and with an unquoted encoding value.
    QTest::newRow("blanks before a declaration in capitals")
        << QByteArray("\r\n <?XML version=\"1.0\" encoding=\"UTF-8\"?>" + instruction +
                      "<Invoice>\xC3\xA4</Invoice>")
        << QStringLiteral("\u00e4") << true << QStringLiteral("../Styles/S.xsl")
        << QStringLiteral("S.xsl");
    QTest::newRow("declaration without version, value unquoted")
        << QByteArray("<?xml encoding=utf-8?>" + instruction + "<Invoice>\xC3\xA4</Invoice>")
        << QStringLiteral("\u00e4") << true << QStringLiteral("../Styles/S.xsl")
        << QStringLiteral("S.xsl");
    QTest::newRow("no declaration: Windows-1252")
        << QByteArray(instruction + "<Invoice>\x80\xE4</Invoice>") << QStringLiteral("\u20ac\u00e4")
        << true << QStringLiteral("../Styles/S.xsl") << QStringLiteral("S.xsl");
    QTest::newRow("UTF-16 big-endian with mark")
        << utf16("<?xml-stylesheet href=\"S.xsl\"?><Invoice/>", true, true) << QString() << true
        << QStringLiteral("S.xsl") << QStringLiteral("S.xsl");
    // UTF-16 little-endian is read even with no byte-order mark.
    QTest::newRow("UTF-16 little-endian without mark")
        << utf16("<?xml version=\"1.0\"?><?xml-stylesheet href=\"S.xsl\"?><Invoice/>", false, false)
        << QString() << true << QStringLiteral("S.xsl") << QStringLiteral("S.xsl");
    // References in the href are resolved (&amp; to &, &#66; to B) while backslashes stay in href.
    // styleSheetName is the part after the last backslash.
    QTest::newRow("backslashes and references")
        << QByteArray("<?xml-stylesheet href=\"..\\Styles\\A&amp;&#66;.xsl\"?><Invoice/>")
        << QString() << true << QStringLiteral("..\\Styles\\A&B.xsl") << QStringLiteral("A&B.xsl");
    QTest::newRow("names in capitals")
        << QByteArray("<?XML-STYLESHEET HREF=\"../Styles/S.xsl\"?><Invoice/>") << QString() << true
        << QStringLiteral("../Styles/S.xsl") << QStringLiteral("S.xsl");
    // Only the first instruction before the root is taken. One inside the root is not read, and
    // one without href leaves hasHref false.
    QTest::newRow("the first instruction counts")
        << QByteArray(instruction + "<?xml-stylesheet href=\"Other.xsl\"?><Invoice/>") << QString()
        << true << QStringLiteral("../Styles/S.xsl") << QStringLiteral("S.xsl");
    QTest::newRow("instruction inside the root is not read")
        << QByteArray("<Invoice>" + instruction + "</Invoice>") << QString() << false << QString()
        << QString();
    QTest::newRow("instruction without href")
        << QByteArray("<?xml-stylesheet type=\"text/xsl\"?><Invoice/>") << QString() << false
        << QString() << QString();
    // An empty href still sets hasHref, with an empty href and an empty name.
    QTest::newRow("empty href") << QByteArray("<?xml-stylesheet href=\"\"?><Invoice/>") << QString()
                                << true << QString() << QString();
}

void TestInvoiceSource::readsAsOpenReads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, rootValue);
    QFETCH(bool, hasHref);
    QFETCH(QString, href);
    QFETCH(QString, styleSheetName);

    const InvoiceSource source = readInvoiceSource(bytes);
    QVERIFY(source.document.root() != nullptr);
    QCOMPARE(source.document.root()->name(), QStringLiteral("Invoice"));
    QCOMPARE(source.document.root()->value(), rootValue);
    QCOMPARE(source.hasHref, hasHref);
    QCOMPARE(source.href, href);
    QCOMPARE(source.styleSheetName, styleSheetName);
}

void TestInvoiceSource::refusedAsOpenRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    // Empty input and UTF-32 bytes are both refused as an unsupported encoding.
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("Unsupported string encoding");
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0<\0\0\0", 8)
                            << QStringLiteral("Unsupported string encoding");
    // A close tag that does not match the open element, or a file with no root element, each
    // throws XmlError with the message shown.
    QTest::newRow("close tag of another element")
        << QByteArray(instruction + "<Invoice><Me></Invoice>")
        << QStringLiteral("Incorrect close tag in element Me");
    QTest::newRow("no root element")
        << instruction << QStringLiteral("No root element found in xml");
}

void TestInvoiceSource::refusedAsOpenRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);

    try {
        readInvoiceSource(bytes);
        // QFAIL is reached only when no exception was thrown, which means the bytes were accepted.
        QFAIL("the file was read");
    } catch (const XmlError &error) {
        QCOMPARE(error.message(), message);
    }
}

QTEST_GUILESS_MAIN(TestInvoiceSource)
#include "tst_invoicesource.moc"
