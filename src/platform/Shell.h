#pragma once

#include <QString>

#include <functional>

namespace tv {

// Opens a file with the program the desktop associates with its type; does not wait.
void openWithSystem(const QString &path);

// Tests record what was opened; an empty function restores the real opener.
void setOpenHook(std::function<void(const QString &path)> hook);

} // namespace tv
