/*
 * Captures a regular file's size, nanosecond modification time, device, inode and a SHA-256 of its
 * whole content, and compares two captures. of() reads the entire file on every call, while
 * changedIn() trusts matching metadata and compares the hashes only when any of those fields
 * differs.
 */
#include "platform/FileStamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace tv {

std::optional<FileStamp> FileStamp::of(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    FileStamp stamp;
    stamp.size = qint64(status.st_size);
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.hash = hash.result();
    return stamp;
}

bool FileStamp::changedIn(const FileStamp &now) const
{
    if (size == now.size && modifiedNs == now.modifiedNs && device == now.device &&
        inode == now.inode)
        return false;
    return hash != now.hash;
}

QDateTime FileStamp::modified() const
{
    // Integer division drops the sub-millisecond part: 1'700'000'000'123'456'789 ns gives
    // 1'700'000'000'123 ms.
    return QDateTime::fromMSecsSinceEpoch(modifiedNs / 1'000'000);
}

} // namespace tv
