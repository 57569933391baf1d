#pragma once

#include <QObject>

class QMenuBar;

namespace tv {

// Gives the shortcuts of a window's menus priority over its editors. On X11 a line editor
// takes Ctrl+E as "end of line" (and Ctrl+A, Ctrl+K, Ctrl+U and others likewise), so Export
// PDF would never be reached while the caret stands in a field. Installed on the application,
// it answers the editors' shortcut question for every key that a menu item of that window
// uses, and leaves all other keys to them.
class MenuShortcutsFirst : public QObject
{
    Q_OBJECT

public:
    explicit MenuShortcutsFirst(QMenuBar *menuBar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isMenuShortcut(const QKeySequence &keys) const;

    QMenuBar *m_menuBar;
};

} // namespace tv
