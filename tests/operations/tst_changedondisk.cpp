/*
 * Checks that saving the window's invoice notices when another program has changed its file since
 * it was loaded. Each save test builds a Bench, saves and loads an invoice, edits it in the
 * window, changes the file behind the window's back, and queues the user's answer with
 * ScriptedMessages. It then checks the box shown, the bytes left on disk, the window's file name
 * and its unsaved state. Rewriting the same bytes, even later or through a file renamed over the
 * invoice, asks nothing. FileStamp is also tested on its own.
 */
#include "document/FieldTable.h"
#include "operations/DocumentCommands.h"
#include "platform/FileStamp.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <utime.h>

using namespace tv;

namespace {

// What another program does to the file after the window has read it.
enum class Meanwhile
{
    Nothing,
    Rewritten,      // other bytes
    SameBytesLater, // the same bytes, written again a minute later
    ReplacedAlike,  // renamed over by a new file with the same bytes (a sync program)
    Removed,
};

// Members are built in declaration order: installation comes from folder, so folder must stay
// first, and document needs editors, window and installation built before it.
struct Bench
{
    Bench() : installation(folder.installation()) {}

    TempProgramFolder folder;
    Installation installation;
    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document{editors, window, installation};
};

// Moves the file's time a minute on, as a later write would.
void laterTime(const QString &path)
{
    // Zero-initialised before stat fills it.
    struct stat status
    {
    };
    QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
    // Keeps the access time and adds 60 seconds to the modification time stat read, leaving the
    // bytes untouched.
    const utimbuf times{status.st_atime, status.st_mtime + 60};
    QVERIFY(::utime(QFile::encodeName(path).constData(), &times) == 0);
}

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestChangedOnDisk : public QObject
{
    Q_OBJECT

private slots:
    void saveOverAnotherProgramsChanges_data();
    void saveOverAnotherProgramsChanges();
    void markPaidAsksToo();
    void fileStamps_data();
    void fileStamps();
};

void TestChangedOnDisk::saveOverAnotherProgramsChanges_data()
{
    // answer holds a MessageResult as an int; onDisk and savedElsewhere tell which invoice ends up
    // at the path and whether a copy went to the Save As name.
    QTest::addColumn<Meanwhile>("meanwhile");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("onDisk"); // "MINE": the window's invoice; "OTHER": theirs
    QTest::addColumn<bool>("savedElsewhere");

    QTest::newRow("unchanged: saved without a question")
        << Meanwhile::Nothing << -1 << true << QByteArray("MINE") << false;
    QTest::newRow("the same bytes written again: no change")
        << Meanwhile::SameBytesLater << -1 << true << QByteArray("MINE") << false;
    QTest::newRow("replaced by a copy with the same bytes: no change")
        << Meanwhile::ReplacedAlike << -1 << true << QByteArray("MINE") << false;
    QTest::newRow("removed: nothing to lose")
        << Meanwhile::Removed << -1 << true << QByteArray("MINE") << false;
    QTest::newRow("changed, Overwrite")
        << Meanwhile::Rewritten << int(MessageResult::Yes) << true << QByteArray("MINE") << false;
    // No on the box means Save As: the window's invoice goes to the name from saveName and the
    // file stays theirs.
    QTest::newRow("changed, Save As...: theirs stays, mine goes elsewhere")
        << Meanwhile::Rewritten << int(MessageResult::No) << true << QByteArray("OTHER") << true;
    QTest::newRow("changed, Cancel: nothing written")
        << Meanwhile::Rewritten << int(MessageResult::Cancel) << false << QByteArray("OTHER")
        << false;
}

void TestChangedOnDisk::saveOverAnotherProgramsChanges()
{
    QFETCH(Meanwhile, meanwhile);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, savedElsewhere);

