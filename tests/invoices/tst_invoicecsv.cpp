/*
 * Tests invoicesCsv, which writes summaries as UTF-8 CSV with a header row and CRLF line ends.
 * Fields holding a comma, a quote or a line break are quoted. Text a spreadsheet would run as a
 * formula gets a leading apostrophe, and stray control characters are dropped. One test compares
 * the whole output for real invoice files with an expected fixture. The table tests vary a single
 * Customer or Total cell.
 */
#include "invoices/InvoiceCsv.h"

#include <QFile>
#include <QTest>

using namespace tv;

namespace {

// Reads from the TALLYVANE_TEST_DATA directory; a missing file stops the run through qFatal
// instead of comparing against empty data.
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
    void formulasAndControlCharacters_data();
    void formulasAndControlCharacters();
};

void TestInvoiceCsv::handMadeFiles()
{
    // Paid; a two-digit year, an unknown currency and a total that is none; overdue by its due
    // date; a file the reader refuses.
    std::vector<InvoiceSummary> summaries;
    // Each file goes through readInvoiceSummary with a German locale; the date passed to
    // invoicesCsv then decides which invoice is overdue.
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
    // Blanks at either end are kept, and they alone cause no quoting.
    QTest::newRow("blanks kept unquoted") << " Smith " << QByteArray(" Smith ");
    QTest::newRow("comma") << "Smith, Jones" << QByteArray("\"Smith, Jones\"");
    // An inner quote is doubled and the field is quoted.
    QTest::newRow("quote") << "6\" pipes" << QByteArray("\"6\"\" pipes\"");
    QTest::newRow("CR LF") << "A\r\nB" << QByteArray("\"A\r\nB\"");
    QTest::newRow("LF") << "A\nB" << QByteArray("\"A\nB\"");
    // The separator is a comma, so a semicolon needs no quoting.
    QTest::newRow("semicolon unquoted") << "A;B" << QByteArray("A;B");
    // The output starts right at the header, with no byte-order mark before it.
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
    // The total of −50 cents is written as "-0.50" with a point. The unset date gives an empty
    // Date cell, and the state is Open.
    s.totalCents = -50;
    s.currencyText = "EUR";
    s.currency = "EUR";
    QCOMPARE(invoicesCsv({s}, QDate(2026, 1, 1)),
             "File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on\r\n"
             "x.xml,1,," +
                 field + ",,-0.50,EUR,Open,\r\n");
}

void TestInvoiceCsv::formulasAndControlCharacters_data()
{
    QTest::addColumn<QString>("customer");
    // The total as written in the file when it is no amount; empty: the amount -12.50.
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<QByteArray>("row");

    // A spreadsheet runs a cell that starts like a formula; the apostrophe makes it text. The
    // total -12.50 is read as an amount and stays a number.
    QTest::newRow("a link formula")
        << "=HYPERLINK(\"http://x\",\"y\")"
        << ""
        << QByteArray("x.xml,1,,\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\",,-12.50,EUR,Open,");
    QTest::newRow("a command by plus")
        << "+cmd|' /C calc'!A0"
        << "" << QByteArray("x.xml,1,,'+cmd|' /C calc'!A0,,-12.50,EUR,Open,");
    QTest::newRow("at sign") << "@SUM(A1)"
                             << "" << QByteArray("x.xml,1,,'@SUM(A1),,-12.50,EUR,Open,");
    // A leading minus counts as a formula start too.
    QTest::newRow("minus before a sum") << "-2+3"
                                        << "" << QByteArray("x.xml,1,,'-2+3,,-12.50,EUR,Open,");
    // A leading tab gets the apostrophe but no quotes.
    QTest::newRow("tab first") << "\tx"
                               << "" << QByteArray("x.xml,1,,'\tx,,-12.50,EUR,Open,");
    // A leading CR gets both the apostrophe and quotes, because it is a line break.
    QTest::newRow("CR first") << "\rx"
                              << "" << QByteArray("x.xml,1,,\"'\rx\",,-12.50,EUR,Open,");
    QTest::newRow("bell inside dropped")
        << "Smith\a Ltd"
        << "" << QByteArray("x.xml,1,,Smith Ltd,,-12.50,EUR,Open,");
    // The bell is removed before the check, so "=" becomes the first character and gets the
    // apostrophe.
    QTest::newRow("bell dropped before the formula check")
        << "\a=1+1"
        << "" << QByteArray("x.xml,1,,'=1+1,,-12.50,EUR,Open,");
    // C0 controls, DEL and U+0085 are all removed.
    QTest::newRow("other control characters dropped")
        << QStringLiteral("A\u0001\u001B\u007F\u0085B") << ""
        << QByteArray("x.xml,1,,AB,,-12.50,EUR,Open,");
    QTest::newRow("line breaks inside kept")
        << "A\r\nB"
        << "" << QByteArray("x.xml,1,,\"A\r\nB\",,-12.50,EUR,Open,");
    QTest::newRow("a formula sign further on is harmless")
        << "A=B+C"
        << "" << QByteArray("x.xml,1,,A=B+C,,-12.50,EUR,Open,");
    // Without totalCents, the file's total text is written instead, with the same formula guard.
    QTest::newRow("a total that is no amount, as a formula")
        << "Smith"
        << "=1+2" << QByteArray("x.xml,1,,Smith,,'=1+2,EUR,Open,");
    // As text, "-12.50 EUR" gets the apostrophe, while the amount −1250 cents stays a bare number.
    QTest::newRow("a total that is no amount, with a minus")
        << "Smith"
        << "-12.50 EUR" << QByteArray("x.xml,1,,Smith,,'-12.50 EUR,EUR,Open,");
}

void TestInvoiceCsv::formulasAndControlCharacters()
{
    QFETCH(QString, customer);
    QFETCH(QString, totalText);
    QFETCH(QByteArray, row);

    InvoiceSummary s;
    s.fileName = "x.xml";
    s.number = "1";
    s.customer = customer;
    // The German text "-12,50" comes with cents of −1250; the output shows "-12.50", so the cents
    // and not the text are written.
    s.totalText = totalText.isEmpty() ? QStringLiteral("-12,50") : totalText;
    if (totalText.isEmpty())
        s.totalCents = -1250;
    s.currencyText = "EUR";
    s.currency = "EUR";
    QCOMPARE(invoicesCsv({s}, QDate(2026, 1, 1)),
             "File,Number,Date,Customer,Purpose,Total,Currency,Status,Paid on\r\n" + row + "\r\n");
}

QTEST_GUILESS_MAIN(TestInvoiceCsv)
#include "tst_invoicecsv.moc"
