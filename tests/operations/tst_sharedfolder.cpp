/*
 * Tests how DocumentCommands lets several programs share one data folder. Each open invoice is
 * claimed by a lock file in the data folder's .locks directory, and each proposed invoice number
 * is reserved as a file in .numbers. Every test builds Program objects on the same Installation
 * from a TempProgramFolder that init creates fresh and cleanup drops. It scripts the answers to
 * message boxes with ScriptedMessages, then checks the messages shown, the lock and number files
 * on disk, and the bytes of the invoice files. ClaimingProcess runs a separate shell that writes a
 * claim and waits at a Gate, so the test can cover the claim of a live process and then of an
 * ended one.
 */
#include "document/FieldTable.h"
#include "operations/DocumentCommands.h"
#include "platform/Claim.h"
#include "support/FakeCommandWindow.h"
#include "support/FakeEditors.h"
#include "support/Gate.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include <memory>

using namespace tv;

namespace {

// One program on the shared folder: its window as the commands see it.
struct Program
{
    // Members are built in declaration order, so editors and window exist before document is
    // constructed from them; moving document above them would hand it objects not yet constructed.
    explicit Program(const Installation &installation) : document(editors, window, installation) {}

    FakeEditors editors;
    FakeCommandWindow window;
    DocumentCommands document;
};

// Builds claim text in the same key=value layout the shell script in ClaimingProcess writes, with
// a fixed user and the time in UTC ISO form, e.g. host "h" and pid 7 give
// "host=h\nuser=user2\npid=7\ntime=…Z\n".
QByteArray claimContent(const QString &host, qint64 pid, const QDateTime &since)
{
    return "host=" + host.toUtf8() + "\nuser=user2\npid=" + QByteArray::number(pid) +
           "\ntime=" + since.toUTC().toString(Qt::ISODate).toUtf8() + '\n';
}

// A program of its own that holds a claim file while it waits at the gate, then ends without
// giving it up, as a program that crashed.
class ClaimingProcess
{
public:
    ClaimingProcess(const QString &claimPath, const Gate &gate, const QString &started)
    {
        // The .locks folder may not exist yet in a fresh test folder, so it is created before the
        // shell redirects into it.
        QDir().mkpath(QFileInfo(claimPath).absolutePath());
        // In the script, $1 is the host name, $2 the claim path and $3 the started path ("sh"
        // fills $0). It writes the claim with its own pid ($$) and the current UTC time, creates
        // the empty started file only after that, and then blocks on the gate.
        const QByteArray script = "printf 'host=%s\\nuser=user2\\npid=%s\\ntime=%s\\n' \"$1\" $$ "
                                  "\"$(date -u +%Y-%m-%dT%H:%M:%SZ)\" > \"$2\"\n"
                                  ": > \"$3\"\n" +
                                  gate.waitCommand();
        m_process.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QString::fromUtf8(script), QStringLiteral("sh"),
                         QSysInfo::machineHostName(), claimPath, started});
    }
    // Waits up to ten seconds so a process released by the gate can end on its own; QProcess's own
    // destructor then ends one still running.
    ~ClaimingProcess() { m_process.waitForFinished(10000); }
    // True only if the process finished within ten seconds, so a gate that never opens fails the
    // test instead of hanging it.
    bool ended() { return m_process.waitForFinished(10000); }

private:
    QProcess m_process;
};

} // namespace

class TestSharedFolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void anInvoiceOpenElsewhereOpensReadOnly_data();
    void anInvoiceOpenElsewhereOpensReadOnly();
    void theClaimEndsWithTheInvoice();
    void claimsLeftBehindAreTakenOver_data();
    void claimsLeftBehindAreTakenOver();
    void aClaimOfARunningProgram();
    void markPaidLeavesAnInvoiceOpenElsewhere();
    void oneNumberOneInvoice();
    void aNumberAnotherFileHoldsIsAskedAbout_data();
    void aNumberAnotherFileHoldsIsAskedAbout();

