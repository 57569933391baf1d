#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace tv {

// The rows the list shows: those of the chosen year (files that cannot be read have no year
// and are always shown, so that they are never lost from sight) whose texts in any column hold
// the filter text, ignoring case. Sorted in the model's order (InvoiceListModel::lessThan).
class InvoiceListFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit InvoiceListFilter(QObject *parent = nullptr);

    void setText(const QString &text);
    const QString &text() const { return m_text; }
    // 0 for every year.
    void setYear(int year);
    int year() const { return m_year; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString m_text;
    int m_year = 0;
};

} // namespace tv
