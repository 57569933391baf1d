#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace tv {

struct FoundFile
{
    QString name;          // bare name as the folder stores it
    QDateTime lastWritten; // local time
};

// Regular files of folder whose names match the wildcard pattern, ignoring case.
// Folders, dot files, sockets, devices and pipes are skipped; a missing folder gives
// nothing. Order: as the file system delivers them.
QList<FoundFile> findFiles(const QString &folder, const QString &pattern);

} // namespace tv
