#pragma once

#include "platform/Installation.h"

#include <QString>

#include <functional>

class QWidget;

namespace tv {

// Opens the installation's help file at a context number. Nothing is shown or reported when
// the file or a topic to show cannot be found.
// Its bare name is looked for in the current folder, then beside the program. A context that
// the file's map does not hold (0 included) shows the file's default topic. One window per
// file, reused; it belongs to owner's window (nullptr: to none), so it stays above it and
// stays usable while that window is a modal dialog.
void showHelp(const Installation &installation, int context, QWidget *owner);

// Tests observe help requests (the help file's bare name); an empty function restores the
// real viewer.
using HelpHook = std::function<void(const QString &helpFile, int context, QWidget *owner)>;
void setHelpHook(HelpHook hook);

// Closes every help window the program opened (at exit).
void closeHelpWindows();

} // namespace tv
