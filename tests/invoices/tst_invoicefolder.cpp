/*
 * Drives InvoiceFolder against real files on disk. Each test fills a temporary data folder through
 * InvoiceDataFolder, constructs the folder on its directory, calls start() and waits with the QTRY
 * macros until isComplete() turns true, because reading goes on while the event loop runs.
 * Summaries are then looked up by name through rowOf() and at(), and filesRead() counts how many
 * files were parsed, which shows whether unchanged files were read again. Later steps change the
 * files while the folder follows them, and check the row signals it emits.
 */
#include "invoices/InvoiceFolder.h"
#include "support/InvoiceFolderFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace tv;

namespace {

// Collects the file names of the summaries in their row order.
QStringList namesOf(const std::vector<InvoiceSummary> &summaries)
{
    QStringList names;
    for (const InvoiceSummary &summary : summaries)
        names.append(summary.fileName);
    return names;
}

// Sorts the names so a test can compare the listed set without depending on the row order the
// folder chose.
QStringList sortedNames(const InvoiceFolder &folder)
{
    QStringList names = namesOf(folder.summaries());
    names.sort();
    return names;
}

} // namespace

class TestInvoiceFolder : public QObject
{
    Q_OBJECT

private slots:
    void readsTheInvoiceFiles();
    void unreadableFilesKeepTheirReason();
    void linksAndLargeFilesAreListedNotRead();
    void aChangedFileIsReadAlone_data();
    void aChangedFileIsReadAlone();
    void addedAndRemovedFilesAreFollowed();
    void manyFilesInBatches();
};

// The invoice files of the folder (tst_invoicefilename has the rule); folders are none.
void TestInvoiceFolder::readsTheInvoiceFiles()
{
    InvoiceDataFolder data;
    data.put("2026-1.xml", invoiceBytes("2026-1", "02.03.2026", "Smith &amp; Sons", "Consulting"));
    data.put("Upper.XML", invoiceBytes("2026-2"));
    // Both "Default.xml" (the template) and "default.xml" are put; only the lower-case one is
    // expected in the list.
    data.put("Default.xml", invoiceBytes("template"));
    data.put("default.xml", invoiceBytes("not the template"));
    data.put("notes.txt", "<Invoice/>");
    data.put(".hidden.xml", invoiceBytes("hidden"));
    // A directory whose name passes the file-name rule, which must still not become a row.
    QVERIFY(QDir(data.dataDir()).mkdir("folder.xml"));

    InvoiceFolder folder(data.dataDir());
    QSignalSpy complete(&folder, &InvoiceFolder::complete);
    // Before start() nothing has been read, so the folder must report itself incomplete.
    QVERIFY(!folder.isComplete());
    folder.start();
    // complete is emitted exactly once for the first full read.
    QTRY_COMPARE(complete.count(), 1);
    QVERIFY(folder.isComplete());
    QCOMPARE(sortedNames(folder), (QStringList{"2026-1.xml", "Upper.XML", "default.xml"}));
    // Three reads match the three listed names: the template, the text file, the hidden file and
    // the directory are not parsed.
    QCOMPARE(folder.filesRead(), 3);

    const int row = folder.rowOf("2026-1.xml");
    QVERIFY(row >= 0);
    const InvoiceSummary &summary = folder.at(row);
    QVERIFY(summary.readable());
    QCOMPARE(summary.number, "2026-1");
    QCOMPARE(summary.date, QDate(2026, 3, 2));
    // The "&amp;" escape in the file comes back decoded as "&".
    QCOMPARE(summary.customer, "Smith & Sons");
    QCOMPARE(folder.path(row), data.dataDir() + "2026-1.xml");
    // The template has no row, so rowOf returns -1.
    QCOMPARE(folder.rowOf("Default.xml"), -1);
}

void TestInvoiceFolder::unreadableFilesKeepTheirReason()
{
    InvoiceDataFolder data;
    // The first file has an unclosed Customer tag; the second is well-formed XML, but its root is
    // not an invoice.
    data.put("broken.xml", "<Invoice><Customer></Invoice>");
    data.put("other.xml", "<?xml version=\"1.0\"?><Order/>");
    data.put("good.xml", invoiceBytes("7"));

    InvoiceFolder folder(data.dataDir());
    folder.start();
    QTRY_VERIFY(folder.isComplete());
    QCOMPARE(sortedNames(folder), (QStringList{"broken.xml", "good.xml", "other.xml"}));
    QVERIFY(!folder.at(folder.rowOf("broken.xml")).readable());
    // A broken file keeps its row with a non-empty failure, which takes the place of its data.
    QVERIFY(!folder.at(folder.rowOf("broken.xml")).failure.isEmpty());
    QCOMPARE(folder.at(folder.rowOf("other.xml")).failure, "The main data tag is missing");
    QVERIFY(folder.at(folder.rowOf("good.xml")).readable());
}

