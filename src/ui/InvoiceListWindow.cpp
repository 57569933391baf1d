/*
 * Builds the "Invoices" window. An InvoiceListModel reads the folder, an InvoiceListFilter proxy
 * narrows it by the filter text and the chosen year, and the table shows that proxy. Each action
 * is added to the window, which gives it a key and a context-menu entry. The row actions map the
 * current proxy row to the model row, look up the file's path in the folder and emit a request, or
 * beep when no row is current. Every proxy change, and the end of reading, restarts a single-shot
 * timer that recomputes the per-currency totals from the rows shown. exportCsv first runs a nested
 * event loop until the folder has been read completely.
 */
#include "ui/InvoiceListWindow.h"

#include "document/Cents.h"
#include "document/Clock.h"
#include "help/HelpKey.h"
#include "invoices/Cancellations.h"
#include "invoices/CurrencyTotals.h"
#include "invoices/InvoiceCsv.h"
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceListFilter.h"
#include "invoices/InvoiceListModel.h"
#include "platform/Beep.h"
#include "platform/MessageDialog.h"
#include "platform/ReplaceFile.h"
#include "platform/SystemError.h"
#include "ui/OutputFileDialog.h"
#include "ui/WindowFont.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tv {
namespace {

// One help context serves both the window and its "Mark paid" dialog.
constexpr int InvoicesHelpContext = 500;
// The timer is only started when it is idle, so while files are read the totals refresh at most
// four times a second.
constexpr int TotalsWhileReadingMs = 250;
// Narrower, the list would hide most of its columns.
constexpr int MinimumWidth = 620;

QString invoiceCount(int count)
{
    // One invoice gets the singular form; every other count, zero included, gets the plural.
    return count == 1 ? QStringLiteral("1 invoice") : QStringLiteral("%1 invoices").arg(count);
}

// One line per currency, then the files that cannot be read.
QString totalsText(const InvoiceTotals &totals)
{
    QStringList lines;
    for (const CurrencyTotal &total : totals.currencies) {
        // Invoices without a currency get a line of their own under this label.
        const QString currency =
            total.currency.isEmpty() ? QStringLiteral("No currency") : total.currency;
        QString line = QStringLiteral("%1: %2, total %3, open %4")
                           .arg(currency, invoiceCount(total.count), centsText(total.cents),
                                centsText(total.openCents));
        if (total.overflow)
            line += QStringLiteral(" (too large to add up)");
        if (!total.unreadableTotals.isEmpty())
            line += QStringLiteral("; total not readable in %1 (%2)")
                        .arg(invoiceCount(int(total.unreadableTotals.size())),
                             total.unreadableTotals.join(QStringLiteral(", ")));
        lines.append(line);
    }
    if (!totals.unreadableFiles.isEmpty())
        lines.append(QStringLiteral("Cannot be read: %1")
                         .arg(totals.unreadableFiles.join(QStringLiteral(", "))));
    // This happens only when there is no currency line and no unreadable file.
    if (lines.isEmpty())
        lines.append(QStringLiteral("No invoices"));
    return lines.join(u'\n');
}

QAction *addKey(QWidget *window, const QString &text, const QKeySequence &key)
{
    // The action is parented to the window, so it is deleted with it. addAction also puts it into
    // the context menu set at the end of the constructor.
    auto *action = new QAction(text, window);
    action->setShortcut(key);
    // In the table and in the filter field alike.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(action);
    return action;
}

} // namespace

