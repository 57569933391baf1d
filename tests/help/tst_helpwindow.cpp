/*
 * Tests showHelp and the HelpWindow it opens, using the compiled help file whose path the build
 * passes in TALLYVANE_HELP_CHM. init gives each test a fresh temporary tree: a work folder that
 * becomes the current folder and holds a copy of the help file, and an empty program folder that
 * help() uses as the installation's location. cleanup closes the help windows and restores the
 * original folder. Tests find the windows through helpWindows and check the topic shown, reuse of
 * one window per file, links and resources kept inside the file, the order of the two folders
 * searched, owners, and program exit.
 */
#include "help/Help.h"
#include "help/HelpWindow.h"
#include "support/FixtureFiles.h"
#include "support/HelpRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace tv;

// The build passes the compiled help file.
#ifndef TALLYVANE_HELP_CHM
#define TALLYVANE_HELP_CHM ""
#endif

namespace {

// Scans top-level widgets, which include windows that have a parent and hidden ones, so a reused
// or owned help window is still found.
QList<HelpWindow *> helpWindows()
{
    QList<HelpWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<HelpWindow *>(w))
            found.append(help);
    }
    return found;
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheTopicOfAContext_data();
    void showsTheTopicOfAContext();
    void reusesOneWindowPerFile();
    void styleSheetAndPicturesComeFromTheFile();
    void linksAreFollowedInsideTheFile_data();
    void linksAreFollowedInsideTheFile();
    void loadsNothingOutsideTheFile();
    void showsNothingWithoutAUsableFile_data();
    void showsNothingWithoutAUsableFile();
    void currentFolderComesBeforeTheProgramFolder();
    void foundBesideTheProgram();
    void hookTakesTheRequests();
    void windowBelongsToItsOwner();
    void closeHelpWindowsClosesThem();
    void helpDoesNotKeepTheProgramRunning();

private:
    // The installation in the test's program folder, with this help file.
    Installation help(const QString &helpFileName) const;
    // Ends with a slash so help() can append the program name directly.
    QString programDir() const { return m_dir.filePath(QStringLiteral("program/")); }

    // Root of work/ and program/, rebuilt by init before each test.
    QTemporaryDir m_dir;
    // Current folder when the tests began, restored by cleanup after each test.
    QString m_originalFolder;
    // The built help file's bytes, copied into the work folder and cut for the broken-file rows.
    QByteArray m_chm;
};

void TestHelpWindow::initTestCase()
{
    QVERIFY2(!QStringLiteral(TALLYVANE_HELP_CHM).isEmpty(),
             "no help file was built: chmcmd (package fp-utils) is missing, which "
             "scripts/install-deps.sh installs");
    QFile file(QStringLiteral(TALLYVANE_HELP_CHM));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the built help file is missing");
    m_chm = file.readAll();
    QVERIFY(m_dir.isValid());
    m_originalFolder = QDir::currentPath();
}

void TestHelpWindow::init()
{
    // Each test starts in a current folder that holds the help file, beside an empty
    // program folder.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("work"))));
    QVERIFY(QDir().mkpath(programDir()));
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("work/Tallyvane.chm")), m_chm));
    // The current folder is searched first, so by default the help file is found here.
    QVERIFY(QDir::setCurrent(m_dir.filePath(QStringLiteral("work"))));
}

Installation TestHelpWindow::help(const QString &helpFileName) const
{
    Installation installation =
        Installation::fromProgramFile(programDir() + QStringLiteral("Tallyvane"));
    installation.helpFileName = helpFileName;
    return installation;
}

void TestHelpWindow::cleanup()
{
    // Closing the windows keeps one test's window from being reused or counted by the next.
    closeHelpWindows();
    QDir::setCurrent(m_originalFolder);
}

void TestHelpWindow::showsTheTopicOfAContext_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("heading");

    QTest::newRow("main window") << 100 << QStringLiteral("chm:/main.html")
                                 << QStringLiteral("The main window");
    QTest::newRow("load dialog") << 200 << QStringLiteral("chm:/load.html")
                                 << QStringLiteral("Opening an invoice");
    QTest::newRow("save dialog") << 300 << QStringLiteral("chm:/save.html")
                                 << QStringLiteral("Saving an invoice");
    QTest::newRow("menu (no context)")
        << 0 << QStringLiteral("chm:/main.html") << QStringLiteral("The main window");
    // 4711 is not mapped and falls back to the main topic, just as context 0 does.
    QTest::newRow("unknown context")
        << 4711 << QStringLiteral("chm:/main.html") << QStringLiteral("The main window");
}

