/*
 * Checks how date text is produced for invoices. withFourDigitYear rewrites a date format so the
 * year prints with four digits; todayInLocale checks shortDateFormat, todayText and the invoice
 * date from resetInvoiceFields under each row's default locale. todayInLocale sets the default
 * locale and hands the row's day to MockClock, and cleanup puts the C locale back as the default
 * after each test.
 */
#include "document/DateFormat.h"
#include "document/InvoiceFields.h"
#include "support/MockClock.h"

#include <QLocale>
#include <QTest>

using namespace tv;

class TestDateFormat : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void withFourDigitYear_data();
    void withFourDigitYear();
    void todayInLocale_data();
    void todayInLocale();
};

void TestDateFormat::withFourDigitYear_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("German two digits") << "dd.MM.yy"
                                       << "dd.MM.yyyy";
    QTest::newRow("US two digits") << "M/d/yy"
                                   << "M/d/yyyy";
    QTest::newRow("year first") << "yy-MM-dd"
                                << "yyyy-MM-dd";
    QTest::newRow("four digits left alone") << "d MMM yyyy"
                                            << "d MMM yyyy";
    QTest::newRow("ISO left alone") << "yyyy-MM-dd"
                                    << "yyyy-MM-dd";
    // Any unquoted run of y, whatever its length, becomes exactly yyyy, while a run of four stays
    // as it is.
    QTest::newRow("lone y") << "d.M.y"
                            << "d.M.yyyy";
    QTest::newRow("three y") << "d.M.yyy"
                             << "d.M.yyyy";
    // Text inside single quotes is literal and keeps its y.
    QTest::newRow("quoted y kept") << "dd.MM.yy 'yy'"
                                   << "dd.MM.yyyy 'yy'";
    // Two single quotes inside a quoted part stand for one quote and do not end the quoting, so
    // the y before the closing quote is kept.
    QTest::newRow("escaped quote inside quotes") << "'it''s y' yy"
                                                 << "'it''s y' yyyy";
    QTest::newRow("no year") << "dd.MM."
                             << "dd.MM.";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDateFormat::withFourDigitYear()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(tv::withFourDigitYear(format), expected);
}

void TestDateFormat::todayInLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("today");

    QTest::newRow("de_DE") << "de_DE" << QDate(2026, 12, 14) << "dd.MM.yyyy"
                           << "14.12.2026";
    QTest::newRow("de_DE early in the century") << "de_DE" << QDate(2031, 3, 4) << "dd.MM.yyyy"
                                                << "04.03.2031";
    QTest::newRow("en_US") << "en_US" << QDate(2026, 12, 14) << "M/d/yyyy"
                           << "12/14/2026";
    QTest::newRow("C") << "C" << QDate(2026, 12, 14) << "d MMM yyyy"
                       << "14 Dec 2026";
}

// The reset and the "today" button write the locale's short date with all four year digits.
void TestDateFormat::todayInLocale()
{
    QFETCH(QString, locale);
    QFETCH(QDate, day);
    QFETCH(QString, format);
    QFETCH(QString, today);

    QLocale::setDefault(QLocale(locale));
    // QLocale() here is the default just set, so the short format is checked for the row's locale.
    QCOMPARE(shortDateFormat(QLocale()), format);
    MockClock clock(day);
    // todayText is expected to show the day given to MockClock in that four-digit format.
    QCOMPARE(todayText(), today);
    // A reset with empty arguments must write the same text into the invoice date as todayText.
    QCOMPARE(resetInvoiceFields(QString(), QString()).text(Field::I_InvoiceDate), today);
}

QTEST_GUILESS_MAIN(TestDateFormat)
#include "tst_dateformat.moc"