InvoiceListWindow::InvoiceListWindow(InvoiceFolder &folder, QWidget *parent)
    : QWidget(parent, Qt::Window), m_folder(folder)
{
    setObjectName(QStringLiteral("InvoiceList"));
    setWindowTitle(QStringLiteral("Invoices"));
    setFont(windowFont());
    setProperty(HelpKey::ContextProperty, InvoicesHelpContext);
    resize(860, 480);

    m_model = new InvoiceListModel(folder, this);
    m_filter = new InvoiceListFilter(this);
    // The table shows the proxy, so a table row has to go through mapToSource before it can index
    // the model or the folder.
    m_filter->setSourceModel(m_model);

    m_filterText = new QLineEdit(this);
    m_filterText->setObjectName(QStringLiteral("Filter"));
    m_filterText->setPlaceholderText(QStringLiteral("Filter"));
    m_filterText->setClearButtonEnabled(true);
    auto *filterLabel = new QLabel(QStringLiteral("&Filter:"), this);
    filterLabel->setBuddy(m_filterText);

    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("Year"));
    auto *yearLabel = new QLabel(QStringLiteral("&Year:"), this);
    yearLabel->setBuddy(m_year);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("InvoiceTable"));
    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    // One line of text per row, as in the load dialog's list, not the style's roomy default.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Sorting happens in the proxy, and it starts with the newest invoices at the top.
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(InvoiceListModel::Date, Qt::DescendingOrder);
    // The number column has room for the duplicate mark, the status for "Paid on" and a date.
    const int widths[] = {120, 80, 150, 130, 100, 135};
    // The loop covers as many columns as the array has widths.
    for (int column = 0; column < int(std::size(widths)); ++column)
        m_table->setColumnWidth(column, widths[column]);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("Totals"));
    m_totals->setTextFormat(Qt::PlainText);
    m_totals->setWordWrap(true);
    m_totals->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(m_filterText, 1);
    top->addWidget(yearLabel);
    top->addWidget(m_year);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_totals);
    setTabOrder(m_filterText, m_year);
    setTabOrder(m_year, m_table);

    connect(m_filterText, &QLineEdit::textChanged, m_filter, &InvoiceListFilter::setText);
    // Enter in the filter field opens the current row without moving the focus to the table.
    connect(m_filterText, &QLineEdit::returnPressed, this, &InvoiceListWindow::openCurrent);
    // Each year entry carries its year as data, and "All years" carries 0; that value goes
    // straight to the filter.
    connect(m_year, &QComboBox::currentIndexChanged, this,
            [this] { m_filter->setYear(m_year->currentData().toInt()); });
    // The years grow as files are read, so the combo box is refilled and the choice kept where
    // possible.
    connect(m_model, &InvoiceListModel::yearsChanged, this, &InvoiceListWindow::fillYears);
    // Enter and a double click alike.
    connect(m_table, &QAbstractItemView::activated, this, &InvoiceListWindow::openCurrent);

    connect(addKey(this, QStringLiteral("Close"), QKeySequence(Qt::Key_Escape)),
            &QAction::triggered, this, &QWidget::close);
    connect(addKey(this, QStringLiteral("Export CSV..."), QKeySequence(Qt::CTRL | Qt::Key_S)),
            &QAction::triggered, this, &InvoiceListWindow::exportCsv);
    connect(addKey(this, QStringLiteral("Mark paid..."), QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, &InvoiceListWindow::markPaid);
    connect(
        addKey(this, QStringLiteral("New invoice from this"), QKeySequence(Qt::CTRL | Qt::Key_D)),
        &QAction::triggered, this, &InvoiceListWindow::newFromCurrent);
    connect(addKey(this, QStringLiteral("Cancel invoice..."),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X)),
            &QAction::triggered, this, &InvoiceListWindow::cancelCurrent);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_totalsTimer.setSingleShot(true);
    m_totalsTimer.setInterval(0);
    connect(&m_totalsTimer, &QTimer::timeout, this, &InvoiceListWindow::showTotals);
    // While thousands of rows arrive, a few times a second is enough; once all are in, at once.
    const auto totalsSoon = [this] {
        // Once reading is complete, start(0) also replaces a pending 250 ms wait with an immediate
        // refresh.
        if (m_folder.isComplete())
            m_totalsTimer.start(0);
        else if (!m_totalsTimer.isActive())
            m_totalsTimer.start(TotalsWhileReadingMs);
    };
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, totalsSoon);
    connect(m_filter, &QAbstractItemModel::rowsRemoved, this, totalsSoon);
    connect(m_filter, &QAbstractItemModel::dataChanged, this, totalsSoon);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, totalsSoon);
    connect(m_filter, &QAbstractItemModel::modelReset, this, totalsSoon);
    // The end of reading alone also refreshes the totals, so the "Reading..." line goes away even
    // if no row changed.
    connect(&m_folder, &InvoiceFolder::complete, this, totalsSoon);
    // The first row is current as soon as there is one, so that Enter has something to open.
    connect(m_filter, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_table->currentIndex().isValid())
            m_table->setCurrentIndex(m_filter->index(0, 0));
    });

    // The combo box and the filter get "All years" (0) before any row arrives, and the totals
    // start out as "No invoices".
    fillYears();
    showTotals();
    // start is called only after every connection is made, so the first rows already trigger the
    // totals and the current row.
    m_folder.start();
}

