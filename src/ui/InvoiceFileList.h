#pragma once

#include "platform/FileSearch.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTreeWidget>

namespace tv {

// The report-style list of the invoice files in the data folder, shared by the save and the
// load dialog: one row per "*.xml" file with its name ("filename") and last-write time
// ("Date"), ordered by name with the locale's collation. Read-only, one whole row at a time;
// the header does not sort.
class InvoiceFileList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit InvoiceFileList(QWidget *parent = nullptr);

    // Replaces all rows by the "*.xml" files of dataDir (any letter case; folders and dot
    // files skipped). A file named exactly leaveOut (letter case included) is not listed.
    // A missing folder gives an empty list. No row is selected afterwards.
    void fill(const QString &dataDir, const QString &leaveOut = QString());

    // The caption of the selected row; empty when no row is selected.
    QString selectedCaption() const;
    // The first row whose caption equals name, letter case included; null when none does.
    QTreeWidgetItem *findCaption(const QString &name) const;

    // Puts files into list order: ascending by name with a collator of the default locale,
    // letter case only breaking ties.
    static void sortByName(QList<FoundFile> &files);

    // The "Date" text of a last-write time given in local time: the time taken at two-second
    // resolution (odd seconds count one lower), written as the default locale's short date,
    // a blank and its long time without the time zone; the date alone at midnight.
    static QString dateText(const QDateTime &lastWritten);

    // A time format without its time zone part: every unquoted run of "t" goes, together with
    // the blanks before it (after it, when it leads) and brackets that held only the zone.
    static QString withoutTimeZone(const QString &timeFormat);

signals:
    // A left double click anywhere in the list, on a row or not.
    void listDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace tv
