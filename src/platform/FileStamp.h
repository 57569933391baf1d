#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tv {

// What a file was when the program last read or wrote it, to tell later whether another
// program has changed it since: a sync program, or a second Tallyvane on a shared folder.
struct FileStamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0; // the time of the last change, in nanoseconds since the epoch
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray hash; // SHA-256 of the content

    // The stamp of the regular file at path, links followed; nothing when there is none or it
    // cannot be read.
    static std::optional<FileStamp> of(const QString &path);

    // The file's content differs from what this stamp saw. Size, time and inode are looked at
    // first; only when one of them moved is the content compared, so a file rewritten with
    // the same bytes is no change.
    bool changedIn(const FileStamp &now) const;

    QDateTime modified() const;
};

} // namespace tv