private:
    // Path of the claim for a data file, e.g. "a.xml" gives <dataDir>.locks/a.xml.lock; dataDir is
    // joined with no separator, as it is for invoice files elsewhere in this test.
    QString lockOf(const QString &name) const
    {
        return m_folder->dataDir() + ".locks/" + name + ".lock";
    }
    // An invoice file numbered number, written by a program that is gone by now.
    void putInvoice(const QString &name, const QString &number);

    // Rebuilt by init before each test run, including each data row, so no claim, reservation or
    // invoice carries over between runs.
    std::unique_ptr<TempProgramFolder> m_folder;
    // Copied from the folder in init; every Program in a test shares it and so works on the same
    // data folder.
    Installation m_installation;
};

void TestSharedFolder::init()
{
    m_folder = std::make_unique<TempProgramFolder>();
    QVERIFY(m_folder->isValid());
    m_installation = m_folder->installation();
}

void TestSharedFolder::cleanup()
{
    m_folder.reset();
}

// The writer is destroyed on return, so its claim ends with it and the file is left unclaimed. A
// failing QVERIFY here returns only from this helper, though the failure is still recorded.
void TestSharedFolder::putInvoice(const QString &name, const QString &number)
{
    Program writer(m_installation);
    writer.editors.values.setText(Field::I_InvoiceNumber, number);
    QVERIFY(writer.document.save(m_folder->dataDir() + name, false));
}

void TestSharedFolder::anInvoiceOpenElsewhereOpensReadOnly_data()
{
    // Decides which answer is queued for the one question that the second open asks.
    QTest::addColumn<bool>("readOnly"); // the answer: Open Read-Only, else Cancel

    QTest::newRow("Cancel: the window keeps its invoice") << false;
    QTest::newRow("Open Read-Only: Save refused, Save As allowed") << true;
}

