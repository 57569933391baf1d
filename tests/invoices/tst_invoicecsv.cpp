#include "invoices/InvoiceCsv.h"

#include <QFile>
#include <QTest>

using namespace tv;

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TALLYVANE_TEST_DATA "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace

class TestInvoiceCsv : public QObject
{
    Q_OBJECT

private slots:
    void handMadeFiles();
    void quoting_data();
    void quoting();
};

void TestInvoiceCsv::handMadeFiles()
{
    // Paid; a two-digit year, an unknown currency and a total that is none; overdue by its due
    // date; a file the reader refuses.
    std::vector<InvoiceSummary> summaries;
    for (const char *name : {"2026-9.xml", "2026-10.xml", "2026-11.xml", "broken.xml"})
        summaries.push_back(readInvoiceSummary(QStringLiteral(TALLYVANE_TEST_DATA "/invoices/") +
                                                   QLatin1String(name),
                                               QLocale(QLocale::German, QLocale::Germany)));
    QCOMPARE(invoicesCsv(summaries, QDate(2026, 2, 25)), fixture("invoices-expected.csv"));
}

void TestInvoiceCsv::quoting_data()
{
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QByteArray>("field");

    QTest::newRow("plain") << "Smith" << QByteArray("Smith");
    QTest::newRow("blanks kept unquoted") << " Smith " << QByteArray(" Smith ");
    QTest::newRow("comma") << "Smith, Jones" << QByteArray("\"Smith, Jones\"");
    QTest::newRow("quote") << "6\" pipes" << QByteArray("\"6\"\" pipes\"");
    QTest::newRow("CR LF") << "A\r\nB" << QByteArray("\"A\r\nB\"");
    QTest::newRow("LF") << "A\nB" << QByteArray("\"A\nB\"");
    QTest::newRow("semicolon unquoted") << "A;B" << QByteArray("A;B");
    QTest::newRow("UTF-8") << "Ölmühle €" << QByteArray("\xC3\x96lm\xC3\xBChle \xE2\x82\xAC");
}

void TestInvoiceCsv::quoting()
{
    QFETCH(QString, customer);
    QFETCH(QByteArray, field);

    InvoiceSummary s;
    s.fileName = "x.xml";
    s.number = "1";
    s.customer = customer;
    s.totalCents = -50;
    s.currencyText = "EUR";
    s.currency = "EUR";
    QCOMPARE(invoicesCsv({s}, QDate(2026, 1, 1)),
             "File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on\r\n"
             "x.xml,1,," +
                 field + ",,-0.50,EUR,Open,\r\n");
}

QTEST_GUILESS_MAIN(TestInvoiceCsv)
#include "tst_invoicecsv.moc"
