#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace tv {

// The folder that keeps the earlier versions of the invoice file at path:
// <its folder>/.versions/<its name>/. A dot-folder, so neither Open nor the list sees it.
QString versionsFolderOf(const QString &path);

// Before the invoice file at path is replaced by replacement: its present bytes are kept as
// <versionsFolderOf(path)>/<yyyy-MM-ddTHHmmss>.xml, the time now (with "-2", "-3", ... when
// that name holds other bytes already), written whole and synced. Nothing is kept when there
// is no file yet or the replacement holds the same bytes. 0 when done, else the error number:
// the file must then not be replaced, and nothing is left behind. kept, when given, gets the
// version's path when one was written.
int keepVersion(const QString &path, const QByteArray &replacement, const QDateTime &now,
                QString *kept = nullptr);
// A kept version of an invoice file, and when the save that replaced it began.
struct InvoiceVersion
{
    QString path;
    QDateTime savedAt; // local time, from the version's name
};

// The kept versions of the invoice file at path, newest first (of one second, the later kept
// first); files in the folder whose names are not a version's are left out.
std::vector<InvoiceVersion> versionsOf(const QString &path);

// A version keepVersion() wrote for a save that then failed goes again, with the folders it
// leaves empty.
void dropVersion(const QString &path, const QString &kept);

} // namespace tv
