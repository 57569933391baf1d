#include "platform/ReplaceFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

// Dot files are never listed as invoices, so a temporary file that a crash leaves behind
// shows nowhere. The name is short so that any name the folder allows can be replaced.
QByteArray temporaryName(const QByteArray &folder)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = folder + ".tv-";
    for (int i = 0; i < 8; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

int writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += written;
        left -= written;
    }
    return 0;
}

// Creates the temporary file exclusively; -1 with errno set when no name could be had.
int createTemporary(const QByteArray &folder, QByteArray *name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(folder);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes, forces to disk and closes the temporary file; removes it on failure.
int fillTemporary(int fd, const QByteArray &name, const QByteArray &bytes,
                  const struct stat *earlier)
{
    int error = 0;
    if (earlier && ::fchmod(fd, earlier->st_mode & 07777) != 0)
        error = errno;
    if (error == 0)
        error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(name.constData());
    return error;
}

} // namespace

int replaceFile(const QString &path, const QByteArray &bytes)
{
    // A NUL character (a pasted name may hold one) would cut the name short in the system
    // call and write a file of another name.
    if (path.contains(QChar(0)))
        return EINVAL;
    const QByteArray target = QFile::encodeName(path);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();

    struct stat earlier
    {
    };
    const bool exists = ::lstat(target.constData(), &earlier) == 0;
    const bool earlierIsFile = exists && S_ISREG(earlier.st_mode);
    if (exists && S_ISDIR(earlier.st_mode))
        return EISDIR;
    // Replacing a link would put a copy of what it points to in its place, or, for a link the
    // user made on purpose, cut it off from the file it stands for.
    if (exists && S_ISLNK(earlier.st_mode))
        return ELOOP;
    // Replacing is done by a rename, which a read-only file does not stop; the user made the
    // file read-only to keep it.
    if (earlierIsFile && ::access(target.constData(), W_OK) != 0)
        return errno;

    QByteArray temporary;
    const int fd = createTemporary(folder, &temporary);
    if (fd < 0)
        return errno;
    if (const int error = fillTemporary(fd, temporary, bytes, earlierIsFile ? &earlier : nullptr))
        return error;
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return error;
    }
    // The new name reaches the disk with the folder; the file is in place whatever this says.
    const int folderFd =
        ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return 0;
}

} // namespace tv
