#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// Reads a file the checks have resolved and accepted, by its resolved path, without following
// a symbolic link at its last step and only when it is a regular file: a link or a pipe put in
// its place between the check and the read is refused. 0, or the error number.
int readResolvedFile(const QString &resolvedPath, QByteArray *bytes);

} // namespace tv
