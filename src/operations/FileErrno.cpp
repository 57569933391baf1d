/*
 * Maps a failed Qt file call to one error number: the captured errno first, then a folder, then
 * Qt's error kind.
 */
#include "FileErrno.h"

#include <cerrno>

namespace tv {

int fileErrno(int capturedErrno, QFileDevice::FileError error, bool isFolder)
{
    if (capturedErrno != 0)
        return capturedErrno;
    if (isFolder)
        return EISDIR;
    switch (error) {
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::ResourceError:
        return ENOSPC;
    default:
        return EIO;
    }
}

} // namespace tv
