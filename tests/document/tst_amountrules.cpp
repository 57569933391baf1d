/*
 * Checks the amount helpers against fixed rows: which decimal separator the default locale gives,
 * which typed keys an amount field takes, how text becomes a long double, how a sum is printed,
 * how five field texts are summed, and how loose text is rewritten with the locale separator. Each
 * test function has a _data partner that fills QTest columns, and the function fetches one row at
 * a time. Every helper except localeDecimalSeparator takes the separator as an argument; that one
 * reads QLocale's default, which the separator test changes and cleanup restores to the system
 * locale.
 */
#include "document/AmountRules.h"

#include <QLocale>
#include <QTest>

#include <locale>
#include <sstream>

using namespace tv;

namespace {

// The two separators most rows pass; giving them explicitly keeps results independent of the
// machine's locale.
const QChar point(u'.');
const QChar comma(u',');

// Expected values are written as C literals; the classic locale reads them the same way on
// every machine.
long double literal(const QString &text)
{
    // A stream, not the parsers under test, reads each expected value, so an error in
    // SafeStrToFloat cannot show up on both sides of a comparison; long double keeps values such
    // as 1e4932, past the double range, intact.
    std::istringstream stream(text.toStdString());
    stream.imbue(std::locale::classic());
    long double value = 0;
    stream >> value;
    return value;
}

} // namespace

class TestAmountRules : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void separatorFollowsDefaultLocale_data();
    void separatorFollowsDefaultLocale();

    void amountKeySet_data();
    void amountKeySet();
    void secondSeparator_data();
    void secondSeparator();

    void safeStrToFloat_data();
    void safeStrToFloat();

    void formatTotal_data();
    void formatTotal();

    void computeTotal_data();
    void computeTotal();

    void correctFloatString_data();
    void correctFloatString();
};

void TestAmountRules::cleanup()
{
    // Runs after each test; setDefault changes process-wide state, and without this reset a German
    // or French default would carry into later rows.
    QLocale::setDefault(QLocale::system());
}

void TestAmountRules::separatorFollowsDefaultLocale_data()
{
    // clang-format off
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("expected");

    // German and French give the comma, English and the C locale the point.
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << comma;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << point;
    QTest::newRow("C") << QLocale::c() << point;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << comma;
    // clang-format on
}

void TestAmountRules::separatorFollowsDefaultLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QChar, expected);

    QLocale::setDefault(locale);
    // localeDecimalSeparator takes no argument, so it can only be read after the default has been
    // set.
    QCOMPARE(localeDecimalSeparator(), expected);
}

void TestAmountRules::amountKeySet_data()
{
    // clang-format off
    QTest::addColumn<int>("code");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("member");

    // Code 8 is backspace, which stays allowed so the user can delete.
    QTest::newRow("backspace") << 8 << point << true;
    QTest::newRow("plus") << int('+') << point << true;
    QTest::newRow("minus") << int('-') << comma << true;
    QTest::newRow("0") << int('0') << point << true;
    QTest::newRow("9") << int('9') << comma << true;
    // A separator key is in the set only when it equals the separator passed; the other one is
    // refused.
    QTest::newRow("point in point locale") << int('.') << point << true;
    QTest::newRow("comma in comma locale") << int(',') << comma << true;
    QTest::newRow("point in comma locale") << int('.') << comma << false;
    QTest::newRow("comma in point locale") << int(',') << point << false;
    // A separator passed in is accepted as a key even outside ASCII, as the middle dot shows.
    QTest::newRow("middle dot as separator") << 0xB7 << QChar(0xB7) << true;

    // Control codes, including those the row names tie to copy, paste and cut, are not amount
    // keys.
    QTest::newRow("null") << 0 << point << false;
    QTest::newRow("ctrl+C") << 3 << point << false;
    QTest::newRow("tab") << 9 << point << false;
    QTest::newRow("return") << 13 << point << false;
    QTest::newRow("ctrl+V") << 22 << point << false;
    QTest::newRow("ctrl+X") << 24 << point << false;
    QTest::newRow("escape") << 27 << point << false;
    QTest::newRow("delete") << 127 << point << false;
    QTest::newRow("space") << int(' ') << point << false;
    QTest::newRow("letter") << int('a') << point << false;
    // The exponent letter is refused, so a user cannot type the exponent form that SafeStrToFloat
    // reads.
    QTest::newRow("exponent letter") << int('E') << point << false;
    QTest::newRow("star") << int('*') << point << false;
    QTest::newRow("slash") << int('/') << point << false;
    QTest::newRow("colon") << int(':') << point << false;
    QTest::newRow("superscript two") << 0xB2 << point << false;
    QTest::newRow("arabic-indic digit") << 0x663 << point << false;
    QTest::newRow("fullwidth digit") << 0xFF11 << point << false;
    // A separator code above 255 is refused even when passed, and like the superscript and
    // other-script digits above, it never counts as an amount key.
    QTest::newRow("separator above 255") << 0x66B << QChar(0x66B) << false;
    // clang-format on
}

