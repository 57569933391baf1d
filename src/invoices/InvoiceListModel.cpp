/*
 * Presents each file of an InvoiceFolder as one row of seven columns. Two per-row arrays, the
 * duplicate marks and the natural sort keys of the numbers, are kept aligned with the folder's
 * rows. Folder signals drive Qt's insert and remove notifications, and the arrays are updated
 * between the begin and end calls so that anything reading data or lessThan during the end call
 * finds every row. After each change markDuplicates recounts the numbers, rebuilds the map of
 * cancelled numbers and recounts the years, signalling only what changed.
 */
#include "invoices/InvoiceListModel.h"

#include "document/Cents.h"
#include "invoices/Cancellations.h"
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceNumber.h"
#include "invoices/InvoiceState.h"

#include <QSet>

#include <algorithm>

namespace tv {
namespace {

// The currency code is preferred to the written currency, and the exact cents to the written
// total. With both present the result is the amount, a space and the currency; with one present,
// just that one; with neither, an empty text.
QString totalText(const InvoiceSummary &summary)
{
    const QString currency =
        summary.currency.isEmpty() ? summary.currencyText.trimmed() : summary.currency;
    const QString amount =
        summary.totalCents ? centsText(*summary.totalCents) : summary.totalText.trimmed();
    if (currency.isEmpty())
        return amount;
    return amount.isEmpty() ? currency : amount + u' ' + currency;
}

// -1, 0 or 1 as a comes before, with or after b.
template <class T> int order(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int textOrder(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

} // namespace

InvoiceListModel::InvoiceListModel(InvoiceFolder &folder, QObject *parent)
    : QAbstractTableModel(parent), m_folder(folder)
{
    // Both arrays start with one entry per existing row; the markDuplicates call at the end of the
    // constructor sets the real marks.
    m_duplicate.resize(std::size_t(folder.count()), false);
    for (const InvoiceSummary &summary : folder.summaries())
        m_numberKeys.push_back(naturalSortKey(summary.number.trimmed()));
    connect(&folder, &InvoiceFolder::rowsAboutToBeAdded, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(&folder, &InvoiceFolder::rowsAdded, this, [this](int first, int last) {
        // Keys and marks are inserted before endInsertRows because a sorting proxy places the new
        // rows during that call, and lessThan indexes m_numberKeys by row. New marks start false
        // and markDuplicates sets them afterwards.
        m_duplicate.insert(m_duplicate.begin() + first, std::size_t(last - first + 1), false);
        std::vector<QString> keys;
        for (int row = first; row <= last; ++row)
            keys.push_back(naturalSortKey(m_folder.at(row).number.trimmed()));
        m_numberKeys.insert(m_numberKeys.begin() + first, keys.begin(), keys.end());
        endInsertRows();
        markDuplicates();
    });
    connect(&folder, &InvoiceFolder::rowChanged, this, [this](int row) {
        m_numberKeys[std::size_t(row)] = naturalSortKey(m_folder.at(row).number.trimmed());
        // The key is replaced before dataChanged, so a re-sort triggered by it compares the new
        // number; the whole row is refreshed because any field may have changed.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        markDuplicates();
    });
    connect(&folder, &InvoiceFolder::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
    connect(&folder, &InvoiceFolder::rowRemoved, this, [this](int row) {
        // Removal mirrors insertion: the entries go before endRemoveRows, so the arrays again
        // match the folder's count when views react.
        m_duplicate.erase(m_duplicate.begin() + row);
        m_numberKeys.erase(m_numberKeys.begin() + row);
        endRemoveRows();
        markDuplicates();
    });
    markDuplicates();
}

int InvoiceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_folder.count();
}

int InvoiceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InvoiceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_folder.count())
        return QVariant();
    const InvoiceSummary &summary = m_folder.at(index.row());
    const bool duplicate = m_duplicate[std::size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(summary, index.column());
    case Qt::ToolTipRole:
        if (index.column() == Number && duplicate)
            return QStringLiteral("Another invoice file has the same number.");
        if (index.column() == Status && !summary.readable())
            return QStringLiteral("This file cannot be read: %1").arg(summary.failure);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == Total)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case YearRole:
        // 0 when the date could not be read, which the filter treats as having no year.
        return summary.date.isValid() ? summary.date.year() : 0;
    case ReadableRole:
        return summary.readable();
    case DuplicateRole:
        return duplicate;
    default:
        return QVariant();
    }
}

QString InvoiceListModel::displayText(const InvoiceSummary &summary, int column) const
{
    // An unreadable file shows only its status, which carries the failure, and its file name;
    // every other column is blank.
    if (!summary.readable() && column != Status && column != File)
        return QString();
    switch (column) {
    case Number: {
        const QString number = summary.number.trimmed();
        // Only the summary is passed in, so the row is found again by its file name; a name not in
        // the folder gives no mark.
        const int row = m_folder.rowOf(summary.fileName);
        const bool duplicate = row >= 0 && m_duplicate[std::size_t(row)];
        return duplicate ? number + QStringLiteral(" (duplicate)") : number;
    }
    case Date:
        return summary.dateText.trimmed();
    case Customer:
        return summary.customer;
    case Purpose:
        return summary.purpose;
    case Total:
        return totalText(summary);
    case Status: {
        InvoiceSummary marked = summary;
        // cancelledBy is filled on a copy from the folder-wide map, so that invoiceState can
        // report Cancelled when the cancellation is another file.
        marked.cancelledBy = m_cancelling.value(summary.number.trimmed());
        const InvoiceState state = invoiceState(marked);
        if (state == InvoiceState::Cancelled || state == InvoiceState::Cancellation)
            return stateText(state, marked);
        // The paid date is shown as written, not as parsed.
        if (state == InvoiceState::Paid)
            return QStringLiteral("Paid on %1").arg(summary.paidOnText.trimmed());
        return stateText(state, summary);
    }
    case File:
        return summary.fileName;
    default:
        return QString();
    }
}

bool InvoiceListModel::lessThan(int left, int right, int column) const
{
    const InvoiceSummary &a = m_folder.at(left);
    const InvoiceSummary &b = m_folder.at(right);
    const QString &numberA = m_numberKeys[std::size_t(left)];
    const QString &numberB = m_numberKeys[std::size_t(right)];
    int result = 0;
    switch (column) {
    case Number:
        result = order(numberA, numberB);
        break;
    case Date:
        // The invoices of one day by their numbers.
        result = order(a.date.isValid(), b.date.isValid());
        if (result == 0 && a.date.isValid())
            result = order(a.date, b.date);
        else if (result == 0)
            result = textOrder(a.dateText.trimmed(), b.dateText.trimmed());
        if (result == 0)
            result = order(numberA, numberB);
        break;
    case Total:
        // Same pattern as dates: rows without exact cents come first, then rows compare by cents,
        // else by the written totals.
        result = order(a.totalCents.has_value(), b.totalCents.has_value());
        if (result == 0 && a.totalCents)
            result = order(*a.totalCents, *b.totalCents);
        else if (result == 0)
            result = textOrder(a.totalText.trimmed(), b.totalText.trimmed());
        break;
    case Customer:
        result = textOrder(a.customer, b.customer);
        break;
    case Purpose:
        result = textOrder(a.purpose, b.purpose);
        break;
    case File:
        result = textOrder(a.fileName, b.fileName);
        break;
    default:
        // Status, and any column not listed above, sorts by its shown text.
        result = textOrder(displayText(a, column), displayText(b, column));
        break;
    }
    // Only a negative result counts, so equal rows are not less in either direction, as the sort
    // requires.
    return result < 0;
}

QVariant InvoiceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case Number:
        return QStringLiteral("Number");
    case Date:
        return QStringLiteral("Date");
    case Customer:
        return QStringLiteral("Customer");
    case Purpose:
        return QStringLiteral("Purpose");
    case Total:
        return QStringLiteral("Total");
    case Status:
        return QStringLiteral("Status");
    case File:
        return QStringLiteral("File");
    default:
        return QVariant();
    }
}

