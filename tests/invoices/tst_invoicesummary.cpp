/*
 * Checks how summarizeInvoice turns an invoice file's bytes into an InvoiceSummary, and how
 * readInvoiceSummary does the same for a path on disk. Most tests build a file with invoice(),
 * pass it with a file name and sometimes a locale, and compare the summary's fields. Each text is
 * kept as written beside the date, amount or currency code read from it. The failure text is empty
 * exactly when readable() is true. The disk tests add the file's modification time, the errors for
 * missing paths and folders, a size limit and the refusal of links.
 */
#include "invoices/InvoiceSummary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tv;

// Registers std::optional<qint64> with Qt's meta-type system, which QTest::addColumn and QFETCH
// need to carry it as the totals column.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// A hand-made invoice file holding only the elements given, in the file's order.
QByteArray invoice(const QByteArray &elements)
{
    // The header carries a style-sheet processing instruction because a file without one fails as
    // a header error (see unreadable_data); the elements go straight inside the Invoice root with
    // nothing between them.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
           "<Invoice>" +
           elements + "</Invoice>\r\n";
}

} // namespace

// Qt Test runs each private slot as a test; a slot with a matching _data slot runs once for each
// row that _data adds.
class TestInvoiceSummary : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void dates_data();
    void dates();
    void totals_data();
    void totals();
    void currencies_data();
    void currencies();
    void unreadable_data();
    void unreadable();
    void fromDisk();
    void boundsOnDisk_data();
    void boundsOnDisk();
};

void TestInvoiceSummary::texts()
{
    // The input holds two customer names, a number with a leading blank, a two-line subject and a
    // due date nested in EInvoice, each checked below.
    const InvoiceSummary s = summarizeInvoice(
        "a.xml", invoice("<Customer><Name>Smith &amp; Sons</Name><Name>Purchasing</Name>"
                         "</Customer><InvoiceNumber> 2026-014</InvoiceNumber>"
                         "<Subject>Consulting\r\nFebruary</Subject><Total>119.00</Total>"
                         "<Currency>EUR</Currency><EInvoice><DueDate>2026-03-01</DueDate>"
                         "</EInvoice><PaidOn>2026-02-20</PaidOn>"));
    QVERIFY(s.readable());
    QCOMPARE(s.fileName, "a.xml");
    // The leading blank survives: the number is not trimmed.
    QCOMPARE(s.number, " 2026-014");
    // Only the first Name counts, with its entity decoded; "Purchasing" is left out.
    QCOMPARE(s.customer, "Smith & Sons");
    // Only the subject's first line, before the CR LF, becomes the purpose.
    QCOMPARE(s.purpose, "Consulting");
    // The due date is found inside the EInvoice element, not at the root.
    QCOMPARE(s.dueDate, QDate(2026, 3, 1));
    QCOMPARE(s.paidOnText, "2026-02-20");
    QCOMPARE(s.paidOn, QDate(2026, 2, 20));
    // Paid follows from paidOnText being non-empty, as the third case below shows with a date that
    // does not parse.
    QVERIFY(s.isPaid());

    // Nothing but the root: every text empty, nothing read as a date or an amount.
    const InvoiceSummary bare = summarizeInvoice("b.xml", invoice(""));
    QVERIFY(bare.readable());
    QCOMPARE(bare.customer, QString());
    QCOMPARE(bare.date, QDate());
    QCOMPARE(bare.totalCents, std::nullopt);
    QCOMPARE(bare.dueDate, QDate());
    QVERIFY(!bare.isPaid());

    // A paid date in another form is kept as written; the invoice is still paid.
    const InvoiceSummary other = summarizeInvoice("c.xml", invoice("<PaidOn>20.02.2026</PaidOn>"));
    QCOMPARE(other.paidOnText, "20.02.2026");
    QCOMPARE(other.paidOn, QDate());
    QVERIFY(other.isPaid());
}

