#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tv {

// Opens the help file at a context number. Nothing is shown or reported when the file or
// the context cannot be found.
void showHelp(const QString &helpFile, int context, QWidget *owner);

// Tests observe help requests; an empty function restores the real viewer.
using HelpHook = std::function<void(const QString &helpFile, int context, QWidget *owner)>;
void setHelpHook(HelpHook hook);

// Closes every help window the program opened (at exit).
void closeHelpWindows();

} // namespace tv