void TestHelpWindow::showsTheTopicOfAContext()
{
    QFETCH(int, context);
    QFETCH(QString, url);
    QFETCH(QString, heading);

    showHelp(help(QStringLiteral("Tallyvane.chm")), context, nullptr);
    const QList<HelpWindow *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    HelpWindow *window = windows.first();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tallyvane Help"));
    // Topics are addressed by URLs with the chm: scheme followed by the object name.
    QCOMPARE(window->source(), QUrl(url));
    QVERIFY2(window->toPlainText().contains(heading), qPrintable(window->toPlainText().left(200)));
}

void TestHelpWindow::reusesOneWindowPerFile()
{
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QPointer<HelpWindow> first = helpWindows().first();
    // Closing only hides the window: the QPointer stays valid and the next request shows the same
    // object again.
    first->close();

    showHelp(help(QStringLiteral("Tallyvane.chm")), 300, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first(), first.data());
    QVERIFY(first->isVisible());
    QCOMPARE(first->source(), QUrl(QStringLiteral("chm:/save.html")));

    // The same file under another name of the same folder is the same window.
    showHelp(help(QDir::current().absoluteFilePath(QStringLiteral("Tallyvane.chm"))), 200, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(first->source(), QUrl(QStringLiteral("chm:/load.html")));
}

void TestHelpWindow::styleSheetAndPicturesComeFromTheFile()
{
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    HelpWindow *window = helpWindows().first();

    // The style sheet colours the headings.
    bool sawHeading = false;
    for (QTextBlock block = window->document()->begin(); block.isValid(); block = block.next()) {
        // sawHeading keeps this check from passing when the page has no level-one heading; the
        // expected colour is the one the file's style sheet sets.
        if (block.blockFormat().headingLevel() != 1)
            continue;
        QCOMPARE(block.text().trimmed(), QStringLiteral("The main window"));
        QCOMPARE(block.charFormat().foreground().color(), QColor(0x1d, 0x5c, 0x63));
        sawHeading = true;
    }
    QVERIFY(sawHeading);

    // The banner, named relative to the topic.
    const QVariant banner = window->loadResource(QTextDocument::ImageResource,
                                                 QUrl(QStringLiteral("images/banner.png")));
    const QImage image = QImage::fromData(banner.toByteArray());
    QCOMPARE(image.size(), QSize(480, 60));
}

void TestHelpWindow::linksAreFollowedInsideTheFile_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("url"); // where the window is afterwards

    const QString main = QStringLiteral("chm:/main.html");
    QTest::newRow("another topic")
        << QStringLiteral("load.html") << QStringLiteral("chm:/load.html");
    // The lookup ignores letter case, yet the window keeps the link's spelling in its source.
    QTest::newRow("letter case ignored")
        << QStringLiteral("SAVE.html") << QStringLiteral("chm:/SAVE.html");
    QTest::newRow("anchor in another topic")
        << QStringLiteral("amounts.html#total") << QStringLiteral("chm:/amounts.html#total");
    // A bare anchor stays on the current topic.
    QTest::newRow("anchor in this topic")
        << QStringLiteral("#top") << QStringLiteral("chm:/main.html#top");
    // Links that leave the help file, or name nothing in it, leave the window on the main topic.
    QTest::newRow("web address") << QStringLiteral("https://example.com/") << main;
    QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << main;
    QTest::newRow("out of the file") << QStringLiteral("../../etc/passwd") << main;
    QTest::newRow("missing topic") << QStringLiteral("missing.html") << main;
}

void TestHelpWindow::linksAreFollowedInsideTheFile()
{
    QFETCH(QString, link);
    QFETCH(QString, url);

    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    HelpWindow *window = helpWindows().first();
    // Emitting anchorClicked directly drives the window's link handling as a click would.
    emit window->anchorClicked(QUrl(link));
    QCOMPARE(window->source(), QUrl(url));
}

void TestHelpWindow::loadsNothingOutsideTheFile()
{
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    HelpWindow *window = helpWindows().first();
    const QString local = m_dir.filePath(QStringLiteral("work/local.css"));
    QVERIFY(writeFile(local, "h1 { color: red; }"));

    // A local file URL, a relative name that exists only in the work folder and a Qt resource URL
    // must each give an invalid QVariant.
    for (const QUrl &url : {QUrl::fromLocalFile(local), QUrl(QStringLiteral("local.css")),
                            QUrl(QStringLiteral("qrc:/something.css"))}) {
        QVERIFY2(!window->loadResource(QTextDocument::StyleSheetResource, url).isValid(),
                 qPrintable(url.toString()));
    }
    // The same kind of request succeeds when the name is an object in the help file.
    QVERIFY(
        window->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("help.css")))
            .toByteArray()
            .contains("h1"));
}

void TestHelpWindow::showsNothingWithoutAUsableFile_data()
{
    QTest::addColumn<QByteArray>("bytes"); // of "Other.chm"; "-" for no such file

    QTest::newRow("missing file") << QByteArray("-");
    QTest::newRow("not a help file") << QByteArray("<html>no help here</html>");
    QTest::newRow("cut in the header") << m_chm.left(60);
    QTest::newRow("cut in the directory") << m_chm.left(500);
}

