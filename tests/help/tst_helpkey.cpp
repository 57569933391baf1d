/*
 * Exercises the application-wide F1 handler. initTestCase installs it on qApp once; each test
 * builds widgets, sets HelpKey::ContextProperty on some of them and sends F1 with QTest. The
 * handler walks from the focused widget up to its window and asks for help with the nearest
 * non-zero context, the window as owner and the installation's help file. A HelpRecorder created
 * in each test collects those requests in calls(), and F1Counter shows whether a press was taken
 * for help or passed on. The last tests install the handler again, checking that it is not doubled
 * and that the newest installation's help file is used.
 */
#include "help/HelpKey.h"
#include "support/HelpRecorder.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace tv;

namespace {

// Counts the F1 presses that reach the object it watches.
class F1Counter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1)
            ++count;
        // Returning false lets the press continue, so counting does not change what the watched
        // widget receives.
        return false;
    }
};

// A program installed in a folder of its own; nothing in it is read.
Installation installationWith(const QString &helpFileName)
{
    // The program path only fixes the installation's folder; helpFileName is overridden afterwards
    // so a test can name any help file.
    Installation installation =
        Installation::fromProgramFile(QStringLiteral("/opt/tallyvane/Tallyvane"));
    installation.helpFileName = helpFileName;
    return installation;
}

void setContext(QWidget *w, const QVariant &context)
{
    // An invalid QVariant leaves the property unset, which differs from setting 0; the rows rely
    // on this to tell "no context" from "context zero".
    if (context.isValid())
        w->setProperty(HelpKey::ContextProperty, context);
}

} // namespace

class TestHelpKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void f1AsksForTheNearestContext_data();
    void f1AsksForTheNearestContext();
    void f1WithoutContextIsAnOrdinaryKey();
    void walkStopsAtTheWindow();
    void messageBoxHasNoHelp();
    void openMenuAsksForContextZero();
    void installingTwiceAsksOnce();
    void laterInstallationReplacesTheHelpFile();
};

void TestHelpKey::initTestCase()
{
    // As the program installs it: the rows expect its help file, Tallyvane.chm.
    installHelpKeyHandler(
        qApp, Installation::fromProgramFile(QStringLiteral("/opt/tallyvane/Tallyvane")));
}

void TestHelpKey::f1AsksForTheNearestContext_data()
{
    // A window holding a page holding an editor; F1 in the editor.
    QTest::addColumn<QVariant>("window");
    QTest::addColumn<QVariant>("page");
    QTest::addColumn<QVariant>("editor");
    QTest::addColumn<int>("context"); // 0: no help asked for

    const QVariant none;
    // Each row gives the context set on the window, the page and the editor, with none meaning
    // unset; the expected number is the innermost non-zero one, or 0 when no request is expected.
    QTest::newRow("main window") << QVariant(100) << none << none << 100;
    QTest::newRow("load dialog") << QVariant(200) << none << none << 200;
    QTest::newRow("save dialog") << QVariant(300) << none << none << 300;
    QTest::newRow("page before window") << QVariant(100) << QVariant(300) << none << 300;
    QTest::newRow("editor before page") << QVariant(100) << QVariant(300) << QVariant(250) << 250;
    // Zero on the page and the editor does not end the walk, so the window's 100 is used.
    QTest::newRow("zero on the way is skipped")
        << QVariant(100) << QVariant(0) << QVariant(0) << 100;
    QTest::newRow("no context anywhere") << none << none << none << 0;
    QTest::newRow("window context zero") << QVariant(0) << none << none << 0;
    // A string value is not taken as a context, so no help is asked for.
    QTest::newRow("not a number") << QVariant(QStringLiteral("help")) << none << none << 0;
}

void TestHelpKey::f1AsksForTheNearestContext()
{
    QFETCH(QVariant, window);
    QFETCH(QVariant, page);
    QFETCH(QVariant, editor);
    QFETCH(int, context);

    QWidget main;
    auto *pageWidget = new QWidget(&main);
    auto *editorWidget = new QLineEdit(pageWidget);
    setContext(&main, window);
    setContext(pageWidget, page);
    setContext(editorWidget, editor);
    main.show();
    // Focus puts the editor at the start of the walk, so the rows test the order editor, page,
    // window.
    editorWidget->setFocus();

    HelpRecorder help;
    QTest::keyClick(editorWidget, Qt::Key_F1);
    if (context == 0) {
        QVERIFY(help.calls().isEmpty());
        return;
    }
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls().first().helpFile, QStringLiteral("Tallyvane.chm"));
    QCOMPARE(help.calls().first().context, context);
    // The owner is the window, not the widget whose property supplied the context.
    QCOMPARE(help.calls().first().owner.data(), &main);
    QCOMPARE(editorWidget->text(), QString());
}

