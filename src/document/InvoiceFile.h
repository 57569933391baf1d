#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// An invoice file's bytes, read by the rule Open and Show Invoice share: only regular files
// are invoices. A pipe would block the read for ever and a device would never end, so neither
// is opened for reading; a file swapped for one between the check and the open is refused too.
struct InvoiceFile
{
    enum class Status
    {
        Read,
        Folder,     // the path names a folder
        NotRegular, // a pipe, a device, a socket
        Failed,     // opening or reading failed; error says why
    };
    enum class Links
    {
        Follow,
        Refuse, // a symbolic link is not read, wherever it points: Failed, ELOOP
    };

    Status status = Status::Failed;
    int error = 0; // an errno value unless Read
    QByteArray bytes;
    long long size = -1; // refused by the limit: the size found, more than the limit

    // A file of more than limit bytes (when limit is 0 or more) is not read: Failed, EFBIG.
    static InvoiceFile read(const QString &path, long long limit = -1, Links links = Links::Follow);
};

} // namespace tv
