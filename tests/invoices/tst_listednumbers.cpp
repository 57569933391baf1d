// New Invoice counts on from the numbers the list of invoices holds: a file written since the
// list read it, or not listed yet, must count with what it holds now, or the next number would
// repeat one that was just saved.
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceNumbers.h"
#include "support/InvoiceFolderFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tv;

namespace {

bool write(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    return file.setFileTime(modified, QFileDevice::FileModificationTime);
}

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

class TestListedNumbers : public QObject
{
    Q_OBJECT

private slots:
    void numbersAreTheFilesOfNow_data();
    void numbersAreTheFilesOfNow();
    void sameFilesAsTheList();
    void linksAndLargeFilesGiveNone_data();
    void linksAndLargeFilesGiveNone();
};

void TestListedNumbers::numbersAreTheFilesOfNow_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");

    const QStringList before{"2026-001", "2026-002"};
    QTest::newRow("list not read yet") << false << "" << before;
    QTest::newRow("unchanged") << true << "" << before;
    QTest::newRow("a file saved a moment ago")
        << true << "add" << QStringList{"2026-001", "2026-002", "2026-003"};
    QTest::newRow("a file written over")
        << true << "rewrite" << QStringList{"2026-001", "2026-009"};
    QTest::newRow("a file removed") << true << "remove" << QStringList{"2026-001"};
}

void TestListedNumbers::numbersAreTheFilesOfNow()
{
    QFETCH(bool, started);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);

    QTemporaryDir data;
    QVERIFY(data.isValid());
    const QString folder = data.path() + '/';
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(write(folder + "Default.xml", invoiceBytes("2026-999"), earlier));
    QVERIFY(write(folder + "a.xml", invoiceBytes("2026-001"), earlier));
    QVERIFY(write(folder + "b.xml", invoiceBytes("2026-002"), earlier));

    InvoiceFolder list(folder);
    if (started) {
        QSignalSpy complete(&list, &InvoiceFolder::complete);
        list.start();
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(int(list.summaries().size()), 2);
    }

    // No event is handled from here on: the list cannot have seen the change.
    const QDateTime now = QDateTime::currentDateTime();
    if (change == "add")
        QVERIFY(write(folder + "c.xml", invoiceBytes("2026-003"), now));
    else if (change == "rewrite")
        QVERIFY(write(folder + "b.xml", invoiceBytes("2026-009"), now));
    else if (change == "remove")
        QVERIFY(QFile::remove(folder + "b.xml"));

    const ListedInvoiceNumbers numbers(list, folder);
    QCOMPARE(sorted(numbers.invoiceNumbers()), expected);
}

// The list, the numbers it is checked against and the numbers read without a list take the
// same files for invoices (isInvoiceFileName()).
void TestListedNumbers::sameFilesAsTheList()
{
    InvoiceDataFolder data;
    data.put("a.xml", invoiceBytes("2026-001"));
    data.put("Upper.XML", invoiceBytes("2026-002"));
    data.put("default.xml", invoiceBytes("2026-003"));
    data.put("Default.xml", invoiceBytes("2026-900"));
    data.put(".hidden.xml", invoiceBytes("2026-901"));
    data.put("a.xml~", invoiceBytes("2026-902"));
    data.put("a.xmlx", invoiceBytes("2026-903"));
    QVERIFY(QDir(data.dataDir()).mkdir("folder.xml"));

    InvoiceFolder list(data.dataDir());
    list.start();
    QTRY_VERIFY(list.isComplete());
    QStringList listed;
    for (const InvoiceSummary &summary : list.summaries())
        listed.append(summary.fileName);
    QCOMPARE(sorted(listed), (QStringList{"Upper.XML", "a.xml", "default.xml"}));

    const QStringList expected{"2026-001", "2026-002", "2026-003"};
    QCOMPARE(sorted(ListedInvoiceNumbers(list, data.dataDir()).invoiceNumbers()), expected);
    QCOMPARE(sorted(FolderInvoiceNumbers(data.dataDir()).invoiceNumbers()), expected);
}

void TestListedNumbers::linksAndLargeFilesGiveNone_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("the folder's files") << "folder";
    QTest::newRow("the list, not read yet") << "unread list";
    QTest::newRow("the list, with the files come after it was read") << "read list";
}

// New Invoice reads no more than the list does: no link, which may lead out of the folder,
// and no file too large to be an invoice.
void TestListedNumbers::linksAndLargeFilesGiveNone()
{
    QFETCH(QString, source);

    QTemporaryDir dir;
    QVERIFY(dir.isValid() && QDir(dir.path()).mkdir("Data"));
    const QString folder = dir.path() + "/Data/";
    const QDateTime earlier = QDateTime::currentDateTime().addSecs(-3600);
    QVERIFY(write(folder + "a.xml", invoiceBytes("2026-001"), earlier));
    QVERIFY(write(dir.path() + "/outside.xml", invoiceBytes("2026-500"), earlier));

    InvoiceFolder list(folder);
    if (source == "read list") {
        QSignalSpy complete(&list, &InvoiceFolder::complete);
        list.start();
        QTRY_COMPARE(complete.count(), 1);
    }
    QVERIFY(QFile::link(dir.path() + "/outside.xml", folder + "link.xml"));
    // Sparse: no room on the disk.
    QFile huge(folder + "huge.xml");
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(2) << 30));
    huge.close();

    const QStringList numbers = source == "folder"
                                    ? FolderInvoiceNumbers(folder).invoiceNumbers()
                                    : ListedInvoiceNumbers(list, folder).invoiceNumbers();
    QCOMPARE(numbers, QStringList{"2026-001"});
}

QTEST_GUILESS_MAIN(TestListedNumbers)
#include "tst_listednumbers.moc"
