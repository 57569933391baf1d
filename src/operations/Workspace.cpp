/*
 * Derives the program's folders from the program file's path.
 */
#include "Workspace.h"

namespace tv {

Workspace Workspace::fromProgramFile(const QString &programFilePath)
{
    Workspace workspace;
    // Keeps everything through the last "/"; with no "/", programDir is empty and the other
    // folders become bare names like "Data/".
    workspace.programDir = programFilePath.left(programFilePath.lastIndexOf(u'/') + 1);
    workspace.dataDir = workspace.programDir + QStringLiteral("Data/");
    workspace.signatureDir = workspace.programDir + QStringLiteral("Signatures/");
    workspace.styleDir = workspace.programDir + QStringLiteral("Styles/");
    return workspace;
}

} // namespace tv
