#include "document/FieldTable.h"
#include "platform/Installation.h"
#include "platform/MessageDialog.h"
#include "support/ChildProcess.h"
#include "support/FieldLines.h"
#include "support/FixtureFiles.h"
#include "support/MockClock.h"
#include "support/ModalDialogs.h"
#include "support/Reports.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

using namespace tv;

namespace {

const QString saveError =
    QStringLiteral("The following error occured during the save process:\r\n");
const QString loadError = QStringLiteral("The following error occurred while loading:\n");

QString warning(const QString &text)
{
    return QStringLiteral("Warning [Warning]: ") + text;
}

// The date is the mock clock's day as the C locale, which the tests run in, writes it.
const QStringList resetState{"I_InvoiceDate=14 Mar 2031", "I_Signature=<no signature>",
                             "O_Style=Standard.xsl"};

// The invoice in the editors when a fault strikes.
const QStringList typedState{"C_Name=Smith & Sons|Purchasing", "I_Kind=Invoice",
                             "I_InvoiceDate=01.02.2012",       "I_Subject=Consulting\r\nFebruary",
                             "I_Zeile1_N=Consulting",          "I_Zeile1_W=100.00",
                             "I_Signature=sign.png",           "O_Style=Blue.xsl"};

// A program folder with two style sheets and a signature, and the main window on it with
// an invoice typed in and the document named "a.xml", on the mock clock's day.
struct Window
{
    Window()
    {
        folder.putStyle(QStringLiteral("Standard.xsl"));
        folder.putStyle(QStringLiteral("Blue.xsl"));
        folder.putSignature(QStringLiteral("sign.png"), "png");
        // Others may enter the folder: a child that dropped root works in it.
        setMode(folder.programDir(), 0755);
        form = std::make_unique<TForm1>();
        form->setInstallation(folder.installation());
        form->I_Signature()->addItems({"<no signature>", "sign.png"});
        form->O_Style()->addItems({"Standard.xsl", "Blue.xsl"});
        form->ClearAll();

        form->setFields(withFilled(form->fields(), typedState));
        form->SetDateiName(QStringLiteral("a.xml"));
    }
    ~Window()
    {
        // Let the folder be removed whatever a test left read-only.
        setMode(folder.dataDir(), 0755);
    }

    QString dataPath(const QString &name) const { return folder.dataDir() + name; }

    // Every reset falls on this day.
    MockClock clock{QDate(2031, 3, 14)};
    TempProgramFolder folder;
    std::unique_ptr<TForm1> form;
};

// The earlier invoice file that a failed save must leave alone.
const QByteArray earlierFile = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                               "<?xml-stylesheet type=\"text/xsl\" "
                               "href=\"../Styles/Standard.xsl\"?>\r\n"
                               "<Invoice>\r\n"
                               "  <Kind>The earlier invoice, written before the fault</Kind>\r\n"
                               "</Invoice>\r\n";

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void saveFaults_data();
    void saveFaults();
    void loadFaults_data();
    void loadFaults();
    void fileVanishedAfterListing();
    void hundredMegabyteInvoice();
};

void TestFaults::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestFaults::saveFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("systemText");
    QTest::addColumn<bool>("atTheVersion"); // the earlier version is what cannot be written

    QTest::newRow("data folder read-only") << "read-only folder"
                                           << "Permission denied" << true;
    QTest::newRow("target file read-only") << "read-only file"
                                           << "Permission denied" << false;
    QTest::newRow("file size limit stops the write part-way") << "size limit"
                                                              << "File too large" << true;
}

// A missing data folder is a row of tst_invoicesaver and tst_filecommands.
// The save fails with the system's wording in the warning; the editors, the document name
// and the earlier file stay as they were, and no stray file is left beside it.
void TestFaults::saveFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, systemText);
    QFETCH(bool, atTheVersion);

    Window window;
    const QString path = window.dataPath(QStringLiteral("a.xml"));
    ChildProcess::Options options;
    window.folder.putData(QStringLiteral("a.xml"), earlierFile);
    window.folder.putData(QStringLiteral("other.xml"), "other");
    if (fault == "read-only folder") {
        QVERIFY(setMode(window.folder.dataDir(), 0555));
        options.dropRoot = true;
    } else if (fault == "read-only file") {
        // Only the file says no: the folder lets anyone create and rename.
        QVERIFY(setMode(window.folder.dataDir(), 0777));
        QVERIFY(setMode(path, 0444));
        options.dropRoot = true;
    } else {
        // Enough for the header, not for the invoice.
        options.fileSizeLimit = 100;
    }
    const QStringList before = entries(window.folder.dataDir());

    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        // The file's permissions must be what stops the lower user, not the way to it.
        if (!QFileInfo::exists(path))
            return QStringList{"the lower user cannot reach " + path};
        ScriptedMessages boxes;
        window.form->SaveXML(path, false);
        QStringList report = shown(boxes);
        report << filledFields(*window.form) << "DateiName=" + window.form->DateiName();
        return report;
    });
    QVERIFY2(result.ok(), qPrintable(result.problem));

    const QString reason =
        atTheVersion ? QStringLiteral("The invoice was not saved: its earlier version could not be "
                                      "kept in the folder \".versions\", and the file stays as it "
                                      "was:\r\n")
                     : saveError;
    const QStringList expected =
        QStringList{warning(reason + systemText)} + typedState + QStringList{"DateiName=a.xml"};
    QCOMPARE(result.lines, expected);
    QCOMPARE(entries(window.folder.dataDir()), before);
    QCOMPARE(readFile(path), earlierFile);
    QCOMPARE(readFile(window.dataPath(QStringLiteral("other.xml"))), QByteArray("other"));
}