void TestSharedFolder::anInvoiceOpenElsewhereOpensReadOnly()
{
    QFETCH(bool, readOnly);
    // Two invoices: one the first program will hold, and one the second program opens first so
    // that Cancel can be shown to keep it.
    putInvoice(QStringLiteral("2026-014.xml"), QStringLiteral("2026-014"));
    putInvoice(QStringLiteral("mine.xml"), QStringLiteral("1"));
    const QByteArray before = m_folder->readData(QStringLiteral("2026-014.xml"));

    Program first(m_installation);
    first.window.loadName = answering(QStringLiteral("2026-014.xml"));
    // The first program claims the file, which is what makes the second program's open ask.
    first.document.open();
    QVERIFY(QFile::exists(lockOf(QStringLiteral("2026-014.xml"))));

    Program second(m_installation);
    second.window.loadName = answering(QStringLiteral("mine.xml"));
    second.document.open();
    second.window.loadName = answering(QStringLiteral("2026-014.xml"));
    ScriptedMessages messages;
    // Yes stands for the Open Read-Only button of the OpenReadOnlyCancel question.
    messages.queueAnswer(readOnly ? MessageResult::Yes : MessageResult::Cancel);
    second.document.open();

    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().buttons, MessageButtons::OpenReadOnlyCancel);
    // The expected minute is taken after the open and USER may differ from the claim's user, so
    // the second alternative accepts any text with this host's prefix, and a mismatch prints the
    // text.
    const QString since = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm"));
    QVERIFY2(messages.last().text ==
                     QStringLiteral("Invoice \"2026-014.xml\" is open on %1 (%2) since %3.")
                         .arg(QSysInfo::machineHostName(), qEnvironmentVariable("USER", "root"),
                              since) ||
                 messages.last().text.startsWith(
                     QStringLiteral("Invoice \"2026-014.xml\" is open on %1 (")
                         .arg(QSysInfo::machineHostName())),
             qPrintable(messages.last().text));
    // Cancel: the earlier invoice, its values, its writable state and its claim all stay.
    if (!readOnly) {
        QCOMPARE(second.editors.DateiName(), QStringLiteral("mine.xml"));
        QCOMPARE(second.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("1"));
        QVERIFY(!second.window.readOnly);
        // Its own file is still its own.
        QVERIFY(QFile::exists(lockOf(QStringLiteral("mine.xml"))));
        return;
    }
    QCOMPARE(second.editors.DateiName(), QStringLiteral("2026-014.xml"));
    QCOMPARE(second.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("2026-014"));
    QVERIFY(second.window.readOnly);
    // Giving up its earlier invoice ended that claim.
    QVERIFY(!QFile::exists(lockOf(QStringLiteral("mine.xml"))));

    // Save on a read-only invoice is refused with a message and leaves the other program's file
    // byte for byte as it was.
    messages.clear();
    second.editors.values.setText(Field::I_Subject, QStringLiteral("Theirs"));
    QVERIFY(!second.document.save());
    QCOMPARE(messages.texts(),
             QStringList{"Invoice \"2026-014.xml\" is open read-only. Use Save As... to save "
                         "your changes under another name."});
    QCOMPARE(m_folder->readData(QStringLiteral("2026-014.xml")), before);

    // A copy under another name holds the same number: asked, and kept.
    messages.clear();
    // Yes answers the duplicate-number question, so the copy is saved with the same number.
    messages.queueAnswer(MessageResult::Yes);
    second.window.saveName = answering(QStringLiteral("2026-014 copy.xml"));
    QVERIFY(second.document.saveAs());
    QCOMPARE(messages.texts(),
             QStringList{"The invoice number \"2026-014\" is already used by \"2026-014.xml\". "
                         "Save this invoice with the same number?"});
    // After Save As under a free name the window is writable again and claims the new file.
    QVERIFY(!second.window.readOnly);
    QVERIFY(QFile::exists(lockOf(QStringLiteral("2026-014 copy.xml"))));
    QVERIFY(m_folder->readData(QStringLiteral("2026-014 copy.xml")).contains("Theirs"));

    // Save As onto the file the first program edits is refused.
    messages.clear();
    // The target is still claimed by the first program, so Save As is refused and the file keeps
    // its bytes.
    second.window.saveName = answering(QStringLiteral("2026-014.xml"));
    QVERIFY(!second.document.saveAs());
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.startsWith(u"Invoice \"2026-014.xml\" is open on ") &&
                 messages.last().text.endsWith(u" Please save under another name."),
             qPrintable(messages.last().text));
    QCOMPARE(m_folder->readData(QStringLiteral("2026-014.xml")), before);
}

// Follows one claim through every way an invoice leaves the window: switching files, Reset All and
// the program's end.
void TestSharedFolder::theClaimEndsWithTheInvoice()
{
    putInvoice(QStringLiteral("a.xml"), QStringLiteral("1"));
    putInvoice(QStringLiteral("b.xml"), QStringLiteral("2"));
    // Held in a unique_ptr so the program can be destroyed mid-test and the effect of its end
    // checked.
    auto program = std::make_unique<Program>(m_installation);
    program->window.loadName = answering(QStringLiteral("a.xml"));
    program->document.open();
    QVERIFY(QFile::exists(lockOf(QStringLiteral("a.xml"))));

    // Opening it again keeps the claim, and asks nothing.
    ScriptedMessages messages;
    // loadName still answers "a.xml", so the same file is opened a second time.
    program->document.open();
    QCOMPARE(messages.count(), 0);
    QVERIFY(QFile::exists(lockOf(QStringLiteral("a.xml"))));

    program->window.loadName = answering(QStringLiteral("b.xml"));
    // Opening another file gives up the earlier claim before or while taking the new one.
    program->document.open();
    QVERIFY(!QFile::exists(lockOf(QStringLiteral("a.xml"))));
    QVERIFY(QFile::exists(lockOf(QStringLiteral("b.xml"))));

    // Yes answers Reset All's own question; afterwards no file is open, so no claim remains.
    messages.queueAnswer(MessageResult::Yes);
    program->document.resetAll();
    QVERIFY(!QFile::exists(lockOf(QStringLiteral("b.xml"))));

    // openFile takes a path directly, with no file question, and still claims the file.
    program->document.openFile(m_folder->dataDir() + "a.xml");
    QVERIFY(QFile::exists(lockOf(QStringLiteral("a.xml"))));
    // The program ends.
    program.reset();
    QVERIFY(!QFile::exists(lockOf(QStringLiteral("a.xml"))));
}

