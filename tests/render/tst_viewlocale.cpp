// How a received e-invoice's page writes labels, dates and numbers, taken from the program's
// locale: German labels only for German, the date order and separator of the short date
// format, whatever the format's other letters and blanks, and the number separators.
#include "render/ViewLocale.h"

#include <QTest>

using namespace tv;

class TestViewLocale : public QObject
{
    Q_OBJECT

private slots:
    void fromTheLocale_data();
    void fromTheLocale();
};

void TestViewLocale::fromTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("dateOrder");
    QTest::addColumn<QString>("separators"); // date, decimal, group

    QTest::newRow("German, Germany: dd.MM.yy") << "de_DE"
                                               << "de"
                                               << "dmy"
                                               << ".,.";
    QTest::newRow("German, Austria") << "de_AT"
                                     << "de"
                                     << "dmy"
                                     << ".,\u00a0";
    QTest::newRow("German, Switzerland") << "de_CH"
                                         << "de"
                                         << "dmy"
                                         << "..\u2019";
    QTest::newRow("English, US: M/d/yy") << "en_US"
                                         << "en"
                                         << "mdy"
                                         << "/.,";
    QTest::newRow("English, UK: dd/MM/yyyy") << "en_GB"
                                             << "en"
                                             << "dmy"
                                             << "/.,";
    QTest::newRow("Swedish: yyyy-MM-dd") << "sv_SE"
                                         << "en"
                                         << "ymd"
                                         << "-,\u00a0";
    // "yyyy. MM. dd.": the blanks after the dots are not the separator.
    QTest::newRow("Hungarian: yyyy. MM. dd.") << "hu_HU"
                                              << "en"
                                              << "ymd"
                                              << ".,\u00a0";
    QTest::newRow("French, France") << "fr_FR"
                                    << "en"
                                    << "dmy"
                                    << "/,\u202f";
    // "d MMM yyyy": blanks only between the fields, so the dot.
    QTest::newRow("C: d MMM yyyy") << "C"
                                   << "en"
                                   << "dmy"
                                   << "..,";
}

void TestViewLocale::fromTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, dateOrder);
    QFETCH(QString, separators);

    const ViewLocale view = ViewLocale::of(QLocale(locale));
    QCOMPARE(view.language, language);
    QCOMPARE(view.dateOrder, dateOrder);
    QCOMPARE(QString(view.dateSeparator) + view.decimalSeparator + view.groupSeparator, separators);
}

QTEST_GUILESS_MAIN(TestViewLocale)
#include "tst_viewlocale.moc"