void TestAmountRules::amountKeySet()
{
    QFETCH(int, code);
    QFETCH(QChar, separator);
    QFETCH(bool, member);

    // The row code is narrowed to one UTF-16 unit; every code in the rows is below 0x10000.
    const QChar key{char16_t(code)};
    QCOMPARE(isAmountKey(key, separator), member);
    // With no text yet the filter takes exactly the set.
    QCOMPARE(acceptAmountKey(key, QString(), separator), member);
}

void TestAmountRules::secondSeparator_data()
{
    // clang-format off
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("accepted");

    // A separator is refused once the text already holds that separator, wherever it stands, so
    // ".5" takes no second point.
    QTest::newRow("second point") << point << "1.5" << point << false;
    QTest::newRow("second comma") << comma << "1,5" << comma << false;
    QTest::newRow("separator at start of text") << point << ".5" << point << false;
    QTest::newRow("text is one separator") << comma << "," << comma << false;
    QTest::newRow("point in comma locale") << point << "1,5" << comma << false;
    QTest::newRow("first point") << point << "15" << point << true;
    QTest::newRow("first comma") << comma << "15" << comma << true;
    // Only the active separator counts: a point already in the text does not block a first comma.
    QTest::newRow("comma with point present") << comma << "1.5" << comma << true;
    QTest::newRow("digit after separator") << QChar(u'7') << "1.5" << point << true;
    // Signs are accepted in any number and position; SafeStrToFloat later rejects such text.
    QTest::newRow("sign anywhere") << QChar(u'-') << "1-2+" << point << true;
    QTest::newRow("backspace") << QChar(u'\b') << "1.5" << point << true;
    // The key filter does not check that the text is a number, so letters do not block a
    // separator.
    QTest::newRow("separator among letters") << point << "abc" << point << true;
    // clang-format on
}

void TestAmountRules::secondSeparator()
{
    QFETCH(QChar, key);
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, accepted);

    QCOMPARE(acceptAmountKey(key, text, separator), accepted);
}

