#include "document/InvoiceFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

InvoiceFile failed(InvoiceFile::Status status, int error)
{
    InvoiceFile file;
    file.status = status;
    file.error = error;
    return file;
}

InvoiceFile refusedKind(mode_t mode)
{
    return S_ISDIR(mode) ? failed(InvoiceFile::Status::Folder, EISDIR)
                         : failed(InvoiceFile::Status::NotRegular, EINVAL);
}

} // namespace

InvoiceFile InvoiceFile::read(const QString &path, long long limit, Links links)
{
    const QByteArray name = QFile::encodeName(path);
    const bool refuseLinks = links == Links::Refuse;
    struct stat info
    {
    };
    const int looked =
        refuseLinks ? ::lstat(name.constData(), &info) : ::stat(name.constData(), &info);
    if (looked == 0 && refuseLinks && S_ISLNK(info.st_mode))
        return failed(Status::Failed, ELOOP);
    if (looked == 0 && !S_ISREG(info.st_mode))
        return refusedKind(info.st_mode);

    // Non-blocking, so that a pipe put in the file's place cannot hold the open; a link put
    // there fails it with ELOOP.
    const int fd = ::open(name.constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | (refuseLinks ? O_NOFOLLOW : 0));
    if (fd < 0)
        return failed(Status::Failed, errno);
    InvoiceFile file;
    if (::fstat(fd, &info) != 0) {
        file = failed(Status::Failed, errno);
    } else if (!S_ISREG(info.st_mode)) {
        file = refusedKind(info.st_mode);
    } else if (limit >= 0 && info.st_size > limit) {
        // Never read, however large: only its size is known.
        file = failed(Status::Failed, EFBIG);
        file.size = info.st_size;
    } else {
        file.status = Status::Read;
        file.bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                file = failed(Status::Failed, errno);
                break;
            }
            if (n == 0)
                break;
            // A file that grows while it is read is held to the limit too.
            if (limit >= 0 && file.bytes.size() + n > limit) {
                const long long seen = file.bytes.size() + n;
                file = failed(Status::Failed, EFBIG);
                file.size = seen;
                break;
            }
            file.bytes.append(buffer, qsizetype(n));
        }
    }
    ::close(fd);
    return file;
}

} // namespace tv
