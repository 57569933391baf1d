/*
 * Opens help for a context in one of two ways: it hands the request to the test hook when one is
 * set, or it finds or creates the single HelpWindow for the installation's help file and shows the
 * topic there. It then makes the window belong to its owner. Windows are kept in a static list of
 * guarded pointers, so a window destroyed elsewhere reads as null. Every window still in the list
 * is deleted when the application is about to quit.
 */
#include "help/Help.h"

#include "help/HelpWindow.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace tv {

namespace {

// Function-local statics exist from their first use, whatever the order of static initialization.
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

HelpWindow *windowFor(const QString &path)
{
    QList<QPointer<HelpWindow>> &windows = helpWindows();
    // Drops the entries of windows that were already destroyed, so the loop never dereferences a
    // null pointer.
    windows.removeAll(nullptr);
    for (const QPointer<HelpWindow> &window : windows) {
        if (window->filePath() == path)
            return window;
    }
    return nullptr;
}

void connectClosingAtQuit()
{
    // Remembers the application it connected to, so repeated calls connect only once and a new
    // application instance gets its own connection.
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

void showHelp(const Installation &installation, int context, QWidget *owner)
{
    if (helpHook()) {
        helpHook()(installation.helpFileName, context, owner);
        return;
    }

    const QString path = installation.helpFile();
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
    // Only a window made for this call is deleted on failure; an existing window keeps showing its
    // earlier topic.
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
        // setParent hides the window; an existing window gets its old geometry back so it stays
        // where the user left it.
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
    // Swapping the list out first leaves the static list empty during the deletions; deleting a
    // window already gone deletes null, which does nothing.
    windows.swap(helpWindows());
    for (const QPointer<HelpWindow> &window : windows)
        delete window.data();
}

} // namespace tv