void TestAmountRules::safeStrToFloat_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // The accepted grammar is an optional sign, digits with at most one separator, then an
    // optional E or e exponent with its own sign and at least one digit; plain blanks may surround
    // it.
    QTest::newRow("point") << "1234.56" << point << "1234.56";
    QTest::newRow("comma") << "1234,56" << comma << "1234.56";
    QTest::newRow("extended precision") << "0.1" << point << "0.1";
    QTest::newRow("integer") << "12" << comma << "12";
    QTest::newRow("plus sign") << "+5" << point << "5";
    QTest::newRow("minus sign") << "-0,25" << comma << "-0.25";
    // Either side of the separator may be empty as long as the mantissa has at least one digit.
    QTest::newRow("no integer digits") << ".5" << point << "0.5";
    QTest::newRow("no decimals") << "5," << comma << "5";
    QTest::newRow("spaces around") << "   12.5  " << point << "12.5";
    QTest::newRow("leading zeros") << "000000000000000000000001" << point << "1";
    QTest::newRow("exponent") << "1E3" << point << "1000";
    QTest::newRow("small exponent") << "1e-3" << point << "0.001";
    QTest::newRow("exponent with plus") << "1,5E+2" << comma << "150";
    // Results are long double: 1E4932 still fits, and -2.5E400, past the double range, is read
    // exactly as the literal.
    QTest::newRow("largest decade") << "1E4932" << point << "1e4932";
    QTest::newRow("beyond double") << "-2.5E400" << point << "-2.5e400";

    // Every failure gives 0, so an empty or malformed entry cannot be told apart from a real zero.
    QTest::newRow("empty") << "" << point << "0";
    QTest::newRow("only spaces") << "   " << point << "0";
    QTest::newRow("only sign") << "-" << point << "0";
    QTest::newRow("only separator") << "." << point << "0";
    QTest::newRow("sign and separator") << "+," << comma << "0";
    QTest::newRow("exponent without digits") << "1E" << point << "0";
    QTest::newRow("exponent with sign only") << "1E+" << point << "0";
    QTest::newRow("exponent without mantissa") << "E5" << point << "0";
    QTest::newRow("point in comma locale") << "1234.56" << comma << "0";
    QTest::newRow("comma in point locale") << "1234,56" << point << "0";
    // No grouping is read; a second mark makes the whole text fail, not just the part after it.
    QTest::newRow("thousands separator") << "1,234.56" << point << "0";
    QTest::newRow("currency sign") << "12.50 EUR" << point << "0";
    QTest::newRow("euro sign") << QString::fromUtf8("\u20AC5") << point << "0";
    QTest::newRow("letter") << "5a" << point << "0";
    QTest::newRow("second sign") << "+-5" << point << "0";
    QTest::newRow("sign between digits") << "1-2" << point << "0";
    QTest::newRow("second separator") << "1.2.3" << point << "0";
    QTest::newRow("space inside") << "1 2" << point << "0";
    QTest::newRow("space after sign") << "- 2" << point << "0";
    // Only the plain blank may surround the number; tab, line break and the no-break space all
    // fail.
    QTest::newRow("tab") << "\t5" << point << "0";
    QTest::newRow("line break") << "5\n" << point << "0";
    QTest::newRow("no-break space") << QString::fromUtf8("\u00A05") << point << "0";
    QTest::newRow("fullwidth digit") << QString::fromUtf8("\uFF15") << point << "0";
    // Values past the long double range give 0, not infinity, for either sign; words like inf and
    // hexadecimal forms are refused too.
    QTest::newRow("overflow") << "1E4933" << point << "0";
    QTest::newRow("negative overflow") << "-2E4932" << point << "0";
    QTest::newRow("infinity word") << "inf" << point << "0";
    QTest::newRow("hexadecimal") << "0x10" << point << "0";
    // clang-format on
}

void TestAmountRules::safeStrToFloat()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    const long double value = SafeStrToFloat(text, separator);
    // Exact equality with the stream's reading is required; the failure message shows the value
    // through double with 20 significant digits.
    QVERIFY2(value == literal(expected),
             qPrintable(QStringLiteral("got %1").arg(double(value), 0, 'g', 20)));
}