// A link may lead out of Data/, and a file of gigabytes is no invoice: both are rows with
// their reason, and neither is read, also when they come after the list was read.
void TestInvoiceFolder::linksAndLargeFilesAreListedNotRead()
{
    InvoiceDataFolder data;
    data.put("good.xml", invoiceBytes("7"));
    // The outside file sits one level above the data directory, so the link at out.xml leads out
    // of Data/.
    const QString outside = QFileInfo(data.dataDir() + "..").absoluteFilePath() + "/outside.xml";
    QFile outsideFile(outside);
    QVERIFY(outsideFile.open(QIODevice::WriteOnly));
    outsideFile.write(invoiceBytes("900"));
    outsideFile.close();
    QVERIFY(QFile::link(outside, data.path("out.xml")));
    // dangling.xml points at a file that never exists, and folder.xml links back to the data
    // directory itself; like out.xml, both must be listed with the link reason.
    QVERIFY(QFile::link(data.path("gone.xml"), data.path("dangling.xml")));
    QVERIFY(QFile::link(data.dataDir(), data.path("folder.xml")));
    // Sparse: no room on the disk.
    QFile huge(data.path("huge.xml"));
    // qint64(2) << 30 is 2,147,483,648 bytes, exactly 2 GiB, which the reason below is expected to
    // show as "2.0 GB".
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    huge.close();

    InvoiceFolder folder(data.dataDir());
    // Returns a marker text for names without a row, so a missing row fails the comparison visibly
    // instead of calling at() with -1.
    const auto failureOf = [&folder](const QString &name) {
        const int row = folder.rowOf(name);
        return row < 0 ? QStringLiteral("<not listed>") : folder.at(row).failure;
    };
    folder.start();
    QTRY_VERIFY(folder.isComplete());
    const QStringList all{"dangling.xml", "folder.xml", "good.xml", "huge.xml", "out.xml"};
    QCOMPARE(sortedNames(folder), all);
    const QString link = QStringLiteral("a link, not read");
    for (const QString &name : QStringList{"dangling.xml", "folder.xml", "out.xml"})
        QCOMPARE(failureOf(name), link);
    QCOMPARE(failureOf("huge.xml"), QStringLiteral("too large for an invoice file (2.0 GB)"));
    // A readable file has an empty failure.
    QCOMPARE(failureOf("good.xml"), QString());

    // Turned into a link after the list was read: followed as a change, not as a link.
    data.remove("good.xml");
    // The name now leads out of Data/, so the folder has to check for a link again when the file
    // changes instead of reading through it; the list keeps the same five names, with no row added
    // or dropped.
    QVERIFY(QFile::link(outside, data.path("good.xml")));
    QTRY_COMPARE(failureOf("good.xml"), link);
    QTRY_VERIFY(folder.isComplete());
    QCOMPARE(sortedNames(folder), all);
}

void TestInvoiceFolder::aChangedFileIsReadAlone_data()
{
    // The two rows cover the two ways a file gets stored: a new file moved over the old name, and
    // the old file truncated and written again.
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("saved: a new file renamed over it") << false;
    QTest::newRow("written in place") << true;
}

