/*
 * Answers from outside whether a process still exists and whether a named pipe still has a reader,
 * using only POSIX calls.
 */
#include "support/ProcessProbe.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tv {

bool processEnded(qint64 pid)
{
    // Signal 0 only checks the id. EPERM, for a live process that belongs to someone else, also
    // gives false.
    return ::kill(pid_t(pid), 0) == -1 && errno == ESRCH;
}

bool nobodyReads(const QString &fifo)
{
    // A non-blocking write-only open of a FIFO fails with ENXIO when it has no reader. A success
    // means a reader is there, so the descriptor is closed at once.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ENXIO;
}

} // namespace tv