void TestAmountRules::formatTotal_data()
{
    // clang-format off
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("pointText");
    QTest::addColumn<QString>("commaText");

    // The fixed form has two decimals and the passed separator, rounding half away from zero:
    // 0.005 gives 0.01 and -0.005 gives -0.01.
    QTest::newRow("zero") << "0" << "0.00" << "0,00";
    QTest::newRow("one decimal") << "1234.5" << "1234.50" << "1234,50";
    QTest::newRow("negative integer") << "-12" << "-12.00" << "-12,00";
    QTest::newRow("rounded up") << "1234.567" << "1234.57" << "1234,57";
    QTest::newRow("half a cent") << "0.005" << "0.01" << "0,01";
    // A negative value that rounds to zero prints without a sign, and so does -0.
    QTest::newRow("negative below half a cent") << "-0.004" << "0.00" << "0,00";
    // The rows keep ten significant digits: 123456789.125 rounds to 123456789.1 and is padded to
    // 123456789.10.
    QTest::newRow("nine digits") << "123456789.125" << "123456789.10" << "123456789,10";
    QTest::newRow("ten digits") << "1234567890.5" << "1234567891.00" << "1234567891,00";
    // Rounding comes before the switch to exponent form: 9999999999.5 becomes 10000000000, eleven
    // integer digits, so it prints as 1E10.
    QTest::newRow("carry into eleven digits") << "9999999999.5" << "1E10" << "1E10";
    // With eleven or more integer digits the form is mantissa, capital E, exponent: 12345678901
    // keeps ten digits, 1.234567890, and drops the trailing zero, giving 1.23456789E10.
    QTest::newRow("eleven digits") << "12345678901" << "1.23456789E10" << "1,23456789E10";
    QTest::newRow("eleven digits, one significant") << "50000000000" << "5E10" << "5E10";

    // 1.005 and 0.995 have no exact binary form; the rows expect them to round up as their decimal
    // text does.
    QTest::newRow("eighteen digits first") << "1.005" << "1.01" << "1,01";
    QTest::newRow("carry into ones") << "0.995" << "1.00" << "1,00";
    QTest::newRow("below half a cent") << "0.0049" << "0.00" << "0,00";
    QTest::newRow("tiny") << "1e-30" << "0.00" << "0,00";
    QTest::newRow("negative half a cent") << "-0.005" << "-0.01" << "-0,01";
    QTest::newRow("cents") << "0.05" << "0.05" << "0,05";
    QTest::newRow("cents rounded") << "0.055" << "0.06" << "0,06";
    QTest::newRow("negative zero") << "-0" << "0.00" << "0,00";
    QTest::newRow("carry into tens") << "9.999" << "10.00" << "10,00";
    QTest::newRow("carry to twelve digits") << "99999999999.5" << "1E11" << "1E11";
    // Exponent form also uses the passed separator in the mantissa.
    QTest::newRow("large exponent") << "1.5e4000" << "1.5E4000" << "1,5E4000";
    QTest::newRow("negative exponent form") << "-50000000000" << "-5E10" << "-5E10";
    // clang-format on
}

void TestAmountRules::formatTotal()
{
    QFETCH(QString, sum);
    QFETCH(QString, pointText);
    QFETCH(QString, commaText);

    // Each sum is formatted with both separators, and the two texts may differ only in the
    // separator.
    QCOMPARE(tv::formatTotal(literal(sum), point), pointText);
    QCOMPARE(tv::formatTotal(literal(sum), comma), commaText);
}

void TestAmountRules::computeTotal_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("all empty") << QStringList{"", "", "", "", ""} << point << "0.00";
    QTest::newRow("all empty, comma") << QStringList{"", "", "", "", ""} << comma << "0,00";
    // Malformed texts count as zero: 10 + 2.5 + 0 + 0 - 0.25 gives 12,25.
    QTest::newRow("malformed count as zero")
        << QStringList{"10", "2,5", "", "1-2", "-0,25"} << comma << "12,25";
    // With the comma separator 2.5 fails to read, so only 10 and 1 add up, giving 11,00.
    QTest::newRow("point values in comma locale")
        << QStringList{"10", "2.5", "1", "", ""} << comma << "11,00";
    QTest::newRow("plain sum")
        << QStringList{"100", "20.5", "0.25", "3", "-1"} << point << "122.75";
    // The sum is kept in long double: 1E17 + 1 still holds the 1, so the result is 1.00.
    QTest::newRow("extended precision")
        << QStringList{"1E17", "1", "-1E17", "", ""} << point << "1.00";
    QTest::newRow("extended decimal") << QStringList{"1.005", "", "", "", ""} << point << "1.01";
    // At 1E20 the added 1 is lost before -1E20 is applied, so the order of the values shows in the
    // result.
    QTest::newRow("added in order") << QStringList{"1E20", "1", "-1E20", "", ""} << point << "0.00";
    QTest::newRow("large sum") << QStringList{"6E10", "-1E10", "", "", ""} << point << "5E10";
    // A sum past the long double range gives the text Error instead of a number.
    QTest::newRow("overflow") << QStringList{"1E4932", "1E4932", "", "", ""} << point << "Error";
    QTest::newRow("overflow, comma")
        << QStringList{"", "", "1E4932", "", "1E4932"} << comma << "Error";
    // Overflow is checked as the sum runs: the third value would bring it back into range, yet the
    // result is still Error.
    QTest::newRow("overflow on the way")
        << QStringList{"1E4932", "1E4932", "-1E4932", "", ""} << point << "Error";
    QTest::newRow("negative overflow")
        << QStringList{"-1E4932", "-1E4932", "", "", ""} << point << "Error";
    // clang-format on
}

