#pragma once

#include "invoices/InvoiceSummary.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <QHash>
#include <QSet>

#include <atomic>
#include <functional>
#include <vector>

class QSocketNotifier;

namespace tv {

class InvoiceFolderReader;

// The summaries of the invoice files in the data folder (isInvoiceFileName()), read on a
// thread of their own and delivered in batches, so that the window goes on while thousands of
// files are read. It follows the folder: a file added, saved over, written or removed shows in
// the rows without a restart, and a file whose size and modification time did not change is
// not read again. The folder is watched with inotify, which names the files that changed, so
// that a change costs a look at those files, not at thousands.
//
// Rows keep the order they arrived in; a row removed moves the ones after it up. Every
// change is announced before and after, so that a model over the rows can follow them.
class InvoiceFolder : public QObject
{
    Q_OBJECT

public:
    // dataDir: the data folder, ending in "/". Nothing is read before start().
    explicit InvoiceFolder(const QString &dataDir, QObject *parent = nullptr);
    ~InvoiceFolder() override;

    // Reads the folder and follows it from then on.
    void start();

    // Called on the reading thread with a file's name before the file is read; set before
    // start(). Tests hold the reading with it.
    void setReadHook(std::function<void(const QString &fileName)> hook);

    const QString &dataDir() const { return m_dataDir; }
    int count() const { return int(m_rows.size()); }
    const InvoiceSummary &at(int row) const { return m_rows[std::size_t(row)]; }
    const std::vector<InvoiceSummary> &summaries() const { return m_rows; }
    // The full path of a row's file.
    QString path(int row) const { return m_dataDir + at(row).fileName; }
    // The row of a file name; -1 when there is none.
    int rowOf(const QString &fileName) const { return m_rowByName.value(fileName, -1); }

    // True once the folder has been read as it was when asked last, and no change waits.
    bool isComplete() const { return m_complete; }
    // The files read so far, counted on the reading thread.
    int filesRead() const { return m_filesRead.load(); }

signals:
    void rowsAboutToBeAdded(int first, int last);
    void rowsAdded(int first, int last);
    void rowChanged(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    // The rows hold the folder as it was at the last change seen.
    void complete();

private:
    void watch();
    void readEvents();
    // A look at the whole folder, or at some files of it, now or after the one under way.
    void rescan();
    void recheck(const QStringList &names);
    void startNext();
    void takeBatch(const std::vector<InvoiceSummary> &batch);
    void takeListing(const QStringList &names);
    void takeGone(const QStringList &names);
    void scanDone();
    void removeRow(int row);
    void reindex(int from);

    QString m_dataDir;
    std::vector<InvoiceSummary> m_rows;
    QHash<QString, int> m_rowByName;
    QThread m_thread;
    InvoiceFolderReader *m_reader = nullptr; // lives on m_thread
    int m_inotify = -1;
    QSocketNotifier *m_notifier = nullptr;
    bool m_started = false;
    bool m_scanning = false;
    bool m_scanAgain = false;
    QSet<QString> m_namesToCheck;
    bool m_complete = false;
    std::atomic<int> m_filesRead{0};
};

// What runs on the folder's thread. Not for use outside InvoiceFolder.
class InvoiceFolderReader : public QObject
{
    Q_OBJECT

public:
    InvoiceFolderReader(const QString &dataDir, std::atomic<int> &filesRead);

    // The whole folder; ends with listed().
    void scan();
    void setReadHook(std::function<void(const QString &)> hook) { m_readHook = std::move(hook); }
    // The files of these names only; ends with gone() for those that are no longer there.
    void check(const QStringList &names);

signals:
    // New or changed files, in the order read.
    void batchRead(const std::vector<tv::InvoiceSummary> &batch);
    // Every invoice file in the folder now.
    void listed(const QStringList &names);
    void gone(const QStringList &names);
    void scanned();

private:
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = 0; // nanoseconds
        quint64 inode = 0;
        bool operator==(const Stamp &other) const = default;
    };

    // Reads the file when it is new or changed; false when it is no invoice file (any more).
    bool look(int dirFd, const char *name, std::vector<InvoiceSummary> &batch);
    void sendSoon(std::vector<InvoiceSummary> &batch, QElapsedTimer &sinceBatch);

    QString m_dataDir;
    std::atomic<int> &m_filesRead;
    QHash<QString, Stamp> m_stamps;
    std::function<void(const QString &)> m_readHook;
};

} // namespace tv