void TestInvoiceSummary::dates_data()
{
    // Each row gives the locale passed to summarizeInvoice, the text inside InvoiceDate and the
    // date expected, or an invalid QDate when the text must not be read.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QDate>("date");

    // Every readable row means the first of February 2026, so only the way it is written varies.
    const QDate day(2026, 2, 1);
    QTest::newRow("dd.MM.yyyy") << "de_DE" << QByteArray("01.02.2026") << day;
    QTest::newRow("d.M.yyyy") << "en_US" << QByteArray("1.2.2026") << day;
    QTest::newRow("yyyy-MM-dd") << "de_DE" << QByteArray("2026-02-01") << day;
    // Under en_US "02/01/2026" is month first, giving 1 Feb; the same text under de_DE (two rows
    // down) gives no date.
    QTest::newRow("MM/dd/yyyy in English") << "en_US" << QByteArray("02/01/2026") << day;
    QTest::newRow("d MMM yyyy in English") << "en_GB" << QByteArray("1 Feb 2026") << day;
    QTest::newRow("MM/dd/yyyy not in German") << "de_DE" << QByteArray("02/01/2026") << QDate();
    // A two-digit year is not read, so "26" is never taken as 2026.
    QTest::newRow("two-digit year") << "de_DE" << QByteArray("01.02.26") << QDate();
    // 30 February does not exist, so the text yields no date at all rather than a rolled-over one.
    QTest::newRow("no such day") << "de_DE" << QByteArray("30.02.2026") << QDate();
    QTest::newRow("words") << "en_US" << QByteArray("next Monday") << QDate();
    QTest::newRow("empty") << "en_US" << QByteArray() << QDate();
}

void TestInvoiceSummary::dates()
{
    QFETCH(QString, locale);
    QFETCH(QByteArray, written);
    QFETCH(QDate, date);

    const InvoiceSummary s = summarizeInvoice(
        "a.xml", invoice("<InvoiceDate>" + written + "</InvoiceDate>"), QLocale(locale));
    // The text is kept exactly as written even when no date comes from it.
    QCOMPARE(s.dateText, QString::fromUtf8(written));
    QCOMPARE(s.date, date);
}

void TestInvoiceSummary::totals_data()
{
    // Amounts are whole cents in a qint64; an empty optional means the text is kept but no amount
    // is read.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<std::optional<qint64>>("cents");

    QTest::newRow("point") << QByteArray("119.00") << std::optional<qint64>(11900);
    // A comma also divides the cents, and one decimal digit counts as tens of cents: 119,5 gives
    // 11950.
    QTest::newRow("comma") << QByteArray("119,5") << std::optional<qint64>(11950);
    // With two separators the last one divides the cents and the earlier point is dropped: 1234
    // and 56 hundredths give 123456.
    QTest::newRow("grouped") << QByteArray("1.234,56") << std::optional<qint64>(123456);
    // With no separator the amount is whole: 7 gives 700.
    QTest::newRow("whole") << QByteArray("7") << std::optional<qint64>(700);
    QTest::newRow("negative") << QByteArray("-0.50") << std::optional<qint64>(-50);
    // Fifteen significant digits, expected exact to the cent: 9999999999999.99 gives
    // 999999999999999.
    QTest::newRow("beyond float precision")
        << QByteArray("9999999999999.99") << std::optional<qint64>(999999999999999);
    // Three digits after the separator are read neither as cents nor as grouping (which would give
    // 100500), so no amount.
    QTest::newRow("three decimals") << QByteArray("1.005") << std::optional<qint64>();
    // Open turns every other character into the separator and keeps the last one.
    QTest::newRow("letter as separator") << QByteArray("1E3") << std::optional<qint64>(130);
    QTest::newRow("Error") << QByteArray("Error") << std::optional<qint64>();
    QTest::newRow("empty") << QByteArray() << std::optional<qint64>();
}

