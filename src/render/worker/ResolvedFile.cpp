/*
 * Reads a file by an already checked path, refusing a symbolic link at its last step or anything
 * other than a regular file, and returns 0 or an errno value.
 */
#include "render/worker/ResolvedFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

int readResolvedFile(const QString &resolvedPath, QByteArray *bytes)
{
    // O_NOFOLLOW makes open fail if the last step is a link. O_NONBLOCK keeps open from waiting on
    // a FIFO for a writer.
    const int fd = ::open(QFile::encodeName(resolvedPath).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat info
    {
    };
    int error = 0;
    if (::fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        error = EINVAL;
    char buffer[65536];
    while (error == 0) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried instead of being reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else
            bytes->append(buffer, qsizetype(n));
    }
    ::close(fd);
    return error;
}

} // namespace tv