void TestHelpKey::f1WithoutContextIsAnOrdinaryKey()
{
    // Taken for help, F1 goes no further; without help it reaches the widget as usual.
    QWidget main;
    auto *editor = new QLineEdit(&main);
    F1Counter counter;
    editor->installEventFilter(&counter);
    main.show();

    HelpRecorder help;
    QTest::keyClick(editor, Qt::Key_F1);
    // With no context anywhere, the press reaches the editor's filter as an ordinary key.
    QCOMPARE(counter.count, 1);
    QVERIFY(help.calls().isEmpty());

    main.setProperty(HelpKey::ContextProperty, 100);
    QTest::keyClick(editor, Qt::Key_F1);
    // The count stays 1: once the window has a context, the press is taken for help before the
    // editor's filter sees it.
    QCOMPARE(counter.count, 1);
    QCOMPARE(help.calls().size(), 1);
}

void TestHelpKey::walkStopsAtTheWindow()
{
    // A dialog of the main window without a context of its own (like the About box) gets no
    // help, although its parent window has one.
    QWidget main;
    main.setProperty(HelpKey::ContextProperty, 100);
    main.show();
    QDialog dialog(&main);
    auto *button = new QPushButton(QStringLiteral("&OK"), &dialog);
    dialog.show();
    button->setFocus();

    HelpRecorder help;
    QTest::keyClick(button, Qt::Key_F1);
    // Neither the button nor the dialog itself finds a context, because the walk ends at the
    // dialog's window boundary instead of going on to main.
    QTest::keyClick(&dialog, Qt::Key_F1);
    QVERIFY(help.calls().isEmpty());

    // With its own context, the dialog is its help's owner.
    dialog.setProperty(HelpKey::ContextProperty, 300);
    QTest::keyClick(button, Qt::Key_F1);
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls().first().context, 300);
    QCOMPARE(help.calls().first().owner.data(), &dialog);
}

void TestHelpKey::messageBoxHasNoHelp()
{
    QWidget main;
    main.setProperty(HelpKey::ContextProperty, 100);
    main.show();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), QStringLiteral("Text"),
                    QMessageBox::Ok, &main);
    box.open();
    QVERIFY(QTest::qWaitForWindowExposed(&box));

    HelpRecorder help;
    // F1 on the box's button neither asks for help nor closes the box, although the parent window
    // holds context 100.
    QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_F1);
    QVERIFY(help.calls().isEmpty());
    QVERIFY(box.isVisible());
}

void TestHelpKey::openMenuAsksForContextZero()
{
    QMainWindow main;
    main.setProperty(HelpKey::ContextProperty, 100);
    QMenu *file = main.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&Open"));
    QMenu *more = file->addMenu(QStringLiteral("&More"));
    more->addAction(QStringLiteral("&Reset All"));
    main.show();

    HelpRecorder help;
    file->popup(main.mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    // An open menu asks with context 0, whatever context its window holds, and the window behind
    // it is the owner.
    QTest::keyClick(file, Qt::Key_F1);
    QCOMPARE(help.calls().size(), 1);
    QCOMPARE(help.calls().first().context, 0);
    QCOMPARE(help.calls().first().owner.data(), &main);

    // A sub-menu belongs to the same window.
    more->popup(main.mapToGlobal(QPoint(60, 30)));
    QVERIFY(QTest::qWaitForWindowExposed(more));
    QTest::keyClick(more, Qt::Key_F1);
    QCOMPARE(help.calls().size(), 2);
    QCOMPARE(help.calls().at(1).context, 0);
    QCOMPARE(help.calls().at(1).owner.data(), &main);
    more->close();
    file->close();
}

void TestHelpKey::installingTwiceAsksOnce()
{
    const Installation installation = installationWith(QStringLiteral("Tallyvane.chm"));
    installHelpKeyHandler(qApp, installation);
    // A second install must not add a second handler, or this press would be recorded twice.
    installHelpKeyHandler(qApp, installation);
    QWidget main;
    main.setProperty(HelpKey::ContextProperty, 200);
    auto *editor = new QLineEdit(&main);
    main.show();

    HelpRecorder help;
    QTest::keyClick(editor, Qt::Key_F1);
    QCOMPARE(help.calls().size(), 1);
}

void TestHelpKey::laterInstallationReplacesTheHelpFile()
{
    QWidget main;
    main.setProperty(HelpKey::ContextProperty, 100);
    main.show();

    HelpRecorder help;
    installHelpKeyHandler(qApp, installationWith(QStringLiteral("Other.chm")));
    QTest::keyClick(&main, Qt::Key_F1);
    // Reinstalling the file initTestCase set up leaves the handler in its starting state after
    // this test.
    installHelpKeyHandler(qApp, installationWith(QStringLiteral("Tallyvane.chm")));
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(help.calls().size(), 2);
    QCOMPARE(help.calls().at(0).helpFile, QStringLiteral("Other.chm"));
    QCOMPARE(help.calls().at(1).helpFile, QStringLiteral("Tallyvane.chm"));
}

QTEST_MAIN(TestHelpKey)
#include "tst_helpkey.moc"
