/*
 * Thin wrappers over QFile, QDir and chmod, so a fixture can read, write, list or change the mode
 * of a file in one call.
 */
#include "support/FixtureFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace tv {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A marker in place of empty bytes, so a missing file does not compare equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed open stops here; after a short write the file stays, truncated, and false is
    // returned.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    // System takes in broken links; the names come sorted by name.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool setMode(const QString &path, mode_t mode)
{
    // The path is encoded in the local file-name encoding for the POSIX call.
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace tv