void TestFaults::loadFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("systemText");

    QTest::newRow("no read permission") << "unreadable"
                                        << "Permission denied";
    QTest::newRow("folder named like an invoice") << "folder"
                                                  << "Is a directory";
    QTest::newRow("link to a missing file") << "dangling link"
                                            << "No such file or directory";
}

// The loading warning with the system's wording; every field reset, no document name.
void TestFaults::loadFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, systemText);

    Window window;
    const QString path = window.dataPath(QStringLiteral("x.xml"));
    ChildProcess::Options options;
    if (fault == "unreadable") {
        window.folder.putData(QStringLiteral("x.xml"), earlierFile);
        QVERIFY(setMode(path, 0200));
        options.dropRoot = true;
    } else if (fault == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else {
        QVERIFY(QFile::link(window.dataPath(QStringLiteral("gone.xml")), path));
    }

    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        if (options.dropRoot && !QFileInfo::exists(path))
            return QStringList{"the lower user cannot reach " + path};
        ScriptedMessages boxes;
        window.form->LoadXML(path);
        QStringList report = shown(boxes);
        report << filledFields(*window.form) << "DateiName=" + window.form->DateiName();
        return report;
    });
    QVERIFY2(result.ok(), qPrintable(result.problem));
    QCOMPARE(result.lines,
             QStringList{warning(loadError + systemText)} + resetState + QStringList{"DateiName="});
}

// "Open" offers a file that was removed after the load dialog listed it; loading it reports
// the missing file, every field is reset and the document takes the chosen name.
void TestFaults::fileVanishedAfterListing()
{
    Window window;
    window.folder.putData(QStringLiteral("b.xml"), earlierFile);
    window.folder.putData(QStringLiteral("gone.xml"), earlierFile);
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    window.form->SetDateiName(QStringLiteral("gone.xml"));

    ModalDialogs dialogs;
    QStringList listed;
    dialogs.queue([&](QDialog *dialog) {
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("FileList"));
        listed = captions(list);
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("gone.xml"));
        QVERIFY(QFile::remove(window.dataPath(QStringLiteral("gone.xml"))));
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    ScriptedMessages boxes;
    window.form->findChild<QAction *>(QStringLiteral("M_Open"))->trigger();

    QVERIFY(!dialogs.faulty());
    QCOMPARE(listed, (QStringList{"b.xml", "gone.xml"}));
    QCOMPARE(shown(boxes), QStringList{warning(loadError + "No such file or directory")});
    QCOMPARE(filledFields(*window.form), resetState);
    QCOMPARE(window.form->DateiName(), QStringLiteral("gone.xml"));
    QCOMPARE(window.form->windowTitle(), QStringLiteral("Tallyvane - gone.xml"));
}

// An invoice whose comment is 100 MB loads whole; the peak memory of the process that
// loads it stays within a small multiple of the file.
void TestFaults::hundredMegabyteInvoice()
{
    Window window;
    const qsizetype size = 100 * 1024 * 1024;
    {
        QFile file(window.dataPath(QStringLiteral("big.xml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                   "<?xml-stylesheet type=\"text/xsl\" href=\"../Styles/Standard.xsl\"?>\r\n"
                   "<Invoice>\r\n  <Kind>Invoice</Kind>\r\n  <Comment>");
        QByteArray chunk(1024 * 1024, 'x');
        chunk[0] = '<';
        chunk.replace(0, 5, "&lt;!");
        QVERIFY(file.write(chunk) == chunk.size());
        chunk = QByteArray(1024 * 1024, 'x');
        for (int i = 1; i < 100; ++i)
            QVERIFY(file.write(chunk) == chunk.size());
        file.write("</Comment>\r\n  <Greetings>Regards</Greetings>\r\n</Invoice>\r\n");
    }

    const ChildProcess::Result result = ChildProcess::run({}, [&] {
        ScriptedMessages boxes;
        window.form->LoadXML(window.dataPath(QStringLiteral("big.xml")));
        const QString comment = window.form->fieldText(indexOf(Field::I_Comment));
        QStringList report = shown(boxes);
        report << QString::number(comment.size()) << comment.left(4) << comment.right(2)
               << window.form->fieldText(indexOf(Field::I_Kind))
               << window.form->fieldText(indexOf(Field::I_Greetings));
        return report;
    });
    QVERIFY2(result.ok(), qPrintable(result.problem));
    // "&lt;" reads as one character.
    QCOMPARE(result.lines,
             (QStringList{QString::number(size - 3), "<!xx", "xx", "Invoice", "Regards"}));
    const long peakMb = result.maxRssKb / 1024;
    qInfo("peak memory of the load: %ld MB", peakMb);
    QVERIFY2(peakMb < 2048, qPrintable(QStringLiteral("%1 MB").arg(peakMb)));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
