#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QString>

#include <vector>

namespace tv {

class InvoiceFolder;
struct InvoiceSummary;

// The rows of the list of invoices, one per file of the folder, in the folder's order. The
// display texts are what the file says; lessThan() is the order the list sorts a column in.
// Two files with the same number are marked in the number column. The status is worked out
// on the program's clock each time it is asked for.
class InvoiceListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Number,
        Date,
        Customer,
        Purpose,
        Total,
        Status,
        File,
        ColumnCount
    };
    enum Role
    {
        YearRole = Qt::UserRole, // the invoice date's year; 0 when there is none
        ReadableRole,            // false for a file that cannot be read
        DuplicateRole,           // true when another file has the same number
    };

    // The folder must outlive the model.
    explicit InvoiceListModel(InvoiceFolder &folder, QObject *parent = nullptr);

    InvoiceFolder &folder() const { return m_folder; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Whether row left comes before row right in column, ascending: dates as dates (those that
    // cannot be read first) and then by number, numbers naturally, totals by amount (those
    // that cannot be read first), other columns as text ignoring case. Asked thousands of
    // times while rows arrive, so it compares what the rows hold, making no texts.
    bool lessThan(int left, int right, int column) const;

    // The years of the invoice dates, newest first.
    QList<int> years() const;
    // Cancelled numbers and the numbers of their cancellations, over every file.
    const QHash<QString, QString> &cancelling() const { return m_cancelling; }

signals:
    void yearsChanged();

private:
    QString displayText(const InvoiceSummary &summary, int column) const;
    // Counts the numbers again and tells the view of the rows whose mark changed.
    void markDuplicates();
    void countYears();

    InvoiceFolder &m_folder;
    std::vector<bool> m_duplicate;
    std::vector<QString> m_numberKeys; // naturalSortKey of each row's number
    QHash<int, int> m_yearCounts;
    // Cancelled numbers and the numbers of their cancellations (cancellingNumbers()).
    QHash<QString, QString> m_cancelling;
};

} // namespace tv
