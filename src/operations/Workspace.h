#pragma once

#include <QString>

namespace tv {

// The folders beside the program file. Each path ends in "/"; every invoice file path is
// dataDir followed by a bare file name. Nothing checks that the folders exist.
struct Workspace
{
    QString programDir;
    QString dataDir;
    QString signatureDir;
    QString styleDir;

    // Derives the four folders from the program file's full path.
    static Workspace fromProgramFile(const QString &programFilePath);
};

} // namespace tv
