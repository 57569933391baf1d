/*
 * Checks the rule isInvoiceFileName applies to a bare file name. A table of names, each marked
 * with whether it should count as an invoice file, feeds one test function that compares the
 * rule's answer row by row. The accepted rows are names with a point and an "xml" extension in any
 * ASCII letter case. The refused rows are hidden names, the exact template name and near-misses of
 * the extension.
 */
#include "invoices/InvoiceFileName.h"

#include <QTest>

using namespace tv;

class TestInvoiceFileName : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
};

void TestInvoiceFileName::rule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("invoice");

    // Accepted names: the extension matches in any letter case, and only "Default.xml" spelled
    // exactly is refused as the template, so every other case of that name still passes.
    QTest::newRow("plain") << QStringLiteral("2026-17.xml") << true;
    QTest::newRow("blanks and points in the name") << QStringLiteral("March 2026 v1.2.xml") << true;
    QTest::newRow("extension in capitals") << QStringLiteral("A.XML") << true;
    QTest::newRow("extension in mixed case") << QStringLiteral("b.Xml") << true;
    QTest::newRow("umlaut in the name") << QStringLiteral("M\u00FCller.xml") << true;
    QTest::newRow("template's name in lower case") << QStringLiteral("default.xml") << true;
    QTest::newRow("template's name in capitals") << QStringLiteral("DEFAULT.XML") << true;
    QTest::newRow("template's name, other extension case") << QStringLiteral("Default.XML") << true;

    QTest::newRow("the template") << QStringLiteral("Default.xml") << false;
    // Refused names: a leading point hides the file, and a trailing character or a second
    // extension makes the name end in something other than ".xml".
    QTest::newRow("hidden") << QStringLiteral(".hidden.xml") << false;
    QTest::newRow("hidden template") << QStringLiteral(".Default.xml") << false;
    QTest::newRow("extension alone") << QStringLiteral(".xml") << false;
    QTest::newRow("editor's backup") << QStringLiteral("a.xml~") << false;
    QTest::newRow("longer extension") << QStringLiteral("a.xmlx") << false;
    QTest::newRow("another extension after it") << QStringLiteral("a.xml.bak") << false;
    QTest::newRow("shorter extension") << QStringLiteral("a.xm") << false;
    QTest::newRow("no point") << QStringLiteral("axml") << false;
    QTest::newRow("other file") << QStringLiteral("notes.txt") << false;
    QTest::newRow("blank after the extension") << QStringLiteral("a.xml ") << false;
    // Fullwidth letters that look like "xml" are not the ASCII extension.
    QTest::newRow("fullwidth letters") << QStringLiteral("a.\uFF58\uFF4D\uFF4C") << false;
    // A null QString must be refused as well, so the rule cannot count on a non-empty name.
    QTest::newRow("empty") << QString() << false;
}

void TestInvoiceFileName::rule()
{
    QFETCH(QString, name);
    QFETCH(bool, invoice);

    QCOMPARE(isInvoiceFileName(name), invoice);
}

QTEST_GUILESS_MAIN(TestInvoiceFileName)
#include "tst_invoicefilename.moc"
