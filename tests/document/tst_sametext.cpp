/*
 * Checks that sameText treats two strings as the same text by the default locale's case rules.
 * English letters match across case, but an accented letter does not match its plain one. German
 * umlauts match across case. In Turkish only the dotted İ matches i. The same INVOICE/invoice pair
 * is equal under en_GB and unequal under tr_TR, so the locale decides the answer.
 */
#include "document/SameText.h"

#include <QLocale>
#include <QTest>

using namespace tv;

class TestSameText : public QObject
{
    Q_OBJECT

private slots:
    // QLocale::setDefault acts on the whole process, so it is set back to C after every row;
    // otherwise one row's locale would carry over to the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }
    void followsTheDefaultLocale_data();
    void followsTheDefaultLocale();
};

void TestSameText::followsTheDefaultLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("English, other case") << "en_GB"
                                         << "INVOICE"
                                         << "invoice" << true;
    QTest::newRow("English, another word") << "en_GB"
                                           << "Invoice"
                                           << "Invoices" << false;
    QTest::newRow("English, accent counts") << "en_GB"
                                            << "Resume"
                                            << "résumé" << false;
    QTest::newRow("German, umlaut in either case") << "de_DE"
                                                   << "ÄRGER.XSL"
                                                   << "ärger.xsl" << true;
    // In Turkish the capital of i is İ, and I is the capital of ı.
    QTest::newRow("Turkish, I is not i") << "tr_TR"
                                         << "INVOICE"
                                         << "invoice" << false;
    QTest::newRow("Turkish, İ is i") << "tr_TR"
                                     << "İNVOİCE"
                                     << "invoice" << true;
}

// Run in this order, the rows also show that a change of the default locale is followed.
void TestSameText::followsTheDefaultLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // The call passes no locale, so the row's locale reaches sameText only through the default set
    // here.
    QLocale::setDefault(QLocale(locale));
    QCOMPARE(sameText(a, b), same);
    // Both argument orders must give the row's answer.
    QCOMPARE(sameText(b, a), same);
}

QTEST_GUILESS_MAIN(TestSameText)
#include "tst_sametext.moc"