InvoiceListWindow::~InvoiceListWindow() = default;

void InvoiceListWindow::fillYears()
{
    // On an empty combo box, currentData() is invalid and toInt() gives 0, which is "All years".
    const int chosen = m_year->currentData().toInt();
    // While the entries are rebuilt, the blocker keeps each clear and add from re-filtering. The
    // filter gets the year once, at the end.
    const QSignalBlocker blocker(m_year);
    m_year->clear();
    m_year->addItem(QStringLiteral("All years"), 0);
    for (int year : m_model->years())
        m_year->addItem(QString::number(year), year);
    const int index = m_year->findData(chosen);
    // If the chosen year, for example 2023, is no longer listed, findData gives -1 and "All years"
    // is chosen instead.
    m_year->setCurrentIndex(index < 0 ? 0 : index);
    m_filter->setYear(m_year->currentData().toInt());
}

std::vector<InvoiceSummary> InvoiceListWindow::shownSummaries() const
{
    std::vector<InvoiceSummary> shown;
    shown.reserve(std::size_t(m_filter->rowCount()));
    for (int row = 0; row < m_filter->rowCount(); ++row)
        shown.push_back(m_folder.at(m_filter->mapToSource(m_filter->index(row, 0)).row()));
    // A cancellation may be of another year than the invoice it cancels.
    markCancelled(shown, m_model->cancelling());
    return shown;
}

void InvoiceListWindow::showTotals()
{
    // The current date goes into the totals along with the shown summaries.
    QString text = totalsText(totalsByCurrency(shownSummaries(), Clock::currentDate()));
    if (!m_folder.isComplete())
        text += QStringLiteral("\nReading the invoice files...");
    m_totals->setText(text);
}

QString InvoiceListWindow::currentPath() const
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid())
        return QString();
    // The model row found through the proxy is the index for the folder's path.
    return m_folder.path(m_filter->mapToSource(current).row());
}

void InvoiceListWindow::openCurrent()
{
    // With no current row there is nothing to open: a beep, and no signal.
    const QString path = currentPath();
    if (path.isEmpty()) {
        beep();
        return;
    }
    emit openRequested(path);
}

void InvoiceListWindow::cancelCurrent()
{
    const QString path = currentPath();
    if (path.isEmpty()) {
        beep();
        return;
    }
    emit cancelRequested(path);
}

void InvoiceListWindow::newFromCurrent()
{
    const QString path = currentPath();
    if (path.isEmpty()) {
        beep();
        return;
    }
    emit newFromRequested(path);
}