void TestAmountRules::computeTotal()
{
    QFETCH(QStringList, values);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    QCOMPARE(tv::computeTotal(values, separator), expected);
}

void TestAmountRules::correctFloatString_data()
{
    // clang-format off
    QTest::addColumn<QString>("inString");
    QTest::addColumn<QString>("commaText");
    QTest::addColumn<QString>("pointText");

    // Digits and signs are kept, and every other character is a separator candidate; only the last
    // candidate survives, written as the passed separator, and earlier ones are dropped.
    QTest::newRow("point decimals") << "1234.56" << "1234,56" << "1234.56";
    QTest::newRow("comma decimals") << "1234,56" << "1234,56" << "1234.56";
    // So 1.234,56 loses the grouping point and keeps the comma as the separator, giving 1234,56 or
    // 1234.56.
    QTest::newRow("point grouping") << "1.234,56" << "1234,56" << "1234.56";
    QTest::newRow("comma grouping") << "1,234.56" << "1234,56" << "1234.56";
    // Without decimals the last grouping mark still becomes the separator: 1.000.000 turns into
    // 1000,000.
    QTest::newRow("grouping without decimals") << "1.000.000" << "1000,000" << "1000.000";
    QTest::newRow("leading space") << " 1234.50" << "1234,50" << "1234.50";
    QTest::newRow("negative") << "-5.5" << "-5,5" << "-5.5";
    // In 12.50 EUR the final letter is the last candidate, so the result is 1250 followed by the
    // separator.
    QTest::newRow("currency") << "12.50 EUR" << "1250," << "1250.";
    // The exponent letter is treated like any other candidate, so 1e3 becomes 1,3.
    QTest::newRow("exponent") << "1e3" << "1,3" << "1.3";
    QTest::newRow("letters") << "abc" << "," << ".";
    QTest::newRow("integer") << "12" << "12" << "12";
    QTest::newRow("empty") << "" << "" << "";

    QTest::newRow("signs kept") << "+-1-2+" << "+-1-2+" << "+-1-2+";
    QTest::newRow("lone separator kept") << "5." << "5," << "5.";
    // A leading tab is the only candidate and turns into a leading separator.
    QTest::newRow("control character") << "\t12" << ",12" << ".12";
    QTest::newRow("above 255") << QString::fromUtf8("1\u20AC5") << "1,5" << "1.5";
    QTest::newRow("above 255, twice") << QString::fromUtf8("1\u20AC5\u20AC") << "15," << "15.";
    // The surrogate pair is two UTF-16 units; the second is the last candidate and becomes the
    // separator, and the first is dropped.
    QTest::newRow("surrogate pair") << QString::fromUtf8("7\U0001F4B6") << "7," << "7.";
    // clang-format on
}

void TestAmountRules::correctFloatString()
{
    QFETCH(QString, inString);
    QFETCH(QString, commaText);
    QFETCH(QString, pointText);

    QCOMPARE(CorrectFloatString(inString, comma), commaText);
    QCOMPARE(CorrectFloatString(inString, point), pointText);
}

QTEST_GUILESS_MAIN(TestAmountRules)
#include "tst_amountrules.moc"