// Covers how an existing claim is judged. A claim is read from its time= field, or, when its
// content is unreadable, from the file's modification time. Old ones are taken over silently;
// recent ones ask.
void TestSharedFolder::claimsLeftBehindAreTakenOver_data()
{
    // Rows with a real claim leave ageSeconds at 0, so their age comes only from the time written
    // inside the claim.
    QTest::addColumn<QByteArray>("claim"); // HOST: this computer's name
    QTest::addColumn<int>("ageSeconds");   // of the claim file
    QTest::addColumn<bool>("asked");

    const QDateTime now = QDateTime::currentDateTimeUtc();
    QTest::newRow("another computer, a day and a minute ago")
        << claimContent(QStringLiteral("office-pc"), 4242, now.addSecs(-24 * 3600 - 60)) << 0
        << false;
    QTest::newRow("another computer, an hour ago")
        << claimContent(QStringLiteral("office-pc"), 4242, now.addSecs(-3600)) << 0 << true;
    // Content that is no claim, with a fresh modification time, is still treated as held and asked
    // about.
    QTest::newRow("no claim's content, written just now") << QByteArray("\x01garbage") << 0 << true;
    QTest::newRow("no claim's content, two days old")
        << QByteArray("\x01garbage") << 2 * 24 * 3600 << false;
}

void TestSharedFolder::claimsLeftBehindAreTakenOver()
{
    QFETCH(QByteArray, claim);
    QFETCH(int, ageSeconds);
    QFETCH(bool, asked);
    putInvoice(QStringLiteral("a.xml"), QStringLiteral("1"));
    // putFile returns the full path of the file it wrote, used below to backdate and reread it.
    const QString lock = m_folder->putFile(QStringLiteral("Data/.locks/a.xml.lock"), claim);
    // The modification time is set only for rows that give an age; setFileTime needs the file
    // open, hence ReadWrite.
    if (ageSeconds > 0) {
        QFile file(lock);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                                 QFileDevice::FileModificationTime));
    }

    Program program(m_installation);
    program.window.loadName = answering(QStringLiteral("a.xml"));
    ScriptedMessages messages;
    // Cancel is queued only where a question is expected, so an unexpected question would have no
    // scripted answer.
    if (asked)
        messages.queueAnswer(MessageResult::Cancel);
    program.document.open();

    QCOMPARE(messages.count(), asked ? 1 : 0);
    // A cancelled open leaves the window with no file; a silent takeover opens a.xml.
    QCOMPARE(program.editors.DateiName(), asked ? QString() : QStringLiteral("a.xml"));
    QFile file(lock);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray now = file.readAll();
    // Asked and cancelled: the claim is left untouched. Taken over: the file now holds this
    // process's own pid.
    if (asked)
        QCOMPARE(now, claim);
    else
        QVERIFY(now.contains("pid=" + QByteArray::number(QCoreApplication::applicationPid())));
}

