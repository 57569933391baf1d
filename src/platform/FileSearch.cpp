#include "FileSearch.h"

#include <QFile>
#include <QRegularExpression>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace tv {
namespace {

struct DirCloser
{
    void operator()(DIR *dir) const { closedir(dir); }
};

// Only what a regular file can be without a stat: a symbolic link or an unknown type still
// needs one.
bool mayBeRegularFile(unsigned char type)
{
    return type == DT_REG || type == DT_LNK || type == DT_UNKNOWN;
}

} // namespace

QList<FoundFile> findFiles(const QString &folder, const QString &pattern)
{
    // The same wildcard rules as QDir's name filters, ignoring case.
    const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(pattern),
                                     QRegularExpression::CaseInsensitiveOption);

    QList<FoundFile> found;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(QFile::encodeName(folder).constData()));
    if (!dir)
        return found;
    const int dirFd = dirfd(dir.get());

    // Read straight from the folder: one stat per matching candidate, relative to the open
    // folder, so that a folder of many thousand files is listed quickly.
    while (const dirent *entry = readdir(dir.get())) {
        // Dot files are the hidden files here; this also skips "." and "..".
        if (entry->d_name[0] == '.' || !mayBeRegularFile(entry->d_type))
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (!matcher.match(name).hasMatch())
            continue;
        // Follows links: a link to a file counts as the file, a broken link as nothing.
        struct stat info;
        if (fstatat(dirFd, entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const qint64 msecs = qint64(info.st_mtim.tv_sec) * 1000 + info.st_mtim.tv_nsec / 1000000;
        found.append(FoundFile{name, QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime)});
    }
    return found;
}

} // namespace tv
