/*
 * Checks the test helpers. While it lives, ScriptedMessages takes every showMessage call. It
 * records each request, answers OK-only boxes with Ok, answers questions from a queue, and flags a
 * question nobody scripted. Once it is destroyed the real box returns. TempProgramFolder builds a
 * temporary program folder with Styles, Signatures and Data subfolders and removes it on
 * destruction. MockClock sets what Clock reports while it lives, and withFilled applies
 * "name=value" lines to InvoiceFields.
 */
#include "support/FieldLines.h"
#include "platform/MessageDialog.h"
#include "support/MockClock.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tv;

// The helpers other tests lean on: a fault here would hide faults there.
class TestTestSupport : public QObject
{
    Q_OBJECT

private slots:
    void okBoxesTakeNoAnswer();
    void questionsTakeQueuedAnswers();
    void unexpectedQuestionFailsTest();
    void realBoxBackAfterScope();
    void programFolder();
    void mockClockWhileItLives();
    void fieldLinesWrittenOver();
};

void TestTestSupport::okBoxesTakeNoAnswer()
{
    ScriptedMessages messages;
    messages.queueAnswer(MessageResult::No);

    // An OK-only box returns Ok at once and leaves the queued No for the next question.
    QCOMPARE(showMessage(MessageKind::Warning, QStringLiteral("Cannot save.")), MessageResult::Ok);
    QCOMPARE(messages.pendingAnswers(), 1);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.last().kind, MessageKind::Warning);
    QCOMPARE(messages.last().title, QStringLiteral("Warning"));
    QCOMPARE(messages.last().text, QStringLiteral("Cannot save."));
    QCOMPARE(messages.last().buttons, MessageButtons::Ok);
}

void TestTestSupport::questionsTakeQueuedAnswers()
{
    ScriptedMessages messages;
    // queueAnswers and queueAnswer feed one queue, which is used first in, first out.
    messages.queueAnswers({MessageResult::Yes, MessageResult::Cancel});
    messages.queueAnswer(MessageResult::No);

    const auto ask = [](const char *text) {
        return showMessage(MessageKind::Confirmation, QString::fromLatin1(text),
                           MessageButtons::YesNo);
    };
    QCOMPARE(ask("first"), MessageResult::Yes);
    // The information box in between is recorded but takes no queued answer.
    QCOMPARE(showMessage(MessageKind::Information, QStringLiteral("between")), MessageResult::Ok);
    QCOMPARE(ask("second"), MessageResult::Cancel);
    QCOMPARE(ask("third"), MessageResult::No);

    QCOMPARE(messages.pendingAnswers(), 0);
    QVERIFY(!messages.unexpectedQuestion());
    QCOMPARE(messages.texts(), (QStringList{"first", "between", "second", "third"}));
    QCOMPARE(messages.requests().at(2).title, QStringLiteral("Confirm"));
    QCOMPARE(messages.requests().at(2).buttons, MessageButtons::YesNo);

    messages.clear();
    QCOMPARE(messages.count(), 0);
}

void TestTestSupport::unexpectedQuestionFailsTest()
{
    ScriptedMessages messages;
    // Without a scripted answer the helper reports a test failure, marked as expected here, and
    // returns Cancel. Continue lets the checks after it still run.
    QEXPECT_FAIL("", "a question without a scripted answer fails the test", Continue);
    const MessageResult answer =
        showMessage(MessageKind::Confirmation, QStringLiteral("Overwrite?"), MessageButtons::YesNo);
    QCOMPARE(answer, MessageResult::Cancel);
    QVERIFY(messages.unexpectedQuestion());
    QCOMPARE(messages.last().text, QStringLiteral("Overwrite?"));
}