void TestInvoiceSummary::totals()
{
    QFETCH(QByteArray, written);
    QFETCH(std::optional<qint64>, cents);

    const InvoiceSummary s = summarizeInvoice("a.xml", invoice("<Total>" + written + "</Total>"));
    // The written text is kept whatever the parse gives.
    QCOMPARE(s.totalText, QString::fromUtf8(written));
    QCOMPARE(s.totalCents, cents);
}

void TestInvoiceSummary::currencies_data()
{
    // Each row maps the Currency text to the code expected in currency; currencyText always keeps
    // the text as written.
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("code");

    QTest::newRow("code") << QByteArray("CHF") << "CHF";
    QTest::newRow("euro sign") << QByteArray("€") << "EUR";
    QTest::newRow("Euro") << QByteArray("Euro") << "EUR";
    QTest::newRow("dollar sign") << QByteArray("$") << "USD";
    // A name that is not recognized gives an empty code, not a guess.
    QTest::newRow("unknown") << QByteArray("Taler") << "";
    QTest::newRow("none") << QByteArray() << "";
}

void TestInvoiceSummary::currencies()
{
    QFETCH(QByteArray, written);
    QFETCH(QString, code);

    const InvoiceSummary s =
        summarizeInvoice("a.xml", invoice("<Currency>" + written + "</Currency>"));
    QCOMPARE(s.currencyText, QString::fromUtf8(written));
    QCOMPARE(s.currency, code);
}

void TestInvoiceSummary::unreadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("failure");

    // A file cut off inside an element fails with the XML error for the unclosed element as its
    // failure text.
    QTest::newRow("not closed") << QByteArray("<?xml-stylesheet href=\"a.xsl\"?><Invoice><Total>")
                                << "Missing close tag in element Total";
    // A well-formed file fails too when its root is not Invoice.
    QTest::newRow("other root") << QByteArray("<?xml-stylesheet href=\"a.xsl\"?><Offer/>")
                                << "The main data tag is missing";
    // Without the style-sheet instruction the file fails as a header error even though its root is
    // Invoice.
    QTest::newRow("no style sheet")
        << QByteArray("<Invoice/>") << "File format error within the header";
    // The control row: a readable file has an empty failure.
    QTest::newRow("readable") << invoice("") << "";
}

void TestInvoiceSummary::unreadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, failure);

    const InvoiceSummary s = summarizeInvoice("a.xml", bytes);
    QCOMPARE(s.failure, failure);
    QCOMPARE(s.readable(), failure.isEmpty());
    // Even an unreadable summary keeps the name it was given.
    QCOMPARE(s.fileName, "a.xml");
}