// A second program that runs: its claim holds; once it has ended without giving the claim up,
// the claim is taken over without a question.
void TestSharedFolder::aClaimOfARunningProgram()
{
    putInvoice(QStringLiteral("a.xml"), QStringLiteral("1"));
    const QString started = m_folder->path(QStringLiteral("started"));
    Gate gate(m_folder->path(QStringLiteral("gate")));
    QVERIFY(gate.isValid());
    ClaimingProcess other(lockOf(QStringLiteral("a.xml")), gate, started);
    // Waits until the started file exists, which the script creates only after the claim is
    // complete.
    QTRY_VERIFY(QFile::exists(started));

    Program program(m_installation);
    program.window.loadName = answering(QStringLiteral("a.xml"));
    ScriptedMessages messages;
    messages.queueAnswer(MessageResult::Cancel);
    program.document.open();
    QCOMPARE(messages.count(), 1);
    // The claim names this very host, unlike the rows in claimsLeftBehindAreTakenOver, and the
    // user comes from the script.
    QVERIFY2(messages.last().text.startsWith(
                 QStringLiteral("Invoice \"a.xml\" is open on %1 (user2) since ")
                     .arg(QSysInfo::machineHostName())),
             qPrintable(messages.last().text));

    // Releases the script; it ends without deleting its claim file, as a crashed program would.
    gate.open();
    QVERIFY(other.ended());
    messages.clear();
    // loadName still answers "a.xml". Between the two opens only the other process's ending has
    // changed.
    program.document.open();
    QCOMPARE(messages.count(), 0);
    QCOMPARE(program.editors.DateiName(), QStringLiteral("a.xml"));
    QVERIFY(!program.window.readOnly);
}

void TestSharedFolder::markPaidLeavesAnInvoiceOpenElsewhere()
{
    putInvoice(QStringLiteral("a.xml"), QStringLiteral("1"));
    const QByteArray before = m_folder->readData(QStringLiteral("a.xml"));
    Program editing(m_installation);
    editing.window.loadName = answering(QStringLiteral("a.xml"));
    editing.document.open();

    // This program opens no invoice, so it holds no claim on a.xml.
    Program list(m_installation);
    ScriptedMessages messages;
    // Refused because the editing program claims the file; the file's bytes stay unchanged.
    QVERIFY(!list.document.markPaid(m_folder->dataDir() + "a.xml", QDate(2026, 12, 15)));
    QCOMPARE(messages.count(), 1);
    QVERIFY2(messages.last().text.endsWith(u" It can be marked paid there, or once it is closed."),
             qPrintable(messages.last().text));
    QCOMPARE(m_folder->readData(QStringLiteral("a.xml")), before);

    // The program that edits it marks it paid itself.
    messages.clear();
    // The claim holder may mark its own file paid without a question, and the date is written as a
    // PaidOn element.
    QVERIFY(editing.document.markPaid(m_folder->dataDir() + "a.xml", QDate(2026, 12, 15)));
    QCOMPARE(messages.count(), 0);
    QVERIFY(m_folder->readData(QStringLiteral("a.xml")).contains("<PaidOn>2026-12-15</PaidOn>"));
}

// Reservations in .numbers keep two programs from proposing the same number; saving or giving up
// an invoice frees its number.
void TestSharedFolder::oneNumberOneInvoice()
{
    putInvoice(QStringLiteral("2026-014.xml"), QStringLiteral("2026-014"));
    // The proposals below still follow the number in 2026-014.xml despite this file's number of
    // another pattern.
    putInvoice(QStringLiteral("Default.xml"), QStringLiteral("T-1"));
    Program first(m_installation);
    Program second(m_installation);
    Program third(m_installation);
    ScriptedMessages messages;

    first.document.newInvoice();
    // The first program's reservation file already exists, so the second proposal is one higher.
    second.document.newInvoice();
    QCOMPARE(first.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("2026-015"));
    QCOMPARE(second.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("2026-016"));
    QVERIFY(QFile::exists(m_folder->dataDir() + ".numbers/2026-015"));

    // Saved, the file holds the number; given up, the number is free again.
    first.window.saveName = answering(QStringLiteral("2026-015.xml"));
    QVERIFY(first.document.save());
    // Once saved, the number lives in the invoice file, so its reservation file is removed.
    QVERIFY(!QFile::exists(m_folder->dataDir() + ".numbers/2026-015"));
    // Yes answers Reset All's question; the abandoned reservation of the second program is
    // removed.
    messages.queueAnswer(MessageResult::Yes);
    second.document.resetAll();
    QVERIFY(!QFile::exists(m_folder->dataDir() + ".numbers/2026-016"));
    third.document.newInvoice();
    // The freed number is proposed again rather than skipped.
    QCOMPARE(third.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("2026-016"));

    // A program asked again gives its earlier proposal up.
    third.document.newInvoice();
    // Asking a second time releases the third program's own reservation first, so the same number
    // returns and exactly one reservation file is left.
    QCOMPARE(third.editors.values.text(Field::I_InvoiceNumber), QStringLiteral("2026-016"));
    QCOMPARE(QDir(m_folder->dataDir() + ".numbers").entryList(QDir::Files),
             QStringList{"2026-016"});
    // Reset All's own question, and no warning.
    QCOMPARE(messages.count(), 1);
}

