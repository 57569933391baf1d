#include "operations/InvoiceVersions.h"

#include "platform/ReplaceFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    return file.absolutePath() + QStringLiteral("/.versions/") + file.fileName() + u'/';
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
    if (file.isSymLink() || !file.isFile())
        return 0;
    int error = 0;
    const QByteArray present = bytesOf(path, &error);
    if (error != 0)
        return error;
    if (present == replacement)
        return 0;
    const QString folder = versionsFolderOf(path);
    if (!QDir().mkpath(folder)) {
        dropVersion(path, QString());
        return QFileInfo(folder).exists() ? ENOTDIR : EACCES;
    }
    const QString stamp = now.toString(QStringLiteral("yyyy-MM-ddTHHmmss"));
    for (int copy = 1; copy < 1000; ++copy) {
        const QString name = folder + stamp +
                             (copy == 1 ? QString() : QStringLiteral("-%1").arg(copy)) +
                             QStringLiteral(".xml");
        if (QFileInfo::exists(name)) {
            int readError = 0;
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
