#include "FileSearch.h"

#include <QDirIterator>

namespace tv {

QList<FoundFile> findFiles(const QString &folder, const QString &pattern)
{
    // Files only: without QDir::Hidden dot files are skipped, without QDir::System sockets,
    // devices, pipes and broken links; without QDir::CaseSensitive the pattern ignores case.
    QDirIterator it(folder, QStringList{pattern}, QDir::Files);
    QList<FoundFile> found;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        found.append(FoundFile{info.fileName(), info.lastModified()});
    }
    return found;
}

} // namespace tv