void TestSharedFolder::aNumberAnotherFileHoldsIsAskedAbout_data()
{
    QTest::addColumn<QString>("number"); // typed into the window
    QTest::addColumn<QString>("savedAs");
    QTest::addColumn<QList<MessageResult>>("answers");
    QTest::addColumn<bool>("saved");

    // An empty list of answers means no question is expected at all.
    const QList<MessageResult> none;
    QTest::newRow("another file's number, Yes: saved")
        << "2026-014"
        << "copy.xml" << QList<MessageResult>{MessageResult::Yes} << true;
    QTest::newRow("another file's number, No: nothing written")
        << "2026-014"
        << "copy.xml" << QList<MessageResult>{MessageResult::No} << false;
    // The typed number is trimmed before it is compared, so blanks around it still match the saved
    // file's number.
    QTest::newRow("blanks around it are the same number")
        << " 2026-014 "
        << "copy.xml" << QList<MessageResult>{MessageResult::No} << false;
    // Saving over the very file that holds the number is no duplicate.
    QTest::newRow("the file's own number: nothing asked") << "2026-014"
                                                          << "2026-014.xml" << none << true;
    QTest::newRow("a number no file holds: nothing asked") << "2026-015"
                                                           << "copy.xml" << none << true;
    QTest::newRow("no number: nothing asked") << ""
                                              << "copy.xml" << none << true;
}

// Another program, or the user by mistake, gave the number already: Save names the file that
// holds it before a second invoice gets it.
void TestSharedFolder::aNumberAnotherFileHoldsIsAskedAbout()
{
    QFETCH(QString, number);
    QFETCH(QString, savedAs);
    QFETCH(QList<MessageResult>, answers);
    QFETCH(bool, saved);

    putInvoice(QStringLiteral("2026-014.xml"), QStringLiteral("2026-014"));
    // Bytes before the save, or empty for a new file, so any write at all can be detected below.
    const QByteArray before =
        QFile::exists(m_folder->dataDir() + savedAs) ? m_folder->readData(savedAs) : QByteArray();
    Program program(m_installation);
    program.editors.values.setText(Field::I_InvoiceNumber, number);
    program.editors.values.setText(Field::I_Kind, QStringLiteral("Invoice"));
    program.window.saveName = answering(savedAs);
    ScriptedMessages messages;
    for (MessageResult answer : answers)
        messages.queueAnswer(answer);

    QCOMPARE(program.document.saveAs(), saved);

    const QStringList expected =
        answers.isEmpty()
            ? QStringList()
            : QStringList{QStringLiteral("The invoice number \"2026-014\" is already used by "
                                         "\"2026-014.xml\". Save this invoice with the same "
                                         "number?")};
    QCOMPARE(messages.texts(), expected);
    // Every queued answer was used, so a question was asked exactly when an answer was queued.
    QCOMPARE(messages.pendingAnswers(), 0);
    const bool written = m_folder->readData(savedAs) != before;
    QCOMPARE(written, saved);
    // On refusal the number field is shown, so the user lands on the number to change.
    QCOMPARE(program.editors.shownFields,
             saved ? QList<int>() : QList<int>{indexOf(Field::I_InvoiceNumber)});
}

// QTEST_MAIN provides main with an application object; the moc include after it is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSharedFolder)
#include "tst_sharedfolder.moc"
