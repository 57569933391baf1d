/*
 * Tests how an Installation chooses between folders beside the program and a per-user workspace.
 * They also cover how style and signature catalogues merge the user's and the bundled folders, how
 * prepareWorkspace fills and guards the workspace, and how start-up uses or refuses it. The
 * Folders helper pairs a TempProgramFolder with a temporary home and derives a workspace
 * Installation from both. Because the tests run as root, the cases that depend on write permission
 * run in a ChildProcess with root dropped. prepareWorkspace reports Ready or NotPrivate, and
 * start-up ends the program on the latter.
 */
#include "app/Catalogues.h"
#include "app/Startup.h"
#include "platform/Installation.h"
#include "support/ChildProcess.h"
#include "support/ScriptedMessages.h"
#include "support/TempProgramFolder.h"
#include "ui/TForm1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tv;

// This lets WorkspaceState serve as a QTest data column in workspaceIsTheUsersAlone_data.
Q_DECLARE_METATYPE(tv::WorkspaceState)

namespace {

// firstStartFillsTheWorkspace compares the workspace copy of Default.xml byte for byte with this
// content.
const QByteArray templateBytes = "<?xml version=\"1.0\"?><Invoice/>";

// The user's workspace and an installed program folder side by side.
struct Folders
{
    // The two files in the program's Data/ are what a first prepareWorkspace copies into the
    // user's Data/.
    Folders()
    {
        program.putData(QStringLiteral("Default.xml"), templateBytes);
        program.putData(QStringLiteral("Example.xml"), "example");
    }
    // The workspace is home/Tallyvane/; the three tool paths are taken from the temporary folder's
    // own installation instead of those that withWorkspace derives.
    Installation installation() const
    {
        Installation result = Installation::withWorkspace(program.programDir() + "Tallyvane",
                                                          home.path() + "/Tallyvane/");
        const Installation built = program.installation();
        result.renderWorker = built.renderWorker;
        result.pdfScript = built.pdfScript;
        result.printModule = built.printModule;
        return result;
    }
    // user(QString()) gives the workspace folder itself, with its trailing slash.
    QString user(const QString &relative) const { return home.path() + "/Tallyvane/" + relative; }
    // Parent folders are made first; the content "user's" marks a file as the user's, so a later
    // compare shows it was not replaced by a copy.
    void putUser(const QString &relative)
    {
        QVERIFY(QDir().mkpath(QFileInfo(user(relative)).absolutePath()));
        QFile file(user(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("user's");
    }

    TempProgramFolder program;
    QTemporaryDir home;
};

// An unopenable file reads as "<missing>", so a removed file does not compare equal to an empty
// one.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestWorkspace : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsTheProgramFolder();
    void installedFolderMeansTheUsersWorkspace();
    void packagedFolderMeansTheUsersWorkspaceEvenForRoot();
    void catalogues_data();
    void catalogues();
    void firstStartFillsTheWorkspace();
    void laterStartsLeaveTheWorkspaceAlone();
    void startupOffersBothAndLoadsTheUsersTemplate();
    void workspaceIsTheUsersAlone_data();
    void workspaceIsTheUsersAlone();
    void workspaceOthersCanChangeEndsTheProgram();
};

// The temporary folder is writable and has no package mark, so the layout stays beside the program
// and the home path is never touched.
void TestWorkspace::layoutFollowsTheProgramFolder()
{
    TempProgramFolder folder;
    const QString home = QStringLiteral("/nonexistent/share");
    const Installation portable =
        Installation::forProgramFile(folder.programDir() + "Tallyvane", home);
    QCOMPARE(portable.dataDir, folder.programDir() + "Data/");
    QCOMPARE(portable.styleDirs(), QStringList{folder.programDir() + "Styles/"});
    QCOMPARE(portable.signatureDirs(), QStringList{folder.programDir() + "Signatures/"});
    QCOMPARE(portable.viewStyleDir, folder.programDir() + "ViewStyles/");
    QVERIFY(!portable.hasUserWorkspace());
    // The program folder's workspace is never made: nothing appears.
    QVERIFY(QDir(folder.programDir() + "Data").removeRecursively());
    QCOMPARE(prepareWorkspace(portable), WorkspaceState::Ready);
    QVERIFY(!folder.exists("Data"));

    // With a workspace, the data and e-invoice folders move to it, and the style and signature
    // searches look in the workspace first, then in the program folder.
    const Installation installed = Installation::withWorkspace(folder.programDir() + "Tallyvane",
                                                               "/home/u/.local/share/Tallyvane/");
    QCOMPARE(installed.dataDir, QStringLiteral("/home/u/.local/share/Tallyvane/Data/"));
    QCOMPARE(installed.eInvoiceDir, QStringLiteral("/home/u/.local/share/Tallyvane/E-Invoices/"));
    QCOMPARE(installed.styleDirs(), (QStringList{"/home/u/.local/share/Tallyvane/Styles/",
                                                 folder.programDir() + "Styles/"}));
    QCOMPARE(installed.signatureDirs(), (QStringList{"/home/u/.local/share/Tallyvane/Signatures/",
                                                     folder.programDir() + "Signatures/"}));
    // The program's own files stay beside it, the view sheets too.
    QCOMPARE(installed.viewStyleDir, folder.programDir() + "ViewStyles/");
    QCOMPARE(installed.renderWorker, folder.programDir() + "tallyvane-render");
    QCOMPARE(installed.programDir, folder.programDir());
}

// The program folder and its Data/ become 0555 and the child drops root, so the folder cannot be
// written and the workspace under the home is chosen; bundled styles still come from the program
// folder.
void TestWorkspace::installedFolderMeansTheUsersWorkspace()
{
    // As a user who cannot write the program folder; root could.
    TempProgramFolder folder;
    QVERIFY(QFile::setPermissions(folder.programDir(), QFile::ReadOwner | QFile::ExeOwner |
                                                           QFile::ReadOther | QFile::ExeOther));
    QVERIFY(QFile::setPermissions(folder.dataDir(), QFile::ReadOwner | QFile::ExeOwner |
                                                        QFile::ReadOther | QFile::ExeOther));
    ChildProcess::Options options;
    options.dropRoot = true;
    const ChildProcess::Result result = ChildProcess::run(options, [&] {
        const Installation installation = Installation::forProgramFile(
            folder.programDir() + "Tallyvane", "/home/u/.local/share/");
        return QStringList{installation.dataDir, installation.bundledStyleDir};
    });
    // The permissions are restored before any check, so a failing QVERIFY, which returns at once,
    // still leaves a folder that can be cleaned up.
    QFile::setPermissions(folder.programDir(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(folder.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(result.ok(), qPrintable(result.problem));
    QCOMPARE(result.lines, (QStringList{"/home/u/.local/share/Tallyvane/Data/",
                                        folder.programDir() + "Styles/"}));
}

void TestWorkspace::packagedFolderMeansTheUsersWorkspaceEvenForRoot()
{
    // The tests run as root, who can write any folder: only the package's mark decides.
    TempProgramFolder folder;
    // Only the marker's presence is tested; its content is arbitrary.
    folder.putFile(Installation::packageMarkerName(), "installed from the package");
    const Installation installation =
        Installation::forProgramFile(folder.programDir() + "Tallyvane", "/home/u/.local/share/");
    QCOMPARE(installation.dataDir, QStringLiteral("/home/u/.local/share/Tallyvane/Data/"));
    QCOMPARE(installation.bundledDataDir, folder.programDir() + "Data/");
}

void TestWorkspace::catalogues_data()
{
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<QStringList>("bundledFiles");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("signatures"); // after "<no signature>"

    // User entries come before bundled ones in each list.
    QTest::newRow("user's and bundled: the user's first")
        << QStringList{"Styles/Mine.xsl", "Signatures/me.png"}
        << QStringList{"Styles/Standard.xsl", "Signatures/example-signature.png"}
        << QStringList{"Mine.xsl", "Standard.xsl"}
        << QStringList{"me.png", "example-signature.png"};
    // A name present in both folders is offered only once.
    QTest::newRow("same name in both: offered once")
        << QStringList{"Styles/Standard.xsl", "Signatures/example-signature.png"}
        << QStringList{"Styles/Standard.xsl", "Signatures/example-signature.png"}
        << QStringList{"Standard.xsl"} << QStringList{"example-signature.png"};
    // Names are compared with case, so both spellings are listed.
    QTest::newRow("names differing in case are different files")
        << QStringList{"Styles/standard.xsl"} << QStringList{"Styles/Standard.xsl"}
        << QStringList{"standard.xsl", "Standard.xsl"} << QStringList();
    QTest::newRow("only bundled") << QStringList() << QStringList{"Styles/Standard.xsl"}
                                  << QStringList{"Standard.xsl"} << QStringList();
    // "logo" has no extension, so it is not offered as a signature.
    QTest::newRow("only the user's") << QStringList{"Styles/Mine.xsl", "Signatures/logo"}
                                     << QStringList() << QStringList{"Mine.xsl"} << QStringList();
    QTest::newRow("none in either")
        << QStringList() << QStringList() << QStringList() << QStringList();
}

void TestWorkspace::catalogues()
{
    QFETCH(QStringList, userFiles);
    QFETCH(QStringList, bundledFiles);
    QFETCH(QStringList, styles);
    QFETCH(QStringList, signatures);

    Folders folders;
    for (const QString &file : userFiles)
        folders.putUser(file);
    for (const QString &file : bundledFiles)
        folders.program.putFile(file, "bundled");
    const Installation installation = folders.installation();

    QCOMPARE(styleEntries(installation.styleDirs()), styles);
    // The signature list always begins with the "<no signature>" placeholder, even when both
    // folders are empty.
    QCOMPARE(signatureEntries(installation.signatureDirs()),
             QStringList{"<no signature>"} + signatures);
}

// The first start makes four folders and copies the program's Data/ files, but no bundled style
// sheet is copied: Styles/ stays empty.
void TestWorkspace::firstStartFillsTheWorkspace()
{
    Folders folders;
    // Installed files are read-only; the copies are the user's to replace.
    QVERIFY(QFile::setPermissions(folders.program.dataDir() + "Default.xml", QFile::ReadOwner));
    const Installation installation = folders.installation();
    QCOMPARE(prepareWorkspace(installation), WorkspaceState::Ready);
    for (const QString &folder : QStringList{"Data", "Styles", "Signatures", "E-Invoices"})
        QVERIFY2(QFileInfo(folders.user(folder)).isDir(), qPrintable(folder));
    QCOMPARE(read(folders.user("Data/Default.xml")), templateBytes);
    QCOMPARE(read(folders.user("Data/Example.xml")), QByteArray("example"));
    struct stat info = {};
    QCOMPARE(::stat(QFile::encodeName(folders.user("Data/Default.xml")).constData(), &info), 0);
    QVERIFY(info.st_mode & S_IWUSR);
    QVERIFY(QDir(folders.user("Styles")).isEmpty());
}

// A second run neither copies the removed example again nor overwrites the changed template, but
// it remakes a missing folder.
void TestWorkspace::laterStartsLeaveTheWorkspaceAlone()
{
    Folders folders;
    const Installation installation = folders.installation();
    QCOMPARE(prepareWorkspace(installation), WorkspaceState::Ready);
    // The user removed the example and changed the template; a missing folder is made again.
    QVERIFY(QFile::remove(folders.user("Data/Example.xml")));
    folders.putUser("Data/Default.xml");
    QVERIFY(QDir(folders.user("E-Invoices")).removeRecursively());
    QCOMPARE(prepareWorkspace(installation), WorkspaceState::Ready);
    QCOMPARE(read(folders.user("Data/Example.xml")), QByteArray("<missing>"));
    QCOMPARE(read(folders.user("Data/Default.xml")), QByteArray("user's"));
    QVERIFY(QFileInfo(folders.user("E-Invoices")).isDir());
}

void TestWorkspace::startupOffersBothAndLoadsTheUsersTemplate()
{
    Folders folders;
    folders.program.putStyle("Standard.xsl");
    folders.putUser("Styles/Mine.xsl");
    // QFile::copy will not replace an existing file, so the shipped template is copied under
    // another name, the old Default.xml is removed and the copy is renamed.
    QFile::copy(QStringLiteral(TALLYVANE_SOURCE_DIR "/data/template/Default.xml"),
                folders.program.dataDir() + "Source.xml");
    QFile::remove(folders.program.dataDir() + "Default.xml");
    QVERIFY(QFile::rename(folders.program.dataDir() + "Source.xml",
                          folders.program.dataDir() + "Default.xml"));

    ScriptedMessages messages;
    TForm1 form;
    const StartupResult startup = startMainWindow(form, folders.installation());
    QVERIFY(!startup.terminationRequested);
    QCOMPARE(messages.texts(), QStringList());
    QStringList offered;
    for (int i = 0; i < form.O_Style()->count(); ++i)
        offered.append(form.O_Style()->itemText(i));
    // The user's sheet is listed first, then the bundled one.
    QCOMPARE(offered, (QStringList{"Mine.xsl", "Standard.xsl"}));
    // The template came to the user's Data/ and was loaded from there: the list names the
    // sheet it gives.
    QCOMPARE(form.O_Style()->currentText(), QStringLiteral("Standard.xsl"));
    QVERIFY(QFileInfo(folders.user("Data/Default.xml")).isFile());
    QCOMPARE(form.installation().dataDir, folders.user("Data/"));
}

// A mode of -1 lets prepareWorkspace create the folder itself; a group or other write bit, or an
// owner other than the user, gives NotPrivate.
void TestWorkspace::workspaceIsTheUsersAlone_data()
{
    QTest::addColumn<int>("mode"); // the workspace's before; -1: not there yet
    QTest::addColumn<bool>("anotherUsers");
    QTest::addColumn<WorkspaceState>("state");
    QTest::addColumn<int>("modeAfter");

    const auto ready = WorkspaceState::Ready;
    const auto refused = WorkspaceState::NotPrivate;
    QTest::newRow("made by the program: for the user alone") << -1 << false << ready << 0700;
    QTest::newRow("the user's, 0700") << 0700 << false << ready << 0700;
    QTest::newRow("the user's, 0755: others may read it") << 0755 << false << ready << 0755;
    QTest::newRow("0775: the group may write it") << 0775 << false << refused << 0775;
    QTest::newRow("0777: everybody may write it") << 0777 << false << refused << 0777;
    QTest::newRow("0757: others may write it") << 0757 << false << refused << 0757;
    QTest::newRow("another user's, 0700") << 0700 << true << refused << 0700;
}

// A workspace others can change is left untouched: nothing is made in it.
void TestWorkspace::workspaceIsTheUsersAlone()
{
    QFETCH(int, mode);
    QFETCH(bool, anotherUsers);
    QFETCH(WorkspaceState, state);
    QFETCH(int, modeAfter);

    // Giving the folder to another owner needs root, so that row is skipped for other users.
    if (anotherUsers && ::geteuid() != 0)
        QSKIP("only root can give a folder to another user");
    Folders folders;
    const QByteArray workspace = QFile::encodeName(folders.user(QString()));
    if (mode >= 0) {
        QVERIFY(QDir().mkdir(folders.user(QString())));
        QCOMPARE(::chmod(workspace.constData(), mode_t(mode)), 0);
    }
    if (anotherUsers)
        QCOMPARE(::chown(workspace.constData(), 65534, 65534), 0);

    QCOMPARE(prepareWorkspace(folders.installation()), state);
    struct stat info = {};
    QCOMPARE(::stat(workspace.constData(), &info), 0);
    // The mode is compared unchanged in every row, including a refused one, so prepareWorkspace
    // never tightens an existing folder's permissions.
    QCOMPARE(int(info.st_mode & 07777), modeAfter);
    const QStringList made =
        QDir(folders.user(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Ready means exactly these four subfolders were made; a refused workspace gets none.
    if (state == WorkspaceState::Ready)
        QCOMPARE(made, (QStringList{"Data", "E-Invoices", "Signatures", "Styles"}));
    else
        QCOMPARE(made, QStringList());
}

// Start-up refuses it: an error naming it, the program ends, and nothing of the workspace is
// read or used.
void TestWorkspace::workspaceOthersCanChangeEndsTheProgram()
{
    Folders folders;
    folders.program.putStyle("Standard.xsl");
    folders.putUser("Styles/Planted.xsl");
    folders.putUser("Data/Default.xml");
    // The planted files already exist before the workspace becomes writable by anyone.
    QCOMPARE(::chmod(QFile::encodeName(folders.user(QString())).constData(), 0777), 0);

    ScriptedMessages messages;
    TForm1 form;
    const StartupResult startup = startMainWindow(form, folders.installation());
    QVERIFY(startup.terminationRequested);
    QCOMPARE(messages.texts(),
             QStringList{"Other users can change the workspace folder \"" +
                         folders.user(QString()) +
                         "\", so it is not used. The program will therefore be terminated!"});
    QCOMPARE(messages.last().kind, MessageKind::Error);
    // No data folder is set and no style is offered, the user's files stay untouched, and no
    // E-Invoices folder is made.
    QCOMPARE(form.installation().dataDir, QString());
    QCOMPARE(form.O_Style()->count(), 0);
    QCOMPARE(read(folders.user("Data/Default.xml")), QByteArray("user's"));
    QVERIFY(!QFileInfo::exists(folders.user("E-Invoices")));
}

QTEST_MAIN(TestWorkspace)
#include "tst_workspace.moc"
