/*
 * Checks isPlainEmailAddress against a table in which each row pairs a text with whether the
 * function should accept it as a plain address.
 */
#include "document/EmailAddress.h"

#include <QTest>

using namespace tv;

class TestEmailAddress : public QObject
{
    Q_OBJECT

private slots:
    void plainAddress_data();
    void plainAddress();
};

void TestEmailAddress::plainAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("plain");

    // These rows are accepted: a single @ with text on both sides, where dots, plus, hyphen,
    // non-ASCII letters and a domain without a dot all pass.
    QTest::newRow("plain") << "einkauf@kunde.example" << true;
    QTest::newRow("dots, plus and hyphen") << "first.last+invoices@mail-1.kunde.example" << true;
    QTest::newRow("a domain without a dot") << "root@localhost" << true;
    QTest::newRow("non-ASCII") << QStringLiteral("müller@bäckerei.example") << true;

    // These rows are refused: no @, two @, an empty side, or any colon, question mark, ampersand,
    // blank, tab, line break, no-break space, control character or DEL anywhere. A link with
    // options or an added second line therefore never counts as plain.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no @") << "kunde.example" << false;
    QTest::newRow("two @") << "a@b@kunde.example" << false;
    QTest::newRow("no local part") << "@kunde.example" << false;
    QTest::newRow("no domain") << "einkauf@" << false;
    QTest::newRow("mailto link with options")
        << "mailto:a@b.example?attach=/etc/shadow&bcc=x@y.example" << false;
    QTest::newRow("colon") << "mailto:a@b.example" << false;
    QTest::newRow("question mark") << "a@b.example?subject=x" << false;
    QTest::newRow("ampersand") << "a&b@kunde.example" << false;
    QTest::newRow("blank inside") << "a b@kunde.example" << false;
    QTest::newRow("blank at the end") << "a@kunde.example " << false;
    QTest::newRow("tab") << "a@kunde.example\t" << false;
    QTest::newRow("line break") << "a@kunde.example\nbcc@x.example" << false;
    QTest::newRow("no-break space") << QStringLiteral("a\u00A0b@kunde.example") << false;
    QTest::newRow("control character") << "a\x01@kunde.example" << false;
    QTest::newRow("DEL") << "a\x7F@kunde.example" << false;
}

void TestEmailAddress::plainAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, plain);
    QCOMPARE(isPlainEmailAddress(address), plain);
}

QTEST_GUILESS_MAIN(TestEmailAddress)
#include "tst_emailaddress.moc"
