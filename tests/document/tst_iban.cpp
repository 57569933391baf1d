/*
 * Checks two IBAN helpers: isValidIban decides whether a text is an IBAN, and normalIban turns a
 * text into the form it is checked in. The valid rows cover grouping, case, the shortest and
 * longest lengths tested, and the blanks that copying from a document brings. The invalid rows
 * cover wrong check digits, wrong lengths for the country, unknown countries, and characters that
 * only resemble ASCII digits or letters. The normal rows show which characters normalIban removes
 * or upper-cases and which it leaves for isValidIban to refuse.
 */
#include "document/Iban.h"

#include <QTest>

using namespace tv;

class TestIban : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
    void normal_data();
    void normal();
};

void TestIban::valid_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    // Grouping blanks and lower case do not matter. The British, Italian and French rows show that
    // letters are allowed in the account part at any position.
    QTest::newRow("German, grouped") << QStringLiteral("DE89 3704 0044 0532 0130 00") << true;
    QTest::newRow("German, one block") << QStringLiteral("DE89370400440532013000") << true;
    QTest::newRow("lower case") << QStringLiteral("de89370400440532013000") << true;
    QTest::newRow("British, letters in the account")
        << QStringLiteral("GB82 WEST 1234 5698 7654 32") << true;
    QTest::newRow("letters in the account, lower case")
        << QStringLiteral("gb82 west 1234 5698 7654 32") << true;
    QTest::newRow("Italian, a letter after the check digits")
        << QStringLiteral("IT60 X054 2811 1010 0000 0123 456") << true;
    QTest::newRow("French, a letter near the end")
        << QStringLiteral("FR14 2004 1010 0505 0001 3M02 606") << true;
    // Lengths 15, 16, 21, 22, 31 and 33 all pass when they match the country.
    QTest::newRow("Swiss, 21") << QStringLiteral("CH93 0076 2011 6238 5295 7") << true;
    QTest::newRow("Belgian, 16") << QStringLiteral("BE68 5390 0754 7034") << true;
    QTest::newRow("shortest: Norwegian, 15") << QStringLiteral("NO93 8601 1117 947") << true;
    QTest::newRow("Maltese, 31") << QStringLiteral("MT84MALT011000012345MTLCAST001S") << true;
    QTest::newRow("longest: Russian, 33")
        << QStringLiteral("RU0304452522540817810538091310419") << true;
    QTest::newRow("tab and leading blank") << QStringLiteral(" AT61\t1904300234573201 ") << true;
    QTest::newRow("no-break spaces, as copied from a document")
        << QStringLiteral("DE89\u00A03704\u00A00044\u00A00532\u00A00130\u00A000") << true;
    QTest::newRow("narrow no-break spaces")
        << QStringLiteral("DE89\u202F3704\u202F0044\u202F0532\u202F0130\u202F00") << true;

    // A null text and a text of blanks only both fail.
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks only") << QStringLiteral("    ") << false;
    // Changing one check digit, changing one account digit, or swapping two adjacent digits each
    // makes the check digits fail.
    QTest::newRow("check digits off by one")
        << QStringLiteral("DE88 3704 0044 0532 0130 00") << false;
    QTest::newRow("account digit changed")
        << QStringLiteral("DE89 3704 0044 0532 0130 01") << false;
    QTest::newRow("two digits swapped") << QStringLiteral("DE89 3704 0044 0532 0103 00") << false;
    // The check digits of these hold: the country and its length tell.
    QTest::newRow("German one short, 21") << QStringLiteral("DE5137040044053201300") << false;
    QTest::newRow("German one long, 23") << QStringLiteral("DE813704004405320130000") << false;
    QTest::newRow("Austrian at Norway's length, 18")
        << QStringLiteral("AT0919043002345732") << false;
    QTest::newRow("no such country, 34")
        << QStringLiteral("XY41123456789012345678901234567890") << false;
    QTest::newRow("no such country, 14") << QStringLiteral("XY331234567890") << false;
    QTest::newRow("no such country, 35")
        << QStringLiteral("XY851234567890123456789012345678901") << false;

    // The country must be two ASCII letters and the check digits two ASCII digits. Hyphens are not
    // taken as group separators.
    QTest::newRow("digits for the country") << QStringLiteral("8961 1904 3002 3457 3201") << false;
    QTest::newRow("letter for a check digit")
        << QStringLiteral("ATA1 1904 3002 3457 3201") << false;
    QTest::newRow("hyphens") << QStringLiteral("AT61-1904-3002-3457-3201") << false;
    QTest::newRow("umlaut in the country")
        << QStringLiteral("\u00C461 1904 3002 3457 3201") << false;
    // Characters whose digit value or upper case is an ASCII digit or letter: taken at that
    // value, each would pass.
    QTest::newRow("fullwidth digit") << QStringLiteral("DE89 3704 0044 0532 0130 0\uFF10") << false;
    QTest::newRow("Arabic-Indic digit")
        << QStringLiteral("DE89 3704 0044 0532 0130 0\u0660") << false;
    QTest::newRow("dotless i, whose upper case is I")
        << QStringLiteral("\u0131T60 X054 2811 1010 0000 0123 456") << false;
    QTest::newRow("Cyrillic E for the Latin one")
        << QStringLiteral("GB82 W\u0415ST 1234 5698 7654 32") << false;
    // A zero-width space is not removed the way blanks and no-break spaces are, so the text fails.
    QTest::newRow("zero-width space between groups")
        << QStringLiteral("DE89\u200B3704 0044 0532 0130 00") << false;
}

void TestIban::valid()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);

    QCOMPARE(isValidIban(text), valid);
}

void TestIban::normal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("iban");

    // Blanks, tabs and no-break spaces are removed, and ASCII letters are upper-cased.
    QTest::newRow("blanks and lower case") << QStringLiteral(" gb82 west 1234\t5698 7654 32 ")
                                           << QStringLiteral("GB82WEST12345698765432");
    QTest::newRow("no-break spaces")
        << QStringLiteral("AT61\u00A01904\u00A03002\u00A03457\u00A03201")
        << QStringLiteral("AT611904300234573201");
    // Kept as they are, for isValidIban() to refuse and the check to quote.
    QTest::newRow("Cyrillic letter not upper-cased")
        << QStringLiteral("gb82 w\u0435st") << QStringLiteral("GB82W\u0435ST");
    // The dotless i keeps its form while the ASCII t beside it becomes T, so the result is still
    // one that isValidIban refuses.
    QTest::newRow("dotless i not made an I")
        << QStringLiteral("\u0131t60") << QStringLiteral("\u0131T60");
    QTest::newRow("zero-width space kept")
        << QStringLiteral("DE89\u200B3704") << QStringLiteral("DE89\u200B3704");
    // Hyphens stay in place; only the letters around them change case.
    QTest::newRow("hyphens kept") << QStringLiteral("at61-1904") << QStringLiteral("AT61-1904");
}

void TestIban::normal()
{
    QFETCH(QString, text);
    QFETCH(QString, iban);

    QCOMPARE(normalIban(text), iban);
}

QTEST_GUILESS_MAIN(TestIban)
#include "tst_iban.moc"