void InvoiceListModel::markDuplicates()
{
    // Only readable files with a non-blank number are counted, and blanks around a number are
    // ignored: "14" and " 14" collide, "014" and "14" do not.
    QHash<QString, int> counts;
    for (const InvoiceSummary &summary : m_folder.summaries()) {
        if (summary.readable() && !summary.number.trimmed().isEmpty())
            ++counts[summary.number.trimmed()];
    }
    for (int row = 0; row < m_folder.count(); ++row) {
        const InvoiceSummary &summary = m_folder.at(row);
        const bool duplicate = summary.readable() && counts.value(summary.number.trimmed()) > 1;
        // Only rows whose mark changed are signalled, so recounting after every change does not
        // repaint every row.
        if (m_duplicate[std::size_t(row)] == duplicate)
            continue;
        m_duplicate[std::size_t(row)] = duplicate;
        emit dataChanged(index(row, Number), index(row, Number));
    }
    QHash<QString, QString> cancelling = cancellingNumbers(m_folder.summaries());
    // The map is keyed by invoice number rather than by row, so any change in it refreshes the
    // whole status column.
    if (cancelling != m_cancelling) {
        m_cancelling = std::move(cancelling);
        // With no rows there is no valid index range to report.
        if (m_folder.count() > 0)
            emit dataChanged(index(0, Status), index(m_folder.count() - 1, Status));
    }
    countYears();
}

void InvoiceListModel::countYears()
{
    QHash<int, int> counts;
    for (const InvoiceSummary &summary : m_folder.summaries()) {
        if (summary.date.isValid())
            ++counts[summary.date.year()];
    }
    if (counts == m_yearCounts)
        return;
    // Only a change in which years occur is signalled. Going from three to four invoices of a year
    // updates the counts silently, while the first invoice of a new year, or the removal of a
    // year's last one, emits yearsChanged.
    const bool sameYears = QSet<int>(counts.keyBegin(), counts.keyEnd()) ==
                           QSet<int>(m_yearCounts.keyBegin(), m_yearCounts.keyEnd());
    m_yearCounts = std::move(counts);
    if (!sameYears)
        emit yearsChanged();
}

QList<int> InvoiceListModel::years() const
{
    // The keys are distinct years, so sorting with std::greater gives the newest first without
    // repeats.
    QList<int> years = m_yearCounts.keys();
    std::sort(years.begin(), years.end(), std::greater<int>());
    return years;
}

} // namespace tv