    Bench bench;
    const QString path = bench.folder.dataDir() + "2026-014.xml";
    bench.editors.values.setText(Field::I_InvoiceNumber, QStringLiteral("2026-014"));
    // Saved and loaded first so the window's record of the file matches what is on disk before
    // anything changes it.
    QVERIFY(bench.document.save(path, false));
    QVERIFY(bench.document.load(path));
    bench.editors.SetDateiName(QStringLiteral("2026-014.xml"));
    const QByteArray loaded = bench.folder.readData(QStringLiteral("2026-014.xml"));
    // The Subject edit gives the window something unsaved to lose.
    bench.editors.values.setText(Field::I_Subject, QStringLiteral("Mine"));
    // A copy is replaced so loaded stays the bytes the window read; theirs differs only in the
    // number and keeps the same size.
    const QByteArray theirs = QByteArray(loaded).replace("2026-014", "2026-015");

    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::Rewritten:
        bench.folder.putData(QStringLiteral("2026-014.xml"), theirs);
        break;
    case Meanwhile::SameBytesLater:
        bench.folder.putData(QStringLiteral("2026-014.xml"), loaded);
        laterTime(path);
        break;
    case Meanwhile::ReplacedAlike: {
        // Written under another name and then renamed over the invoice: a new file with the same
        // bytes, as a sync program leaves it.
        const QString copy = bench.folder.putData(QStringLiteral("copy.tmp"), loaded);
        QVERIFY(::rename(QFile::encodeName(copy).constData(),
                         QFile::encodeName(path).constData()) == 0);
        laterTime(path);
        break;
    }
    case Meanwhile::Removed:
        QVERIFY(QFile::remove(path));
        break;
    }
    // The name Save As gets if the user picks it.
    bench.window.saveName = answering(QStringLiteral("2026-014 mine.xml"));

    ScriptedMessages messages;
    // A negative answer queues nothing, and then no box may appear.
    if (answer >= 0)
        messages.queueAnswer(MessageResult(answer));
    QCOMPARE(bench.document.save(), saved);

    if (answer < 0) {
        QCOMPARE(messages.count(), 0);
    } else {
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().buttons, MessageButtons::OverwriteSaveAsCancel);
        // The box names the file's modification time in hours and minutes.
        const QString time = QFileInfo(path).lastModified().toString(QStringLiteral("HH:mm"));
        QCOMPARE(messages.last().text,
                 QStringLiteral("The file \"2026-014.xml\" was changed by another program at %1 "
                                "since you opened it. Overwrite it?")
                     .arg(time));
    }
    const QByteArray file = bench.folder.readData(QStringLiteral("2026-014.xml"));
    if (onDisk == "OTHER") {
        QCOMPARE(file, theirs);
    } else {
        QVERIFY(file.contains("<Subject>Mine</Subject>"));
        QVERIFY(file.contains("2026-014"));
    }
    const QByteArray elsewhere = bench.folder.readData(QStringLiteral("2026-014 mine.xml"));
    QCOMPARE(elsewhere.contains("<Subject>Mine</Subject>"), savedElsewhere);
    // After Save As the window works on the new file; otherwise it keeps the old name.
    QCOMPARE(bench.editors.DateiName(),
             savedElsewhere ? QStringLiteral("2026-014 mine.xml") : QStringLiteral("2026-014.xml"));
    // Cancel leaves the Subject edit unsaved; any save clears it.
    QCOMPARE(bench.document.hasUnsavedChanges(), !saved);

    // After a save the file is the window's own again: the next save asks nothing.
    if (saved) {
        ScriptedMessages again;
        QVERIFY(bench.document.save());
        QCOMPARE(again.count(), 0);
    }
}

// Mark paid on the window's own file saves through the window, and asks the same.
void TestChangedOnDisk::markPaidAsksToo()
{
    Bench bench;
    const QString path = bench.folder.dataDir() + "7.xml";
    QVERIFY(bench.document.save(path, false));
    QVERIFY(bench.document.load(path));
    bench.editors.SetDateiName(QStringLiteral("7.xml"));
    // Two more bytes make the file differ from what the window loaded.
    const QByteArray theirs = bench.folder.readData(QStringLiteral("7.xml")) + "\r\n";
    bench.folder.putData(QStringLiteral("7.xml"), theirs);

    ScriptedMessages messages;
    messages.queueAnswer(MessageResult::Cancel);
    // With Cancel, markPaid returns false, writes nothing and leaves the paid date empty.
    QVERIFY(!bench.document.markPaid(path, QDate(2026, 12, 15)));
    QCOMPARE(messages.count(), 1);
    QVERIFY(messages.last().text.startsWith(u"The file \"7.xml\" was changed by another program"));
    QCOMPARE(bench.folder.readData(QStringLiteral("7.xml")), theirs);
    QCOMPARE(bench.editors.paidOnText(), QString());
}

void TestChangedOnDisk::fileStamps_data()
{
    // later moves the time a minute on after the write; changed is what changedIn must return.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<bool>("later");
    QTest::addColumn<bool>("changed");

    QTest::newRow("same bytes, same time")
        << QByteArray("abc") << QByteArray("abc") << false << false;
    // The same bytes with a later time count as unchanged.
    QTest::newRow("same bytes, later") << QByteArray("abc") << QByteArray("abc") << true << false;
    // The same size with other bytes counts as changed, so size alone does not decide.
    QTest::newRow("same size, other bytes, later")
        << QByteArray("abc") << QByteArray("abd") << true << true;
    QTest::newRow("longer") << QByteArray("abc") << QByteArray("abcd") << false << true;
    QTest::newRow("emptied") << QByteArray("abc") << QByteArray() << false << true;
}

void TestChangedOnDisk::fileStamps()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, later);
    QFETCH(bool, changed);

    TempProgramFolder folder;
    const QString path = folder.putData(QStringLiteral("a.xml"), before);
    const std::optional<FileStamp> first = FileStamp::of(path);
    QVERIFY(first);
    // Written in place, keeping the inode.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(after), after.size());
    file.close();
    if (later)
        laterTime(path);
    const std::optional<FileStamp> second = FileStamp::of(path);
    QVERIFY(second);
    QCOMPARE(first->changedIn(*second), changed);

    // A folder and a missing path give no stamp at all.
    QVERIFY(!FileStamp::of(folder.dataDir()));
    QVERIFY(!FileStamp::of(folder.dataDir() + "missing.xml"));
}

QTEST_MAIN(TestChangedOnDisk)
#include "tst_changedondisk.moc"
