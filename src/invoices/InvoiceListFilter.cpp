/*
 * Narrows and sorts the rows of an InvoiceListModel for the list. setText and setYear store a
 * criterion and re-run filterAcceptsRow over every source row. lessThan hands column sorting to
 * the model's own row comparison. Sorting stays live, so rows the model adds or changes are placed
 * and filtered as they arrive.
 */
#include "invoices/InvoiceListFilter.h"

#include "invoices/InvoiceListModel.h"

namespace tv {

InvoiceListFilter::InvoiceListFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void InvoiceListFilter::setText(const QString &text)
{
    // An unchanged value returns early, so typing the same text does not re-filter every row.
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

void InvoiceListFilter::setYear(int year)
{
    if (year == m_year)
        return;
    m_year = year;
    invalidateFilter();
}

bool InvoiceListFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Both indexes are source indexes, so their rows address the model directly; any other source
    // model falls back to Qt's default comparison.
    if (const auto *model = qobject_cast<const InvoiceListModel *>(sourceModel()))
        return model->lessThan(left.row(), right.row(), left.column());
    return QSortFilterProxyModel::lessThan(left, right);
}

bool InvoiceListFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    const QModelIndex first = model->index(sourceRow, 0, sourceParent);
    const bool readable = first.data(InvoiceListModel::ReadableRole).toBool();
    // An unreadable file passes the year test whatever year is chosen, but a readable file whose
    // date could not be read has year 0 and is hidden once a year is chosen.
    if (m_year != 0 && readable && first.data(InvoiceListModel::YearRole).toInt() != m_year)
        return false;
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        return true;
    for (int column = 0; column < model->columnCount(sourceParent); ++column) {
        if (model->index(sourceRow, column, sourceParent)
                .data()
                .toString()
                .contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace tv
