/*
 * Tests the helpers that read and write the figures the e-invoice check relies on. parseCents
 * turns typed amounts into whole cents, and parseRate and vatOf work out VAT in cents. The locale
 * and text functions write cents and rates back out, and readInvoiceDate reads dates according to
 * the locale. countryCode and currencyCode map names and symbols to codes. Each _data slot lists
 * inputs with their expected results, and the slot of the same name checks them one row at a time.
 */
#include "document/Cents.h"
#include "einvoice/Countries.h"
#include "document/InvoiceDate.h"

#include <QTest>

using namespace tv;

class TestEInvoiceReading : public QObject
{
    Q_OBJECT

private slots:
    void cents_data();
    void cents();
    void vatRoundsHalfAwayFromZero_data();
    void vatRoundsHalfAwayFromZero();
    void localeFigures();
    void dates_data();
    void dates();
    void countries_data();
    void countries();
    void currencies_data();
    void currencies();
};

void TestEInvoiceReading::cents_data()
{
    QTest::addColumn<QString>("text");
    // The decimal separator is passed in rather than taken from a locale, so the point and comma
    // rows can test the same kind of text under both.
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("cents");

    const QChar point(u'.');
    const QChar comma(u',');
    // Results are whole cents: 4152.00 becomes 415200 and 1234,5 becomes 123450.
    QTest::newRow("two decimals") << "4152.00" << point << int(ParsedAmount::Ok) << qint64(415200);
    QTest::newRow("comma locale") << "1234,5" << comma << int(ParsedAmount::Ok) << qint64(123450);
    QTest::newRow("no decimals") << "12" << point << int(ParsedAmount::Ok) << qint64(1200);
    // A separator with nothing after it, or with nothing before it, still reads: 12. is 1200 cents
    // and .5 is 50.
    QTest::newRow("separator only after")
        << "12." << point << int(ParsedAmount::Ok) << qint64(1200);
    QTest::newRow("leading separator") << ".5" << point << int(ParsedAmount::Ok) << qint64(50);
    QTest::newRow("negative") << "-0.50" << point << int(ParsedAmount::Ok) << qint64(-50);
    QTest::newRow("blanks around") << "  7.25 " << point << int(ParsedAmount::Ok) << qint64(725);
    // Zeros beyond two decimals are dropped rather than refused, so 1.2300 is 123 cents, while
    // 0.245 below is TooManyDecimals.
    QTest::newRow("zeros past the cents")
        << "1.2300" << point << int(ParsedAmount::Ok) << qint64(123);
    // Thirteen whole digits plus cents must come out exact to the cent.
    QTest::newRow("beyond binary precision")
        << "9999999999999.99" << point << int(ParsedAmount::Ok) << qint64(999999999999999);
    // Empty or blank text gives Empty with 0 cents, which is distinct from NotAnAmount.
    QTest::newRow("empty") << "" << point << int(ParsedAmount::Empty) << qint64(0);
    QTest::newRow("blanks only") << "   " << point << int(ParsedAmount::Empty) << qint64(0);
    QTest::newRow("third decimal")
        << "0.245" << point << int(ParsedAmount::TooManyDecimals) << qint64(0);
    // Only the given separator counts: a point under a comma separator, a grouping mark, an
    // exponent, a lone sign or a currency word all give NotAnAmount.
    QTest::newRow("point in comma locale")
        << "12.50" << comma << int(ParsedAmount::NotAnAmount) << qint64(0);
    QTest::newRow("thousands separator")
        << "1,234.56" << point << int(ParsedAmount::NotAnAmount) << qint64(0);
    QTest::newRow("exponent") << "1E3" << point << int(ParsedAmount::NotAnAmount) << qint64(0);
    QTest::newRow("sign alone") << "-" << point << int(ParsedAmount::NotAnAmount) << qint64(0);
    QTest::newRow("currency after")
        << "12.50 EUR" << point << int(ParsedAmount::NotAnAmount) << qint64(0);
    // Fourteen whole digits are refused, one digit more than the row that passes above.
    QTest::newRow("fourteen digits")
        << "12345678901234" << point << int(ParsedAmount::NotAnAmount) << qint64(0);
}

