#pragma once

#include <QString>
#include <QtGlobal>

namespace tv {

// The program file's version, as the About box shows it.
struct TModuleVersion
{
    quint32 FileVersionLS;        // release << 16 | build
    quint32 FileVersionMS;        // major << 16 | minor
    quint32 ProductVersionLS;     // laid out like FileVersionLS
    quint32 ProductVersionMS;     // laid out like FileVersionMS
    char16_t ModuleFileName[261]; // full path of the program file, zero-terminated
};

// Fills info with the version of the running program's file and gives true; gives false and
// leaves info alone when the file carries no version block or cannot be read. The version is
// read from the file once and kept for the life of the process; a failed read is tried again
// at the next call. A file version whose major and minor numbers are both 65535 looks like
// "not read yet" and is therefore read anew at every call.
bool GetModuleVersion(TModuleVersion &info);

// Tests only: forget the cached version and take path as the program file (an empty path:
// fetch the running program's path again at the next call).
void resetModuleVersionCacheForTest(const QString &path);

} // namespace tv
