#pragma once

#include <QDateTime>
#include <QDialog>
#include <QStringList>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace tv {

// One kept version as the dialog lists it.
struct VersionRow
{
    QString path;
    QDateTime savedAt;
    QString total;
    QStringList differing; // what differs from the invoice as it is now
};

// File > Versions: the kept versions of the invoice, newest first, with when they were
// replaced, their total and what differs from the invoice now. Show lays one out; Restore
// makes it the invoice again and closes the dialog.
class VersionsDialog : public QDialog
{
    Q_OBJECT

public:
    VersionsDialog(const QString &fileName, const std::vector<VersionRow> &rows,
                   QWidget *parent = nullptr);

    QTreeWidget *table() const { return m_table; }

signals:
    void showRequested(const QString &path);
    void restoreRequested(const QString &path);

private:
    QString currentPath() const;

    QTreeWidget *m_table = nullptr;
};

} // namespace tv