void InvoiceListWindow::markPaid()
{
    const QString path = currentPath();
    if (path.isEmpty()) {
        beep();
        return;
    }
    // A modal dialog on the stack; the widgets parented to it are deleted when the function
    // returns.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("MarkPaid"));
    dialog.setWindowTitle(QStringLiteral("Mark paid"));
    dialog.setProperty(HelpKey::ContextProperty, InvoicesHelpContext);
    auto *date = new QDateEdit(Clock::currentDate(), &dialog);
    date->setObjectName(QStringLiteral("PaidOn"));
    // The date is shown as year-month-day whatever the locale.
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date->setCalendarPopup(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    // Only the file name is shown, without the folder.
    form->addRow(new QLabel(QFileInfo(path).fileName(), &dialog));
    form->addRow(QStringLiteral("&Paid on:"), date);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog still exists after exec(), so the chosen date can be read here.
    emit markPaidRequested(path, date->date());
}

void InvoiceListWindow::waitUntilComplete()
{
    if (m_folder.isComplete())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop loop;
    connect(&m_folder, &InvoiceFolder::complete, &loop, &QEventLoop::quit);
    // User input is held back while other events, among them the folder's own progress, keep
    // running until complete quits the loop.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    QApplication::restoreOverrideCursor();
}

void InvoiceListWindow::exportCsv()
{
    // A documents folder the desktop names but nobody made is no place to start in.
    QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (!folder.exists())
        folder = QDir::home();
    // The dialog proposes "invoices.csv" in the folder chosen above.
    const QString proposed = folder.filePath(QStringLiteral("invoices.csv"));
    QFileDialog dialog(this, QStringLiteral("Export CSV"), proposed,
                       QStringLiteral("CSV files (*.csv)"));
    dialog.setObjectName(QStringLiteral("ExportCsv"));
    const std::optional<QString> path =
        askOutputName(dialog, QStringLiteral("csv"), InvoicesHelpContext);
    // An empty optional from askOutputName ends the export without writing.
    if (!path)
        return;
    // The nested loop in waitUntilComplete runs events that may delete this window; the guard
    // detects that before any member is used.
    QPointer<InvoiceListWindow> self(this);
    waitUntilComplete();
    if (!self)
        return;
    // Collected after the wait, so the CSV holds every file the filter lets through. A non-zero
    // result is a system error code.
    const int error = replaceFile(*path, invoicesCsv(shownSummaries(), Clock::currentDate()));
    if (error != 0)
        showMessage(MessageKind::Warning,
                    QStringLiteral("The following error occurred while saving the CSV file:\r\n%1")
                        .arg(SystemErrorText(error)));
}

void InvoiceListWindow::showBeside(const QWidget &main)
{
    // The position is set only on the first show; every call still brings the window to the front
    // and activates it.
    if (!isVisible()) {
        const QRect beside = main.frameGeometry();
        QPoint place(beside.right() + 1, beside.top());
        if (const QScreen *screen = main.screen()) {
            const QRect room = screen->availableGeometry();
            const int width = frameGeometry().width();
            // The frame is the width of the decorations, the difference between the outer width
            // and the inner width.
            const int frame = width - this->width();
            const int right = room.right() - beside.right();
            const int left = beside.left() - room.left();
            // Example: a screen spanning 0..1919 and the main window spanning 0..1199 leave right
            // = 720 and left = 0. With a frame width of 880, the window is narrowed to an outer
            // width of 720 and placed at x = 1200.
            if (right < width && left >= width) {
                place.setX(beside.left() - width);
            } else if (right < width) {
                const int side = std::max(right, left);
                resize(std::max(side, MinimumWidth) - frame, height());
                const int narrowed = this->width() + frame;
                // When MinimumWidth is larger than the side, the window is pulled back inside the
                // screen. With right = 500, main ends at 1419 and the 620-wide window goes to x =
                // 1300, over part of main.
                place.setX(right >= left ? std::min(beside.right() + 1, room.right() + 1 - narrowed)
                                         : std::max(room.left(), beside.left() - narrowed));
            }
        }
        move(place);
    }
    show();
    raise();
    activateWindow();
}

} // namespace tv
