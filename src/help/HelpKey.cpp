#include "help/HelpKey.h"

#include "help/Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace tv {

namespace {

bool isHelpKey(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The open menu that receives the key, if any.
QMenu *openMenu(QObject *watched)
{
    if (auto *menu = qobject_cast<QMenu *>(watched))
        return menu;
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// The window that a menu belongs to, past any parent menus; nullptr for a free menu.
QWidget *menuOwner(QMenu *menu)
{
    QWidget *w = menu;
    while (w && w->windowType() == Qt::Popup)
        w = w->parentWidget();
    return w ? w->window() : nullptr;
}

} // namespace

HelpKey::HelpKey(Installation installation, QObject *parent)
    : QObject(parent), m_installation(std::move(installation))
{
}

int HelpKey::contextFor(const QWidget *widget, QWidget **owner)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property(ContextProperty).toInt(&ok);
        if (ok && context != 0) {
            if (owner)
                *owner = w->window();
            return context;
        }
        if (w->isWindow())
            break;
    }
    if (owner)
        *owner = nullptr;
    return 0;
}

bool HelpKey::eventFilter(QObject *watched, QEvent *event)
{
    // A key press reaches the focus widget (or an open menu) first; taken there, it never
    // travels on to the parents, so each F1 asks once. A shortcut on F1 would come first.
    if (event->type() != QEvent::KeyPress || !isHelpKey(event))
        return false;
    auto *receiver = qobject_cast<QWidget *>(watched);
    if (!receiver)
        return false;

    if (QMenu *menu = openMenu(watched)) {
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat()) {
            showHelp(m_installation, 0, menuOwner(menu));
        }
        return true;
    }
    QWidget *owner = nullptr;
    const int context = contextFor(receiver, &owner);
    if (context == 0)
        return false; // no help here: F1 goes on as an ordinary key
    if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
        showHelp(m_installation, context, owner);
    return true;
}

void installHelpKeyHandler(QApplication *app, const Installation &installation)
{
    static QPointer<HelpKey> installed;
    if (!app)
        return;
    delete installed.data();
    installed = new HelpKey(installation, app);
    app->installEventFilter(installed);
}

} // namespace tv