void TestTestSupport::realBoxBackAfterScope()
{
    {
        ScriptedMessages messages;
        showMessage(MessageKind::Information, QStringLiteral("scripted"));
        QCOMPARE(messages.count(), 1);
    }
    QString shownText;
    // The zero-delay timer fires inside the box's modal event loop. It reads and clicks the real
    // box, which shows the answerer was removed when messages left scope.
    QTimer::singleShot(0, qApp, [&shownText] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        shownText = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(showMessage(MessageKind::Information, QStringLiteral("real")), MessageResult::Ok);
    QCOMPARE(shownText, QStringLiteral("real"));
}

void TestTestSupport::programFolder()
{
    QString root;
    {
        TempProgramFolder folder;
        QVERIFY(folder.isValid());
        root = folder.programDir();
        // The root ends with "/", and each subfolder path is the root plus its name and a slash;
        // all three start empty.
        QVERIFY(root.endsWith(u'/'));
        QCOMPARE(folder.styleDir(), root + QStringLiteral("Styles/"));
        QCOMPARE(folder.signatureDir(), root + QStringLiteral("Signatures/"));
        QCOMPARE(folder.dataDir(), root + QStringLiteral("Data/"));
        for (const QString &dir : {folder.styleDir(), folder.signatureDir(), folder.dataDir()}) {
            QVERIFY(QFileInfo(dir).isDir());
            QVERIFY(QDir(dir).isEmpty());
        }

        // putStyle writes a file holding a stylesheet element and returns the file's full path.
        QCOMPARE(folder.putStyle(QStringLiteral("Invoice.xsl")),
                 root + QStringLiteral("Styles/Invoice.xsl"));
        QVERIFY(folder.read(QStringLiteral("Styles/Invoice.xsl")).contains("<xsl:stylesheet"));
        QCOMPARE(folder.putSignature(QStringLiteral("logo.png"), "PNG"),
                 root + QStringLiteral("Signatures/logo.png"));
        QCOMPARE(folder.read(QStringLiteral("Signatures/logo.png")), QByteArray("PNG"));
        folder.putData(QStringLiteral("a.xml"), "first");
        // A second putData to the same name replaces the earlier content.
        folder.putData(QStringLiteral("a.xml"), "2nd");
        QCOMPARE(folder.readData(QStringLiteral("a.xml")), QByteArray("2nd"));
        // putFile also creates the folders in between.
        folder.putFile(QStringLiteral("Deep/er/x.txt"), "x");
        QVERIFY(folder.exists(QStringLiteral("Deep/er/x.txt")));
        QCOMPARE(folder.copyToData(folder.path(QStringLiteral("Deep/er/x.txt")),
                                   QStringLiteral("copy.xml")),
                 root + QStringLiteral("Data/copy.xml"));
        QCOMPARE(folder.readData(QStringLiteral("copy.xml")), QByteArray("x"));
        QVERIFY(!folder.exists(QStringLiteral("Data/none.xml")));
        // Reading a data file that does not exist gives empty bytes instead of failing.
        QVERIFY(folder.readData(QStringLiteral("none.xml")).isEmpty());
    }
    // The whole tree is removed when folder leaves scope.
    QVERIFY(!QFileInfo::exists(root));
}

void TestTestSupport::mockClockWhileItLives()
{
    {
        // A date on its own sets the clock to noon of that day.
        MockClock outer(QDate(2031, 3, 14));
        QCOMPARE(Clock::currentDateTime(), QDateTime(QDate(2031, 3, 14), QTime(12, 0)));
        {
            MockClock inner(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)));
            QCOMPARE(Clock::currentDate(), QDate(1999, 12, 31));
            inner.advanceSeconds(1);
            // One second past the last second of a year rolls over to midnight on the first day of
            // the next.
            QCOMPARE(Clock::currentDateTime(), QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
        }
        // Destroying the inner mock brings back the outer mock's time, so mocks nest like a stack.
        QCOMPARE(Clock::currentDate(), QDate(2031, 3, 14));
        // Eighteen days from the outer start lands on the first of the next month, still at noon.
        outer.advanceDays(18);
        QCOMPARE(Clock::currentDateTime(), QDateTime(QDate(2031, 4, 1), QTime(12, 0)));
        outer.setTime(QDateTime(QDate(2040, 6, 30), QTime(7, 15)));
        QCOMPARE(Clock::currentDate(), QDate(2040, 6, 30));
    }
    // The system's clock is back: its reading lies between two of the system's own.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime read = Clock::currentDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    // A reading between two system readings shows the mock is gone; on failure the value read is
    // printed.
    QVERIFY2(before <= read && read <= after, qPrintable(read.toString(Qt::ISODateWithMs)));
}

void TestTestSupport::fieldLinesWrittenOver()
{
    InvoiceFields before;
    before.setText(Field::I_Kind, QStringLiteral("kept"));
    before.setText(Field::I_Total, QStringLiteral("replaced"));
    before.setLines(Field::Me_Street, {QStringLiteral("replaced")});

    // withFilled splits each line at its first "=", so "I_Total=a=b" gives "a=b". Fields not
    // listed, such as I_Kind, keep their values, and an empty value, as for Me_Street, leaves the
    // field as a fresh InvoiceFields has it. A "|" splits C_Name into lines but stays inside
    // I_Subject's text along with its CR LF, so the field decides how its value is read.
    const InvoiceFields after =
        withFilled(before, {"C_Name=Smith & Sons|Purchasing", "Me_Street=", "I_Total=a=b",
                            "I_Subject=two\r\nlines|one text"});
    InvoiceFields expected;
    expected.setText(Field::I_Kind, QStringLiteral("kept"));
    expected.setLines(Field::C_Name,
                      {QStringLiteral("Smith & Sons"), QStringLiteral("Purchasing")});
    expected.setText(Field::I_Total, QStringLiteral("a=b"));
    expected.setText(Field::I_Subject, QStringLiteral("two\r\nlines|one text"));
    QVERIFY(after == expected);
}

QTEST_MAIN(TestTestSupport)
#include "tst_testsupport.moc"
