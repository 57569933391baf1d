#pragma once

#include "platform/Installation.h"

#include <QObject>
#include <QString>

class QApplication;
class QWidget;

namespace tv {

// F1 for every window of the program. A window opts in by carrying its help context as the
// dynamic property "helpContext", e.g. in its constructor:
//
//     setProperty("helpContext", 100);
//
// F1 then starts at the widget with the keyboard focus and walks up through its parents to
// its window, stopping at the first widget whose "helpContext" is a non-zero number, and
// opens the help file at that context through showHelp (Help.h), with that widget's window
// as owner. Without such a widget (the About box, message boxes) F1 does nothing. F1 while
// a menu is open asks for context 0, as no menu item carries a context of its own.
class HelpKey : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *ContextProperty = "helpContext";

    // F1 opens the installation's help file.
    explicit HelpKey(Installation installation, QObject *parent = nullptr);

    // The context that F1 asks for with the focus in widget, and the owner it passes; 0 and
    // nullptr when no widget up to the window carries one.
    static int contextFor(const QWidget *widget, QWidget **owner = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Installation m_installation;
};

// Installs the F1 handling on the application; a later call replaces the installation.
void installHelpKeyHandler(QApplication *app, const Installation &installation);

} // namespace tv