void TestEInvoiceReading::cents()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(int, status);
    QFETCH(qint64, cents);

    const ParsedAmount parsed = parseCents(text, separator);
    QCOMPARE(int(parsed.status), status);
    QCOMPARE(parsed.cents, cents);
}

void TestEInvoiceReading::vatRoundsHalfAwayFromZero_data()
{
    // The rate is a string read by parseRate into hundredths of a percent before vatOf uses it.
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<qint64>("vat");

    // 350 cents at 7 % is 24.5 cents, which rounds to 25, and -350 gives -25, away from zero. 1289
    // at 19 % is 244.91, which gives 245.
    QTest::newRow("half a cent up") << qint64(350) << "7" << qint64(25);  // 0.245
    QTest::newRow("below half") << qint64(1289) << "19" << qint64(245);   // 2.4491
    QTest::newRow("negative half") << qint64(-350) << "7" << qint64(-25); // -0.245
    QTest::newRow("rate with decimals") << qint64(10000) << "5.5" << qint64(550);
    QTest::newRow("exact") << qint64(415200) << "19" << qint64(78888);
    // 999,999,999,999,999 cents at 19 % is 189,999,999,999,999.81, which rounds to
    // 190,000,000,000,000; the largest amount parseCents accepts must still round right.
    QTest::newRow("large") << qint64(999999999999999) << "19" << qint64(190000000000000);
}

void TestEInvoiceReading::vatRoundsHalfAwayFromZero()
{
    QFETCH(qint64, cents);
    QFETCH(QString, rate);
    QFETCH(qint64, vat);

    QCOMPARE(vatOf(cents, parseRate(rate)), vat);
}

void TestEInvoiceReading::localeFigures()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // localeCents uses the locale's grouping and decimal marks. centsText and rateText write plain
    // text with a point and no grouping, and rateText drops a zero fraction, so 1900 becomes 19.
    QCOMPARE(localeCents(494088, english), QStringLiteral("4,940.88"));
    QCOMPARE(localeCents(494088, german), QStringLiteral("4.940,88"));
    QCOMPARE(localeCents(-5, english), QStringLiteral("-0.05"));
    QCOMPARE(localeCents(100000000, english), QStringLiteral("1,000,000.00"));
    QCOMPARE(localeRate(550, german), QStringLiteral("5,5"));
    QCOMPARE(centsText(-123456), QStringLiteral("-1234.56"));
    QCOMPARE(rateText(1900), QStringLiteral("19"));
    QCOMPARE(rateText(555), QStringLiteral("5.55"));
    // parseRate returns -1 for a rate above 100 or below 0.
    QCOMPARE(parseRate(QStringLiteral("100.01")), qint64(-1));
    QCOMPARE(parseRate(QStringLiteral("-7")), qint64(-1));
}

