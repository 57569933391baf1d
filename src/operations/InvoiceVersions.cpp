#include "operations/InvoiceVersions.h"

#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <cerrno>

namespace tv {
namespace {

// The error number of a failed QFile step, as near as Qt tells it.
int errorOf(const QFile &file)
{
    switch (file.error()) {
    case QFileDevice::NoError:
        return 0;
    case QFileDevice::PermissionsError:
        return EACCES;
    case QFileDevice::ResourceError:
        return ENOSPC;
    default:
        return EIO;
    }
}

QByteArray bytesOf(const QString &path, int *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = errorOf(file);
        return QByteArray();
    }
    const QByteArray bytes = file.readAll();
    *error = errorOf(file);
    return bytes;
}

} // namespace

QString versionsFolderOf(const QString &path)
{
    const QFileInfo file(path);
    // Example: "/data/A.xml" gives "/data/.versions/A.xml/".
    return file.absolutePath() + QStringLiteral("/.versions/") + file.fileName() + u'/';
}

std::vector<InvoiceVersion> versionsOf(const QString &path)
{
    static const QRegularExpression name(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{6})(?:-(\\d+))?\\.xml$"));
    struct Found
    {
        InvoiceVersion version;
        int copy;
    };
    std::vector<Found> found;
    const QString folder = versionsFolderOf(path);
    for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch())
            continue;
        const QDateTime at =
            QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-ddTHHmmss"));
        if (!at.isValid())
            continue;
        // A name without a copy number is copy 1, matching the first name keepVersion tries.
        const int copy = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        found.push_back({{folder + file, at}, copy});
    }
    // Newest first; within one second, the higher copy number, written later, comes first.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.version.savedAt != b.version.savedAt ? a.version.savedAt > b.version.savedAt
                                                      : a.copy > b.copy;
    });
    std::vector<InvoiceVersion> versions;
    for (const Found &entry : found)
        versions.push_back(entry.version);
    return versions;
}

void dropVersion(const QString &path, const QString &kept)
{
    if (!kept.isEmpty())
        QFile::remove(kept);
    // rmdir() takes only empty folders.
    const QString folder = versionsFolderOf(path);
    QDir().rmdir(folder);
    QDir().rmdir(QFileInfo(folder + QStringLiteral("..")).absoluteFilePath());
}

int keepVersion(const QString &path, const QByteArray &replacement, const QDateTime &now,
                QString *kept)
{
    // A link is not followed: replacing refuses it anyway, and its target is none of ours.
    const QFileInfo file(path);
    // A missing path, or one that is a folder, has nothing to keep, so the save goes on.
    if (file.isSymLink() || !file.isFile())
        return 0;
    int error = 0;
    const QByteArray present = bytesOf(path, &error);
    if (error != 0)
        return error;
    // When the save changes nothing, no copy is made and kept stays empty.
    if (present == replacement)
        return 0;
    const QString folder = versionsFolderOf(path);
    if (!QDir().mkpath(folder)) {
        dropVersion(path, QString());
        // When the folder name exists yet mkpath failed, something that is not a folder is in the
        // way, hence ENOTDIR; otherwise a permission error is assumed.
        return QFileInfo(folder).exists() ? ENOTDIR : EACCES;
    }
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-ddTHHmmss"));
    // Up to 999 names per second: the stamp alone, then "-2", "-3" and so on. When all of them
    // exist with other bytes, EEXIST is returned.
    for (int copy = 1; copy < 1000; ++copy) {
        const QString name = folder + stamp +
                             (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy)) +
                             QStringLiteral(".xml");
        if (QFileInfo::exists(name)) {
            int readError = 0;
            // A copy with the same bytes already kept in this second counts as done. kept stays
            // empty, so a failed save does not remove that copy.
            if (bytesOf(name, &readError) == present && readError == 0)
                return 0; // kept already
            continue;
        }
        const int error = replaceFile(name, present);
        if (error != 0)
            dropVersion(path, QString());
        else if (kept)
            *kept = name;
        return error;
    }
    return EEXIST;
}

} // namespace tv
