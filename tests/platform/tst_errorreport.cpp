/*
 * Checks that errorReportText adds a full stop only after certain endings. It also checks that
 * runCommand turns any exception escaping a command into exactly one error box, after which the
 * program carries on. A ScriptedMessages object lives for each test body and catches each box as a
 * MessageRequest instead of showing it, so box counts and fields can be compared.
 */
#include "platform/ErrorReport.h"
#include "support/ScriptedMessages.h"
#include "base/TallyvaneError.h"

#include <QTest>

#include <new>
#include <stdexcept>

using namespace tv;

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void fullStop_data();
    void fullStop();

    void escapingError_data();
    void escapingError();
    void commandWithoutError();
};

// The rows pin down the rule. Text ending in a full stop, exclamation mark, closing parenthesis,
// minus, comma, space, line break or double quote is kept as is. Any other last character gets a
// full stop, including a letter, digit, slash or question mark. Empty text becomes a lone full
// stop.
void TestErrorReport::fullStop_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("exclamation mark") << "Stop!" << "Stop!";
    QTest::newRow("closing parenthesis") << "Line 3 (column 5)" << "Line 3 (column 5)";
    QTest::newRow("minus") << "Amount -" << "Amount -";
    QTest::newRow("comma") << "First," << "First,";
    QTest::newRow("space") << "Ends with space " << "Ends with space ";
    QTest::newRow("line break") << "Two lines\n" << "Two lines\n";
    QTest::newRow("letter") << "Missing element" << "Missing element.";
    QTest::newRow("digit") << "Line 12" << "Line 12.";
    QTest::newRow("slash") << "Path /" << "Path /.";
    QTest::newRow("question mark") << "Why?" << "Why?.";
    QTest::newRow("quote") << "Name \"x\"" << "Name \"x\"";
    QTest::newRow("umlaut")
        << QString::fromUtf8("Gr\u00f6\u00dfe") << QString::fromUtf8("Gr\u00f6\u00dfe.");
    QTest::newRow("empty") << "" << ".";
    // clang-format on
}

void TestErrorReport::fullStop()
{
    QFETCH(QString, message);
    QFETCH(QString, text);

    QCOMPARE(errorReportText(message), text);
}

// Each row throws one kind of value. The project's own error type gets the same full-stop rule, so
// "Invalid element!" stays unchanged. A standard exception shows its what() text plus a full stop.
// Anything else shows one fixed text.
void TestErrorReport::escapingError_data()
{
    QTest::addColumn<int>("errorType");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("program error")
        << 0 << QString::fromUtf8("Unexpected end of file in \u00e4.xml.");
    QTest::newRow("program error with stop") << 1 << "Invalid element!";
    QTest::newRow("standard error") << 2 << "vector too long.";
    QTest::newRow("out of memory") << 3 << "std::bad_alloc.";
    QTest::newRow("anything else") << 4 << "Unknown error.";
    // clang-format on
}

void TestErrorReport::escapingError()
{
    QFETCH(int, errorType);
    QFETCH(QString, text);

    ScriptedMessages messages;
    bool reachedEnd = false;
    runCommand([&] {
        switch (errorType) {
        case 0:
            throw TallyvaneError(QString::fromUtf8("Unexpected end of file in \u00e4.xml"));
        case 1:
            throw TallyvaneError(QStringLiteral("Invalid element!"));
        case 2:
            throw std::length_error("vector too long");
        case 3:
            throw std::bad_alloc();
        default:
            throw 42;
        }
        reachedEnd = true;
    });

    // The flag stays false only if the lambda stopped at its throw, so a reported error never lets
    // the rest of the command run.
    QVERIFY(!reachedEnd);
    QCOMPARE(messages.count(), 1);
    const MessageRequest box = messages.last();
    QCOMPARE(box.kind, MessageKind::Error);
    QCOMPARE(box.title, QStringLiteral("Tallyvane"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.buttons, MessageButtons::Ok);

    // The program goes on: the next command runs as usual.
    bool ran = false;
    runCommand([&] { ran = true; });
    QVERIFY(ran);
    // Still one box: nothing from the failed command carries into the next one.
    QCOMPARE(messages.count(), 1);
}

// With nothing thrown, runCommand runs its body exactly once and shows no box.
void TestErrorReport::commandWithoutError()
{
    ScriptedMessages messages;
    int runs = 0;
    runCommand([&] { ++runs; });
    QCOMPARE(runs, 1);
    QCOMPARE(messages.count(), 0);
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
