/*
 * Fills a read-only, two-column list with the data folder's "*.xml" files and shows each file's
 * last-write time as text. fill gets the files from findFiles, drops the left-out name, and orders
 * the rest with sortByName. It then writes every "Date" text through one DateTexts built for that
 * filling and replaces all rows in one step. sortByName builds two collator sort keys per name
 * once and sorts by index, so no comparison has to collate the strings again. withoutTimeZone
 * strips the zone from the locale's long time format and serves DateTexts as well as outside
 * callers.
 */
#include "ui/InvoiceFileList.h"

#include "document/DateFormat.h"

#include <QCollator>
#include <QHash>
#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>
#include <utility>
#include <vector>

namespace tv {

namespace {

// Writes the "Date" texts of one filling with the locale read once; many files share a day,
// so the date part is kept per day.
class DateTexts
{
public:
    // The zone-free time format is worked out once here, not once per file.
    explicit DateTexts(const QLocale &locale)
        : m_locale(locale), m_dateFormat(shortDateFormat(locale)),
          m_timeFormat(InvoiceFileList::withoutTimeZone(locale.timeFormat(QLocale::LongFormat)))
    {
    }

    QString text(const QDateTime &lastWritten)
    {
        const QDateTime local =
            lastWritten.timeSpec() == Qt::LocalTime ? lastWritten : lastWritten.toLocalTime();
        // An invalid time, or one that cannot be made local, gives an empty "Date" cell.
        if (!local.isValid())
            return QString();
        const QDate date = local.date();
        const QTime exact = local.time();
        // Two-second steps, as the file times of the system the files come from.
        const QTime time(exact.hour(), exact.minute(), exact.second() - exact.second() % 2);

        // With 500 files written on three days, the date is formatted only three times.
        auto day = m_dates.constFind(date);
        if (day == m_dates.cend())
            day = m_dates.insert(date, m_locale.toString(date, m_dateFormat));
        // This compares the rounded time, so a file written at 00:00:01 also shows the date alone.
        if (time == QTime(0, 0))
            return *day;
        return *day + QLatin1Char(' ') + m_locale.toString(time, m_timeFormat);
    }

private:
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    QHash<QDate, QString> m_dates;
};

} // namespace

InvoiceFileList::InvoiceFileList(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("filename"), QStringLiteral("Date")});
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    // With the header inert, the order that sortByName gives is the only order the list ever
    // shows.
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    setColumnWidth(0, 190);
    setColumnWidth(1, 115);
    setToolTip(QStringLiteral("List of the available files"));
}

void InvoiceFileList::fill(const QString &dataDir, const QString &leaveOut)
{
    QList<FoundFile> files = findFiles(dataDir, QStringLiteral("*.xml"));
    // The match uses QString equality, so "A.xml" does not leave out "a.xml".
    if (!leaveOut.isEmpty())
        files.removeIf([&leaveOut](const FoundFile &file) { return file.name == leaveOut; });
    sortByName(files);

    // One DateTexts serves the whole filling, so its per-day cache is shared by all the rows.
    DateTexts dates{QLocale()};
    QList<QTreeWidgetItem *> rows;
    rows.reserve(files.size());
    for (const FoundFile &file : std::as_const(files)) {
        auto *row = new QTreeWidgetItem(QStringList{file.name, dates.text(file.lastWritten)});
        // Without ItemIsEditable or any drag flag, a row can only be selected.
        row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        rows.append(row);
    }
    // All rows in one insertion: thousands of files must not mean thousands of updates.
    clear();
    addTopLevelItems(rows);
}

QString InvoiceFileList::selectedCaption() const
{
    const QList<QTreeWidgetItem *> selected = selectedItems();
    // The list allows one selection at most, so the first selected item is the only one.
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

QTreeWidgetItem *InvoiceFileList::findCaption(const QString &name) const
{
    const int rows = topLevelItemCount();
    for (int i = 0; i < rows; ++i) {
        QTreeWidgetItem *row = topLevelItem(i);
        // A plain linear scan that returns the first match in list order.
        if (row->text(0) == name)
            return row;
    }
    return nullptr;
}

void InvoiceFileList::sortByName(QList<FoundFile> &files)
{
    const QLocale locale;
    QCollator insensitive(locale);
    insensitive.setCaseSensitivity(Qt::CaseInsensitive);
    QCollator sensitive(locale);
    sensitive.setCaseSensitivity(Qt::CaseSensitive);
    // Some collators (Qt's one for the C locale) compare case-insensitively but ignore that
    // setting in their sort keys; fold the case first for those.
    const bool foldCase = insensitive.sortKey(QStringLiteral("a"))
                              .compare(insensitive.sortKey(QStringLiteral("A"))) != 0;

    struct Keyed
    {
        QCollatorSortKey letters;
        QCollatorSortKey withCase;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(files.size());
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &name = files.at(i).name;
        // For "b.xml", "a.xml" and "A.xml", the letters key puts both a's before "b.xml", and the
        // withCase key orders "a.xml" against "A.xml".
        keyed.push_back(Keyed{insensitive.sortKey(foldCase ? name.toCaseFolded() : name),
                              sensitive.sortKey(name), i});
    }
    std::sort(keyed.begin(), keyed.end(), [&files](const Keyed &a, const Keyed &b) {
        if (const int order = a.letters.compare(b.letters))
            return order < 0;
        if (const int order = a.withCase.compare(b.withCase))
            return order < 0;
        // Names the collator holds equal still get one fixed order.
        return files.at(a.index).name < files.at(b.index).name;
    });

    QList<FoundFile> sorted;
    sorted.reserve(files.size());
    for (const Keyed &key : keyed)
        sorted.append(std::move(files[key.index]));
    files = std::move(sorted);
}

QString InvoiceFileList::dateText(const QDateTime &lastWritten)
{
    // A fresh DateTexts on each call, so no day cache carries over from one call to the next.
    return DateTexts(QLocale()).text(lastWritten);
}

QString InvoiceFileList::withoutTimeZone(const QString &timeFormat)
{
    const auto trimEnd = [](QString &text) {
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
    };
    QString result;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype size = timeFormat.size();
    while (i < size) {
        const QChar c = timeFormat.at(i);
        // A quote toggles literal mode and is copied as it is. Inside quotes, a "t" is text and is
        // kept.
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result.append(c);
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('t')) {
            result.append(c);
            ++i;
            continue;
        }
        // A run such as "tttt" counts as one zone field. For example, "HH:mm:ss t" becomes
        // "HH:mm:ss".
        while (i < size && timeFormat.at(i) == QLatin1Char('t'))
            ++i;
        trimEnd(result);
        qsizetype after = i;
        while (after < size && timeFormat.at(after).isSpace())
            ++after;
        // For "HH:mm (t)", trimming leaves "HH:mm (" and the next non-blank is ")", so both
        // brackets go and the result is "HH:mm".
        if (result.endsWith(QLatin1Char('(')) && after < size &&
            timeFormat.at(after) == QLatin1Char(')')) {
            result.chop(1);
            trimEnd(result);
            i = after + 1;
        }
        // A leading zone, as in "t HH:mm", also takes the blanks after it, which gives "HH:mm".
        if (result.isEmpty()) {
            while (i < size && timeFormat.at(i).isSpace())
                ++i;
        }
    }
    trimEnd(result);
    return result;
}

void InvoiceFileList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handling runs first, so the clicked row is already selected when the signal goes
    // out.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

} // namespace tv