// A save elsewhere is seen, and so is a file written over by another program; the files that
// did not change are not read again, and the changed one keeps its row.
void TestInvoiceFolder::aChangedFileIsReadAlone()
{
    QFETCH(bool, inPlace);

    InvoiceDataFolder data;
    data.put("a.xml", invoiceBytes("1"));
    data.put("b.xml", invoiceBytes("2"));
    data.put("c.xml", invoiceBytes("3"));
    InvoiceFolder folder(data.dataDir());
    folder.start();
    QTRY_VERIFY(folder.isComplete());
    QCOMPARE(folder.filesRead(), 3);
    // The row is taken before the change, so the test can check that the changed file keeps it.
    const int row = folder.rowOf("b.xml");
    // The spies are made only now, so they count just the signals caused by the change.
    QSignalSpy changed(&folder, &InvoiceFolder::rowChanged);
    QSignalSpy added(&folder, &InvoiceFolder::rowsAdded);
    QSignalSpy removed(&folder, &InvoiceFolder::rowRemoved);

    // The new content carries a paid date, "2026-04-20", which the wait below looks for in
    // paidOnText.
    const QByteArray changedBytes =
        invoiceBytes("2", "01.04.2026", {}, {}, {}, "EUR", "2026-04-20");
    if (inPlace) {
        QFile file(data.path("b.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(changedBytes), changedBytes.size());
    } else {
        data.put("b.xml", changedBytes);
    }

    QTRY_COMPARE(folder.at(row).paidOnText, "2026-04-20");
    QTRY_VERIFY(folder.isComplete());
    // Four reads: the three of the first pass and then the changed file alone.
    QCOMPARE(folder.filesRead(), 4);
    QCOMPARE(changed.count(), 1);
    // The signal's first argument is the row that changed.
    QCOMPARE(changed.first().first().toInt(), row);
    QCOMPARE(added.count(), 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(folder.rowOf("b.xml"), row);
    QCOMPARE(folder.count(), 3);
}

void TestInvoiceFolder::addedAndRemovedFilesAreFollowed()
{
    InvoiceDataFolder data;
    data.put("a.xml", invoiceBytes("1"));
    data.put("b.xml", invoiceBytes("2"));
    data.put("c.xml", invoiceBytes("3"));
    InvoiceFolder folder(data.dataDir());
    folder.start();
    QTRY_VERIFY(folder.isComplete());

    // A file added after the first read must get a row with its content read.
    data.put("d.xml", invoiceBytes("4"));
    QTRY_COMPARE(sortedNames(folder), (QStringList{"a.xml", "b.xml", "c.xml", "d.xml"}));
    QCOMPARE(folder.at(folder.rowOf("d.xml")).number, "4");

    data.remove("a.xml");
    QTRY_COMPARE(sortedNames(folder), (QStringList{"b.xml", "c.xml", "d.xml"}));
    QTRY_VERIFY(folder.isComplete());
    // The rows after the removed one are found under their new numbers.
    for (const QString &name : QStringList{"b.xml", "c.xml", "d.xml"})
        QCOMPARE(folder.at(folder.rowOf(name)).fileName, name);
    QCOMPARE(folder.rowOf("a.xml"), -1);

    // A file renamed is one removed and one added.
    QVERIFY(QFile::rename(data.path("c.xml"), data.path("e.xml")));
    QTRY_COMPARE(sortedNames(folder), (QStringList{"b.xml", "d.xml", "e.xml"}));
    QTRY_VERIFY(folder.isComplete());
    // Five reads: a, b and c at the start, d when it was added, and e after the rename; removing a
    // file reads nothing.
    QCOMPARE(folder.filesRead(), 5);
}

// More files than one batch holds arrive in several, each announced before and after, in
// consecutive rows.
void TestInvoiceFolder::manyFilesInBatches()
{
    InvoiceDataFolder data;
    // 700 files are enough for the folder to deliver them in more than one batch, which the check
    // below requires.
    const int files = 700;
    for (int i = 0; i < files; ++i)
        data.put(QStringLiteral("%1.xml").arg(i), invoiceBytes(QByteArray::number(i)));
    InvoiceFolder folder(data.dataDir());
    QList<std::pair<int, int>> announced;
    QList<std::pair<int, int>> added;
    // When the rows are announced they are not there yet, so the count still equals the first new
    // row.
    connect(&folder, &InvoiceFolder::rowsAboutToBeAdded, this, [&](int first, int last) {
        QCOMPARE(folder.count(), first);
        announced.append({first, last});
    });
    // Once added, the count has grown to include the last new row.
    connect(&folder, &InvoiceFolder::rowsAdded, this, [&](int first, int last) {
        QCOMPARE(folder.count(), last + 1);
        added.append({first, last});
    });
    folder.start();
    QTRY_VERIFY(folder.isComplete());
    QCOMPARE(folder.count(), files);
    // Every added range was announced first with the same bounds, and in the same order.
    QCOMPARE(added, announced);
    QVERIFY(added.size() > 1);
    int next = 0;
    // The ranges follow each other without gap or overlap, from row 0 to the last file.
    for (const auto &[first, last] : added) {
        QCOMPARE(first, next);
        next = last + 1;
    }
    QCOMPARE(next, files);
}

QTEST_GUILESS_MAIN(TestInvoiceFolder)
#include "tst_invoicefolder.moc"
