#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace tv {

// Plain file work for fixtures, each a line in a test.

// The bytes of a file; "<unreadable>" when it cannot be read, so a comparison fails plainly.
QByteArray readFile(const QString &path);

// Creates or replaces the file; true when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes);

// The names in a folder, sorted, dot files and dangling links included.
QStringList entries(const QString &folder);

// chmod(2); true on success.
bool setMode(const QString &path, mode_t mode);

} // namespace tv