void TestInvoiceSummary::fromDisk()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is named like its number and closed before its time is set, so no buffered write
    // lands afterwards and moves the modification time again.
    QFile file(dir.filePath("2026-014.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(invoice("<InvoiceNumber>2026-014</InvoiceNumber>"));
    file.close();

    // The file's time orders customers whose invoice date cannot be read.
    const QDateTime written(QDate(2026, 3, 9), QTime(14, 30));
    // setFileTime needs an open file; ReadWrite opens it without truncating what was just written,
    // which WriteOnly would do.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    const InvoiceSummary read = readInvoiceSummary(dir.filePath("2026-014.xml"));
    // fileName is the last part of the path, not the path itself.
    QCOMPARE(read.fileName, "2026-014.xml");
    QCOMPARE(read.number, "2026-014");
    QVERIFY(read.readable());
    QCOMPARE(read.fileTime, written);
    // A summary made from bytes has no file, so its time stays invalid.
    QVERIFY(!summarizeInvoice("given.xml", invoice("")).fileTime.isValid());

    // A path that is not there still gives a summary, named after the path, with the system's
    // error text as its failure.
    const InvoiceSummary missing = readInvoiceSummary(dir.filePath("gone.xml"));
    QCOMPARE(missing.fileName, "gone.xml");
    QCOMPARE(missing.failure, "No such file or directory");

    // A directory named like an invoice file is refused with its own error text.
    QVERIFY(QDir(dir.path()).mkdir("folder.xml"));
    QCOMPARE(readInvoiceSummary(dir.filePath("folder.xml")).failure, "Is a directory");
}

void TestInvoiceSummary::boundsOnDisk_data()
{
    // kind decides what Data/a.xml becomes; size is used only by "size" rows and target only by
    // "link" rows.
    QTest::addColumn<QString>("kind"); // "size" or "link"
    QTest::addColumn<qint64>("size");  // the file's size; the link's target
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("failure");

    // Sizes are binary: a megabyte is 1048576 bytes.
    const qint64 mb = 1024 * 1024;
    QTest::newRow("2 GB") << "size" << 2048 * mb << ""
                          << "too large for an invoice file (2.0 GB)";
    // One byte over 10 MB is refused, and its 10485761 bytes still print as 10.0 MB with one
    // decimal.
    QTest::newRow("a byte more than 10 MB") << "size" << 10 * mb + 1 << ""
                                            << "too large for an invoice file (10.0 MB)";
    // 15 * 1048576 + 524288 = 16252928 bytes, shown as 15.5 MB.
    QTest::newRow("15.5 MB") << "size" << 15 * mb + mb / 2 << ""
                             << "too large for an invoice file (15.5 MB)";
    // A file of exactly 10485760 bytes is read, so the limit itself is allowed.
    QTest::newRow("exactly 10 MB: read") << "size" << 10 * mb << ""
                                         << "";
    // Every link is refused whatever it points at: out of the folder, beside it, at nothing or at
    // a folder.
    QTest::newRow("link to an invoice outside the folder")
        << "link" << qint64(0) << "../outside/7.xml"
        << "a link, not read";
    QTest::newRow("link to an invoice beside it") << "link" << qint64(0) << "b.xml"
                                                  << "a link, not read";
    QTest::newRow("dangling link") << "link" << qint64(0) << "gone.xml"
                                   << "a link, not read";
    QTest::newRow("link to a folder") << "link" << qint64(0) << "../outside"
                                      << "a link, not read";
}

void TestInvoiceSummary::boundsOnDisk()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, target);
    QFETCH(QString, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath("Data"));
    QVERIFY(QDir(dir.path()).mkpath("outside"));
    const QByteArray readable = invoice("<InvoiceNumber>7</InvoiceNumber>");
    // Both link targets hold a readable invoice, so a refused link is refused for being a link,
    // not for what it leads to.
    for (const QString &name : {QStringLiteral("outside/7.xml"), QStringLiteral("Data/b.xml")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(readable) == readable.size());
    }
    const QString path = dir.filePath("Data/a.xml");
    if (kind == "link") {
        // The target is relative and resolves from Data/: "../outside/7.xml" reaches outside/7.xml
        // and "b.xml" reaches Data/b.xml.
        QVERIFY(QFile::link(target, path));
    } else if (failure.isEmpty()) {
        // The invoice padded with blanks to the size.
        QByteArray bytes = readable;
        // Blanks go before the closing tag so the file stays well-formed; readable.size() plus the
        // padding comes to exactly size bytes.
        bytes.insert(bytes.indexOf("</Invoice>"), QByteArray(size - readable.size(), ' '));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == size);
    } else {
        // A sparse file: it takes no room on the disk and is never read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
    }

    const InvoiceSummary s = readInvoiceSummary(path);
    QCOMPARE(s.fileName, "a.xml");
    QCOMPARE(s.failure, failure);
    // The number is read only when there is no failure.
    QCOMPARE(s.number, failure.isEmpty() ? QStringLiteral("7") : QString());
}

QTEST_GUILESS_MAIN(TestInvoiceSummary)
#include "tst_invoicesummary.moc"
