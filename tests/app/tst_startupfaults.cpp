#include "app/Startup.h"
#include "help/HelpKey.h"
#include "operations/InvoiceSaver.h"
#include "platform/MessageDialog.h"
#include "support/ChildProcess.h"
#include "support/FieldLines.h"
#include "support/FixtureFiles.h"
#include "support/MockClock.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TForm1.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace tv;

// Start-up with a "Default.xml" that is broken in one way. A missing file, a folder of that
// name and an empty file are rows of tst_startup.

namespace {

// The date is the mock clock's day as the C locale, which the tests run in, writes it.
QStringList resetState()
{
    return {"I_InvoiceDate=14 Mar 2031", "I_Signature=<no signature>", "O_Style=Standard.xsl"};
}

const QByteArray header =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n";

// Starts the main window on the folder, runs its message loop until the window is closed
// and reports what the user saw: the boxes, the fields, the name and title, whether the
// program was told to end, and the loop's exit code.
QStringList startAndReport(const TempProgramFolder &folder)
{
    ScriptedMessages boxes;
    TForm1 form;
    const StartupResult startup = startMainWindow(form, folder.installation());

    // A value longer than 40 characters stands as its length.
    QStringList report = shown(boxes);
    report << filledFields(form, 40);
    report << "DateiName=" + form.DateiName() << "title=" + form.windowTitle();
    report << QStringLiteral("terminate=%1").arg(startup.terminationRequested);
    QTimer::singleShot(0, &form, [&form] { form.close(); });
    report << QStringLiteral("loop=%1").arg(runMessageLoop(form, startup));
    return report;
}

} // namespace

class TestStartupFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void brokenStartDocument_data();
    void brokenStartDocument();
    void fileSizeLimitFailsTheSaveNotTheProgram();

private:
    MockClock m_clock{QDate(2031, 3, 14)};
};

void TestStartupFaults::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestStartupFaults::brokenStartDocument_data()
{
    QTest::addColumn<QString>("kind"); // "file", "unreadable", "pipe" or "big"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("seen"); // boxes and filled fields

    const QStringList reset = resetState();
    const QString formatError = QStringLiteral(
        "Warning [Warning]: The file could not be loaded due to format errors (%1).");

    QTest::newRow("unreadable") << "unreadable" << header + "<Invoice><Kind>x</Kind></Invoice>"
                                << QStringList{"Warning [Warning]: The following error occurred "
                                               "while loading:\nPermission denied"} +
                                       reset;
    QTest::newRow("wrong root") << "file" << header + "<Rechnung><Kind>x</Kind></Rechnung>\r\n"
                                << QStringList{formatError.arg("The main data tag is missing")} +
                                       reset;
    QTest::newRow("no style-sheet instruction")
        << "file"
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<Invoice><Kind>x</Kind></Invoice>\r\n")
        << QStringList{formatError.arg("File format error within the header")} + reset;
    QTest::newRow("malformed: file ends inside an element")
        << "file" << header + "<Invoice>\r\n  <Customer>\r\n    <Name>Smith</Name>\r\n"
        << QStringList{"Error [Tallyvane]: Missing close tag in element Customer."} + reset;
    QTest::newRow("malformed: wrong close tag")
        << "file" << header + "<Invoice>\r\n  <Me>\r\n    <ZIP>1</City>\r\n"
        << QStringList{"Error [Tallyvane]: Incorrect close tag in element ZIP."} + reset;
    QTest::newRow("a named pipe: reset without a word, nothing waits for a writer")
        << "pipe" << QByteArray() << reset;
    QTest::newRow("100 MB: loaded")
        << "big" << QByteArray()
        << QStringList{"I_Kind=Invoice", "I_InvoiceDate=14 Mar 2031",
                       "I_Comment=<104857600 characters>", "I_Signature=<no signature>",
                       "O_Style=Standard.xsl"};
}

// Start-up goes on whatever "Default.xml" holds: the boxes the user sees, the fields reset
// or loaded, no document name, and a message loop that runs until the window is closed.
void TestStartupFaults::brokenStartDocument()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, seen);

    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    folder.putStyle(QStringLiteral("Standard.xsl"));
    const QString path = folder.dataDir() + "Default.xml";
    ChildProcess::Options options;
    if (kind == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        options.timeoutSeconds = 60;
    } else if (kind == "big") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(header + "<Invoice>\r\n  <Kind>Invoice</Kind>\r\n  <Comment>");
        const QByteArray chunk(1024 * 1024, 'c');
        for (int i = 0; i < 100; ++i)
            QVERIFY(file.write(chunk) == chunk.size());
        file.write("</Comment>\r\n</Invoice>\r\n");
    } else {
        folder.putData(QStringLiteral("Default.xml"), content);
    }
    if (kind == "unreadable") {
        QVERIFY(setMode(folder.programDir(), 0755));
        QVERIFY(setMode(path, 0200));
        options.dropRoot = true;
    }

    const QStringList expected =
        seen + QStringList{"DateiName=", "title=Tallyvane - ", "terminate=0", "loop=0"};
    if (kind == "file") {
        QCOMPARE(startAndReport(folder), expected);
        return;
    }
    // In a child: as another user, or bounded in time and measured in memory.
    const ChildProcess::Result result = ChildProcess::run(options, [&folder, &path] {
        // The file's permissions must be what stops the lower user, not the way to it.
        if (!QFileInfo::exists(path))
            return QStringList{"the lower user cannot reach " + path};
        return startAndReport(folder);
    });
    QVERIFY2(result.ok(), qPrintable(result.problem));
    QCOMPARE(result.lines, expected);
    if (kind == "big") {
        const long peakMb = result.maxRssKb / 1024;
        QVERIFY2(peakMb < 2048, qPrintable(QStringLiteral("%1 MB").arg(peakMb)));
    }
}

// Under a file size limit the program lives on: the save past the limit fails with the
// system's text and the earlier file stays as it was.
void TestStartupFaults::fileSizeLimitFailsTheSaveNotTheProgram()
{
    TempProgramFolder folder;
    QVERIFY(folder.isValid());
    const QByteArray earlier = "<earlier invoice>";
    const QString path = folder.putData(QStringLiteral("a.xml"), earlier);
    ChildProcess::Options options;
    options.fileSizeLimit = 100;
    options.fileSizeSignalToBody = true;
    const ChildProcess::Result result = ChildProcess::run(options, [&path] {
        prepareProcess();
        InvoiceFields fields;
        fields.setText(indexOf(Field::I_Comment), QString(500, u'c'));
        return QStringList{saveFailedText(saveInvoice(fields, path, false))};
    });
    QVERIFY2(result.ok(), qPrintable(result.problem));
    QCOMPARE(result.lines, QStringList{"The following error occured during the save process:\r\n"
                                       "File too large"});
    QCOMPARE(folder.readData(QStringLiteral("a.xml")), earlier);
}

QTEST_MAIN(TestStartupFaults)
#include "tst_startupfaults.moc"