void TestEInvoiceReading::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("status");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("suggestion");

    const int ok = DateReading::Ok;
    const int twoDigit = DateReading::TwoDigitYear;
    const int notADate = DateReading::NotADate;
    // Day-first dates with points are read in en_US, and ISO dates in de_DE, so the accepted
    // formats reach beyond the locale's own.
    QTest::newRow("dd.MM.yyyy") << "14.12.2026"
                                << "en_US" << ok << QDate(2026, 12, 14) << "";
    QTest::newRow("d.M.yyyy") << "3.2.2027"
                              << "de_DE" << ok << QDate(2027, 2, 3) << "";
    QTest::newRow("ISO") << "2026-12-14"
                         << "de_DE" << ok << QDate(2026, 12, 14) << "";
    QTest::newRow("US month first") << "12/14/2026"
                                    << "en_US" << ok << QDate(2026, 12, 14) << "";
    // The locale decides the order of slashed dates: en_GB reads 05/04/2026 as 5 April, en_US
    // reads the month first, and de_DE refuses slashes.
    QTest::newRow("British short date is day first") << "05/04/2026"
                                                     << "en_GB" << ok << QDate(2026, 4, 5) << "";
    QTest::newRow("d MMM yyyy") << "14 Dec 2026"
                                << "en_US" << ok << QDate(2026, 12, 14) << "";
    QTest::newRow("slash not in German") << "12/14/2026"
                                         << "de_DE" << notADate << QDate() << "";
    // A two-digit year is never turned into a date. The suggestion rewrites it with the full year
    // in the same pattern, as the check's message shows.
    QTest::newRow("two-digit year") << "14.12.26"
                                    << "de_DE" << twoDigit << QDate() << "14.12.2026";
    QTest::newRow("two-digit year, US") << "12/14/26"
                                        << "en_US" << twoDigit << QDate() << "12/14/2026";
    QTest::newRow("three-digit year") << "14.12.226"
                                      << "de_DE" << notADate << QDate() << "";
    // 2026 is no leap year, so 29.02.2026 is refused.
    QTest::newRow("no such day") << "29.02.2026"
                                 << "de_DE" << notADate << QDate() << "";
    QTest::newRow("words") << "next Monday"
                           << "en_US" << notADate << QDate() << "";
    // Text of only blanks is Empty, not NotADate.
    QTest::newRow("empty") << " "
                           << "en_US" << int(DateReading::Empty) << QDate() << "";
}

void TestEInvoiceReading::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, locale);
    QFETCH(int, status);
    QFETCH(QDate, date);
    QFETCH(QString, suggestion);

    const DateReading reading = readInvoiceDate(text, QLocale(locale));
    QCOMPARE(int(reading.status), status);
    QCOMPARE(reading.date, date);
    QCOMPARE(reading.suggestion, suggestion);
}

void TestEInvoiceReading::countries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    // English and German names, official names, and ISO alpha-2 and alpha-3 codes all map to
    // alpha-2, regardless of case and outer blanks. A region or empty text gives an empty string.
    QTest::newRow("English name") << "Germany"
                                  << "DE";
    QTest::newRow("German name") << "Deutschland"
                                 << "DE";
    QTest::newRow("German name with umlaut, any case") << "  österreich "
                                                       << "AT";
    QTest::newRow("official name") << "Republic of Austria"
                                   << "AT";
    QTest::newRow("German official name") << "Schweizerische Eidgenossenschaft"
                                          << "CH";
    QTest::newRow("alpha-2") << "at"
                             << "AT";
    QTest::newRow("alpha-3") << "FRA"
                             << "FR";
    QTest::newRow("common name") << "United Kingdom"
                                 << "GB";
    QTest::newRow("region") << "Bavaria"
                            << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestEInvoiceReading::countries()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(countryCode(text), code);
}

void TestEInvoiceReading::currencies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");

    // Codes in any case, the euro, dollar and pound signs, and the word euro map to ISO codes, and
    // other real ISO codes pass through. Text that is no currency, even three letters, gives an
    // empty string.
    QTest::newRow("code") << "EUR"
                          << "EUR";
    QTest::newRow("lower-case code") << "chf"
                                     << "CHF";
    QTest::newRow("euro sign") << "€"
                               << "EUR";
    QTest::newRow("Euro") << " euro "
                          << "EUR";
    QTest::newRow("dollar") << "$"
                            << "USD";
    QTest::newRow("pound") << "£"
                           << "GBP";
    QTest::newRow("other ISO code") << "JPY"
                                    << "JPY";
    QTest::newRow("no currency") << "Taler"
                                 << "";
    QTest::newRow("three letters that are none") << "ABC"
                                                 << "";
}

void TestEInvoiceReading::currencies()
{
    QFETCH(QString, text);
    QFETCH(QString, code);
    QCOMPARE(currencyCode(text), code);
}

// Runs the tests without a GUI application object; the moc include supplies the Q_OBJECT code for
// the class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestEInvoiceReading)
#include "tst_einvoicereading.moc"
