#pragma once

#include <QFileDevice>

namespace tv {

// The error number for a failed file call: the errno taken right after the call, or, when the
// call left none (Qt checks some conditions without a system call), one that fits Qt's error.
int fileErrno(int capturedErrno, QFileDevice::FileError error, bool isFolder = false);

} // namespace tv