void TestHelpWindow::showsNothingWithoutAUsableFile()
{
    QFETCH(QByteArray, bytes);
    // The "-" row writes nothing, so Other.chm exists in neither folder.
    if (bytes != "-")
        QVERIFY(writeFile(QDir::current().absoluteFilePath(QStringLiteral("Other.chm")), bytes));

    showHelp(help(QStringLiteral("Other.chm")), 100, nullptr);
    // No window may appear, whichever way the file is unusable.
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpWindow::currentFolderComesBeforeTheProgramFolder()
{
    // A useless file in the current folder hides a good one beside the program.
    const QString name = QStringLiteral("Both.chm");
    QVERIFY(writeFile(QDir(programDir()).filePath(name), m_chm));
    // The cut copy in the current folder is the one used; the search does not go on to the good
    // copy beside the program.
    QVERIFY(writeFile(QDir::current().absoluteFilePath(name), m_chm.left(500)));
    showHelp(help(name), 200, nullptr);
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpWindow::foundBesideTheProgram()
{
    const QString name = QStringLiteral("Beside.chm");
    QVERIFY(writeFile(QDir(programDir()).filePath(name), m_chm));
    // Nothing by this name is in the current folder, so only the program folder can supply it.
    QVERIFY(!QFile::exists(QDir::current().absoluteFilePath(name)));
    showHelp(help(name), 200, nullptr);
    const QList<HelpWindow *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows.first()->source(), QUrl(QStringLiteral("chm:/load.html")));
}

void TestHelpWindow::hookTakesTheRequests()
{
    QWidget owner;
    HelpRecorder recorder;
    // While the recorder exists, requests go to it instead of opening windows, even for a file
    // that does not exist.
    showHelp(help(QStringLiteral("Tallyvane.chm")), 300, &owner);
    showHelp(help(QStringLiteral("Missing.chm")), 0, nullptr);
    QCOMPARE(recorder.calls().size(), 2);
    QCOMPARE(recorder.calls().at(0).helpFile, QStringLiteral("Tallyvane.chm"));
    QCOMPARE(recorder.calls().at(0).context, 300);
    QCOMPARE(recorder.calls().at(0).owner.data(), &owner);
    QCOMPARE(recorder.calls().at(1).helpFile, QStringLiteral("Missing.chm"));
    QCOMPARE(recorder.calls().at(1).context, 0);
    // A null owner is recorded as null.
    QVERIFY(recorder.calls().at(1).owner.isNull());
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpWindow::windowBelongsToItsOwner()
{
    QWidget main;
    auto *editor = new QLineEdit(&main);
    main.show();

    // The owner is the editor, yet the window's parent becomes main, the editor's window, while
    // the help window stays a window of its own.
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, editor);
    QCOMPARE(helpWindows().size(), 1);
    QPointer<HelpWindow> window = helpWindows().first();
    QCOMPARE(window->parentWidget(), &main);
    QVERIFY(window->isWindow());
    QVERIFY(window->isVisible());

    // The Help command passes no owner: the same window, now on its own.
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindows().first(), window.data());
    QCOMPARE(window->parentWidget(), nullptr);
    QVERIFY(window->isVisible());
}

void TestHelpWindow::closeHelpWindowsClosesThem()
{
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QPointer<HelpWindow> window = helpWindows().first();
    // closeHelpWindows destroys the windows rather than hiding them, as the null QPointer shows.
    closeHelpWindows();
    QVERIFY(window.isNull());
    QVERIFY(helpWindows().isEmpty());

    // A later request opens a new one.
    showHelp(help(QStringLiteral("Tallyvane.chm")), 200, nullptr);
    QCOMPARE(helpWindows().size(), 1);
}

void TestHelpWindow::helpDoesNotKeepTheProgramRunning()
{
    // Closing the main window ends the program although help is open, and the end closes
    // the help window.
    QWidget main;
    main.show();
    showHelp(help(QStringLiteral("Tallyvane.chm")), 100, nullptr);
    QCOMPARE(helpWindows().size(), 1);
    QPointer<HelpWindow> window = helpWindows().first();
    QVERIFY(window->isVisible());

    // Queued so the close happens inside exec, after the event loop has started.
    QTimer::singleShot(0, &main, [&main] { main.close(); });
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    // If the program is still running after 5 seconds, exec returns 1 and the comparison below
    // fails instead of hanging.
    connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    stillRunning.start(5000);
    // exec returns 0 only if closing the main window ended the loop, so the visible help window
    // did not keep the program running.
    QCOMPARE(QCoreApplication::exec(), 0);
    // By the time exec returns, the help window has been destroyed.
    QVERIFY(window.isNull());
}

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
