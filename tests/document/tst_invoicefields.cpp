/*
 * Checks that resetting the invoice fields writes the date of the day the reset runs, not a date
 * fixed earlier. A MockClock sets the current time. Each row resets once, advances the clock and
 * resets again. After each reset it compares both the reset's invoice date and todayText with the
 * expected short date in the row's default locale.
 */
#include "document/FieldTable.h"
#include "document/InvoiceFields.h"
#include "support/MockClock.h"

#include <QLocale>
#include <QTest>

using namespace tv;

class TestInvoiceFields : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test run and puts the default locale back to C, so the German row leaves no
    // trace in later ones.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void resetOnALaterDay_data();
    void resetOnALaterDay();
};

void TestInvoiceFields::resetOnALaterDay_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<qint64>("secondsOn");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("later");

    const QLocale c = QLocale::c();
    const QLocale german(QLocale::German, QLocale::Germany);
    const qint64 day = 24 * 60 * 60;
    QTest::newRow("next day") << c << QDateTime(QDate(2031, 3, 14), QTime(12, 0)) << day
                              << "14 Mar 2031"
                              << "15 Mar 2031";
    // Only one second passes here, from 23:59:59 to midnight, yet the date must still move on.
    QTest::newRow("one second past midnight")
        << c << QDateTime(QDate(2031, 3, 14), QTime(23, 59, 59)) << qint64(1) << "14 Mar 2031"
        << "15 Mar 2031";
    // The German short format gives "31.01.2031", and one day later crosses into February as
    // "01.02.2031".
    QTest::newRow("month end, German short date")
        << german << QDateTime(QDate(2031, 1, 31), QTime(9, 30)) << day << "31.01.2031"
        << "01.02.2031";
    // 2032 is a leap year, so 28 Feb plus one day is 29 Feb and not 1 Mar.
    QTest::newRow("leap day") << c << QDateTime(QDate(2032, 2, 28), QTime(8, 0)) << day
                              << "28 Feb 2032"
                              << "29 Feb 2032";
    QTest::newRow("year end") << c << QDateTime(QDate(2030, 12, 31), QTime(18, 0)) << day
                              << "31 Dec 2030"
                              << "1 Jan 2031";
}

// A reset writes the day it runs on, not the day the program started.
void TestInvoiceFields::resetOnALaterDay()
{
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, start);
    QFETCH(qint64, secondsOn);
    QFETCH(QString, first);
    QFETCH(QString, later);

    QLocale::setDefault(locale);
    // indexOf turns the field into the index that text() takes.
    const int date = indexOf(Field::I_InvoiceDate);
    MockClock clock(start);
    QCOMPARE(resetInvoiceFields(QString(), QString()).text(date), first);
    QCOMPARE(todayText(), first);

    clock.advanceSeconds(secondsOn);
    QCOMPARE(resetInvoiceFields(QString(), QString()).text(date), later);
    QCOMPARE(todayText(), later);
}

QTEST_GUILESS_MAIN(TestInvoiceFields)
#include "tst_invoicefields.moc"
