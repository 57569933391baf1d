#pragma once

#include <QDate>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace tv {

class InvoiceFolder;
class InvoiceListFilter;
class InvoiceListModel;
struct InvoiceSummary;

// The window "Invoices": the invoice files of the data folder in a table with a filter field
// and a year choice, and below it what the shown invoices come to per currency. It does not
// open or change an invoice itself: it asks for that with its signals, and the main window
// carries it out. Its keys work in the table and in the filter field: Enter opens, Esc closes,
// Ctrl+S exports the shown rows as CSV, Ctrl+M marks an invoice paid, Ctrl+D starts a new
// invoice from one.
class InvoiceListWindow : public QWidget
{
    Q_OBJECT

public:
    // The folder must outlive the window; it is started if it was not.
    explicit InvoiceListWindow(InvoiceFolder &folder, QWidget *parent = nullptr);
    ~InvoiceListWindow() override;

    // The full path of the current row's file; empty when no row is current.
    QString currentPath() const;
    // The summaries of the rows shown, in the order shown.
    std::vector<InvoiceSummary> shownSummaries() const;

    // Shows the window beside main, in front and active: on its right, or on its left when
    // the screen ends first; on a screen too narrow for both, narrowed to the wider side as
    // far as it stays usable. A window already shown stays where the user put it.
    void showBeside(const QWidget &main);

public slots:
    void openCurrent();
    // Asks where, waits until every file has been read, and writes the shown rows.
    void exportCsv();
    // Asks for the date, today proposed.
    void markPaid();
    void newFromCurrent();
    void cancelCurrent();

signals:
    void openRequested(const QString &path);
    void markPaidRequested(const QString &path, const QDate &date);
    void newFromRequested(const QString &path);
    void cancelRequested(const QString &path);

private:
    void fillYears();
    void showTotals();
    void waitUntilComplete();

    InvoiceFolder &m_folder;
    InvoiceListModel *m_model = nullptr;
    InvoiceListFilter *m_filter = nullptr;
    QLineEdit *m_filterText = nullptr;
    QComboBox *m_year = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_totals = nullptr;
    // The totals follow the rows once per turn of the event loop, however many changed.
    QTimer m_totalsTimer;
};

} // namespace tv
