/*
 * Checks three ways of turning system errors into text. SystemErrorText takes an error number, or
 * with no argument reads errno. systemErrorWording tidies a C string from the system into a
 * QString.
 */
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace tv;

class TestSystemError : public QObject
{
    Q_OBJECT

private slots:
    void errorNumber_data();
    void errorNumber();
    void lastErrorOfFailedCall();
    void wording_data();
    void wording();
};

void TestSystemError::errorNumber_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("no such file") << ENOENT << "No such file or directory";
    QTest::newRow("permission") << EACCES << "Permission denied";
    QTest::newRow("disk full") << ENOSPC << "No space left on device";
    QTest::newRow("is a folder") << EISDIR << "Is a directory";
    // Numbers without a name, negative ones included, give "Unknown error" followed by the number.
    QTest::newRow("number without name") << 9999 << "Unknown error 9999";
    QTest::newRow("negative number") << -1 << "Unknown error -1";
    // clang-format on
}

void TestSystemError::errorNumber()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, text);

    QCOMPARE(SystemErrorText(errorNumber), text);
}

void TestSystemError::lastErrorOfFailedCall()
{
    // open fails with ENOENT here. SystemErrorText() has to be read before any other call can
    // change errno.
    QVERIFY(::open("/nonexistent-folder-of-tallyvane/x.xml", O_RDONLY) == -1);
    QCOMPARE(SystemErrorText(), QStringLiteral("No such file or directory"));

    // Removing a folder that still holds entries.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("inner")));
    // rmdir fails with ENOTEMPTY because "inner" is still there, and the text is read straight
    // away.
    QVERIFY(::rmdir(QFile::encodeName(dir.path()).constData()) == -1);
    QCOMPARE(SystemErrorText(), QStringLiteral("Directory not empty"));

    // Setting errno by hand shows that the text comes from errno alone.
    errno = EACCES;
    QCOMPARE(SystemErrorText(), QStringLiteral("Permission denied"));
}

// The rows pin down these rules. A null pointer and an empty string both give "unknown error",
// while text of only blanks gives an empty result, so the fallback is chosen on the raw text
// before trimming. Blanks and control characters are cut only at the two ends. Inner line breaks
// and "%1" style inserts are kept, and the bytes are read as UTF-8.
void TestSystemError::wording_data()
{
    QTest::addColumn<QByteArray>("systemText");
    QTest::addColumn<bool>("none");
    QTest::addColumn<QString>("text");

    // clang-format off
    QTest::newRow("no text") << QByteArray() << true << "unknown error";
    QTest::newRow("empty text") << QByteArray("") << false << "unknown error";
    QTest::newRow("plain") << QByteArray("Access denied") << false << "Access denied";
    QTest::newRow("line break at end")
        << QByteArray("Access denied.\r\n") << false << "Access denied.";
    QTest::newRow("blanks and controls around")
        << QByteArray(" \t\x01" "Disk full \x1f") << false << "Disk full";
    QTest::newRow("inner blanks kept") << QByteArray("a \r\n b") << false << "a \r\n b";
    QTest::newRow("insert sequences kept")
        << QByteArray("File %1 not found in %2.") << false << "File %1 not found in %2.";
    QTest::newRow("only blanks") << QByteArray(" \r\n") << false << "";
    QTest::newRow("UTF-8")
        << QByteArray("Datei nicht gefunden: \xc3\xa4") << false
        << QString::fromUtf8("Datei nicht gefunden: \u00e4");
    // clang-format on
}

void TestSystemError::wording()
{
    QFETCH(QByteArray, systemText);
    QFETCH(bool, none);
    QFETCH(QString, text);

    QCOMPARE(systemErrorWording(none ? nullptr : systemText.constData()), text);
}

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
