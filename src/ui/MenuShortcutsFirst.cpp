/*
 * Lets the menu items of the menu bar's window win over that window's editors by answering Qt's
 * ShortcutOverride question for those keys. The filter is installed on the whole application, so
 * it sees every object's events. It keeps only widgets in the menu bar's own window. For each such
 * key it walks the menu tree through anyActionUses to find an enabled item bound to that key.
 */
#include "ui/MenuShortcutsFirst.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace tv {
namespace {

// Searches depth first through submenus. An item that opens a submenu is judged only by its
// children, never by its own shortcuts. Disabled items do not count, so their keys stay with the
// editors.
bool anyActionUses(const QList<QAction *> &actions, const QKeySequence &keys)
{
    for (const QAction *action : actions) {
        if (QMenu *menu = action->menu()) {
            if (anyActionUses(menu->actions(), keys))
                return true;
            continue;
        }
        if (action->isEnabled() && action->shortcuts().contains(keys))
            return true;
    }
    return false;
}

} // namespace

MenuShortcutsFirst::MenuShortcutsFirst(QMenuBar *menuBar) : QObject(menuBar), m_menuBar(menuBar)
{
    // Installed on qApp because a ShortcutOverride goes to the focused editor, not to the menu
    // bar. The QObject parent is the menu bar, so the filter is deleted along with it.
    qApp->installEventFilter(this);
}

bool MenuShortcutsFirst::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Widgets in other top-level windows, such as dialogs, keep every key for their own editors.
    if (!widget || widget->window() != m_menuBar->window())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Swallowing the question unanswered lets the shortcut map go on to the menu item.
    return isMenuShortcut(QKeySequence(key->keyCombination()));
}

bool MenuShortcutsFirst::isMenuShortcut(const QKeySequence &keys) const
{
    return anyActionUses(m_menuBar->actions(), keys);
}

} // namespace tv
