#include "Help.h"

#include "HelpWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tv {

namespace {

HelpHook &helpHook()
{
    static HelpHook hook;
    return hook;
}

// One window per help file, reused for every later request on that file.
QList<QPointer<HelpWindow>> &helpWindows()
{
    static QList<QPointer<HelpWindow>> windows;
    return windows;
}

// A bare or relative name is looked for in the current folder first, as the system's help
// viewer does, then beside the program.
QString locateHelpFile(const QString &helpFile)
{
    if (helpFile.isEmpty())
        return {};
    const QFileInfo given(helpFile);
    if (given.isAbsolute())
        return given.isFile() ? given.canonicalFilePath() : QString();
    const QFileInfo here(QDir::current(), helpFile);
    if (here.isFile())
        return here.canonicalFilePath();
    if (QCoreApplication::instance()) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()), helpFile);
        if (beside.isFile())
            return beside.canonicalFilePath();
    }
    return {};
}

HelpWindow *windowFor(const QString &path)
{
    QList<QPointer<HelpWindow>> &windows = helpWindows();
    windows.removeAll(nullptr);
    for (const QPointer<HelpWindow> &window : windows) {
        if (window->filePath() == path)
            return window;
    }
    return nullptr;
}

void connectClosingAtQuit()
{
    static QPointer<QCoreApplication> connectedTo;
    QCoreApplication *app = QCoreApplication::instance();
    if (app && connectedTo != app) {
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, &closeHelpWindows);
        connectedTo = app;
    }
}

} // namespace

void setHelpHook(HelpHook hook)
{
    helpHook() = std::move(hook);
}

void showHelp(const QString &helpFile, int context, QWidget *owner)
{
    if (helpHook()) {
        helpHook()(helpFile, context, owner);
        return;
    }

    const QString path = locateHelpFile(helpFile);
    if (path.isEmpty())
        return;

    HelpWindow *window = windowFor(path);
    const bool created = window == nullptr;
    if (created) {
        window = new HelpWindow;
        if (!window->openFile(path)) {
            delete window;
            return;
        }
    }
    if (!window->showContext(static_cast<quint32>(context))) {
        if (created)
            delete window;
        return;
    }
    if (created) {
        connectClosingAtQuit();
        helpWindows().append(window);
    }

    // The window belongs to its owner, as the system's help windows do: it stays above the
    // owner and stays usable while the owner is a modal dialog.
    QWidget *ownerWindow = owner ? owner->window() : nullptr;
    if (ownerWindow != window && window->parentWidget() != ownerWindow) {
        const QRect geometry = window->geometry();
        window->setParent(ownerWindow, Qt::Window);
        if (!created)
            window->setGeometry(geometry);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void closeHelpWindows()
{
    QList<QPointer<HelpWindow>> windows;
    windows.swap(helpWindows());
    for (const QPointer<HelpWindow> &window : windows)
        delete window.data();
}

} // namespace tv
