/*
 * The invoice's main window. Its constructor builds the menu, the tab pages, the field editors
 * with the line window, and the customer completion. It also serves as the form that m_document
 * and m_output are built on. Field access goes through fieldTable(): line-item fields go to
 * m_lineWindow, and the others go to the widget in m_editors that matches their kind. While
 * m_programWrites is set, the total's following of the lines and the hook for edited line details
 * both stand aside. Every menu command and every request from a dialog or the invoice list passes
 * through runCommand, and the secondary dialogs are created at their first use.
 */
#include "ui/TForm1.h"

#include "base/Texts.h"
#include "document/AmountRules.h"
#include "document/FieldDifferences.h"
#include "document/LineSums.h"
#include "einvoice/EInvoiceCheck.h"
#include "help/Help.h"
#include "help/HelpKey.h"
#include "invoices/InvoiceFolder.h"
#include "invoices/InvoiceNumbers.h"
#include "operations/InvoiceLoader.h"
#include "operations/InvoiceVersions.h"
#include "platform/Beep.h"
#include "platform/ErrorReport.h"
#include "platform/MessageDialog.h"
#include "print/PrintClient.h"
#include "ui/AmountKeyFilter.h"
#include "ui/BusyWait.h"
#include "ui/CustomerCompletion.h"
#include "ui/EInvoicePage.h"
#include "ui/InvoiceListWindow.h"
#include "ui/LineDetailsDialog.h"
#include "ui/LineWindow.h"
#include "ui/MainWindowLayout.h"
#include "ui/MemoText.h"
#include "ui/MenuShortcutsFirst.h"
#include "ui/OutputFileDialog.h"
#include "ui/TAbout.h"
#include "ui/TLoadMe.h"
#include "ui/TSaveMe.h"
#include "ui/VersionsDialog.h"
#include "ui/WindowFont.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace tv {
namespace {

// The page control's fixed size; the window adds the menu bar's height on top of it.
constexpr int ClientWidth = 497;
constexpr int ClientHeight = 500;
constexpr int MainHelpContext = 100;
constexpr int ViewHelpContext = 400; // the help's page on View E-Invoice

// Appended to label captions by decorateLabels. It starts with a line break, so the mark stands
// below the caption.
QString multilineMark()
{
    return QStringLiteral("\r\n(multiline)");
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent), m_document(*this, *this, m_installation),
      m_output(*this, *this, m_installation, m_document)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    setProperty(HelpKey::ContextProperty, MainHelpContext);

    // The order matters: createEditors places its editors on the pages made by createPages, and
    // the customer completion looks up the C_Name editor.
    createMenu();
    createPages();
    createEditors();
    createCustomerCompletion();

    // Can only be computed after createMenu, because the height includes the menu bar's.
    setFixedSize(ClientWidth, ClientHeight + m_mainMenu->sizeHint().height());
}

TForm1::~TForm1() = default;

void TForm1::createPages()
{
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setFixedSize(ClientWidth, ClientHeight);
    // m_pages is filled in the order of mainWindowPages, and the page numbers in the placements
    // index into it. The E-Invoice page is appended after these pages and is not part of m_pages.
    const auto pages = mainWindowPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromLatin1(pages[i].name));
        m_pageControl->addTab(page, QString::fromLatin1(pages[i].caption));
        m_pages[i] = page;
    }
    m_eInvoicePage = new EInvoicePage;
    m_pageControl->addTab(m_eInvoicePage, QStringLiteral("&E-Invoice"));
    m_pageControl->setCurrentIndex(0);
    setCentralWidget(m_pageControl);
}

EInvoiceData TForm1::eInvoiceData() const
{
    return m_eInvoicePage->data();
}

void TForm1::setEInvoiceData(const EInvoiceData &data)
{
    // The rollback sets m_programWrites for this scope and restores its earlier value on return.
    // As a result, the page's edited signal does not reach the line window's detailsEdited.
    const QScopedValueRollback<bool> programWrites(m_programWrites, true);
    m_eInvoicePage->setData(data);
}

void TForm1::showField(int field)
{
    QWidget *editor = m_editors[std::size_t(field)];
    // Walks up from the editor to the ancestor that is a tab page. If no ancestor is a page, the
    // current page stays.
    for (QWidget *page = editor; page != nullptr; page = page->parentWidget()) {
        if (m_pageControl->indexOf(page) >= 0) {
            m_pageControl->setCurrentWidget(page);
            break;
        }
    }
    const FieldRow &row = fieldTable()[field];
    // lineItem counts from 1, with 0 for fields outside the lines. The line window counts from 0,
    // and focusing goes through it so that it can bring that line into view.
    if (row.lineItem > 0)
        m_lineWindow->focusLine(row.lineItem - 1, row.amount);
    else
        editor->setFocus(Qt::OtherFocusReason);
}

std::vector<LineItem> TForm1::lineItems() const
{
    return m_lineWindow->items();
}

void TForm1::setLineItems(const std::vector<LineItem> &lines)
{
    const QScopedValueRollback<bool> programWrites(m_programWrites, true);
    m_lineWindow->setItems(lines);
}

QString TForm1::linesSum() const
{
    // The sum of the line window's amounts, written with the locale's decimal separator.
    return computeTotal(m_lineWindow->amounts(), localeDecimalSeparator());
}

void TForm1::totalFollowsLines(bool byUser)
{
    // m_linesSum holds the sum from before this change, so followedTotal can tell whether the
    // total was still the old sum. It is updated even for program writes, so the next user change
    // compares against the current sum.
    const QString sum = linesSum();
    if (byUser && !m_programWrites) {
        auto *total = qobject_cast<QLineEdit *>(editor(indexOf(Field::I_Total)));
        const QString followed = followedTotal(total->text(), m_linesSum, sum);
        if (followed != total->text())
            total->setText(followed);
    }
    m_linesSum = sum;
}

void TForm1::editLineDetails(int index)
{
    // The dialog and the e-invoice page both number lines from 1, while the index from LineWindow
    // counts from 0.
    LineDetailsDialog dialog(index + 1, m_lineWindow->value(index, false),
                             m_eInvoicePage->lineDetails(index + 1), this);
    // The unit price field of the dialog is given to the amount key filter, like the line amounts.
    m_amountKeys->watchAmount(dialog.unitPrice());
    // On Cancel the page keeps its earlier line details.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_eInvoicePage->setLineDetails(index + 1, dialog.details());
}

QString TForm1::paidOnText() const
{
    return m_paidOn->text();
}

void TForm1::setPaidOnText(const QString &text)
{
    m_paidOn->setText(text);
}

void TForm1::reviewEInvoicePage()
{
    const QLocale locale;
    // Runs through m_eInvoiceReview. It reviews the current fields against the EN 16931 profile
    // and formats the results with the default locale.
    m_eInvoicePage->showReview(
        reviewEInvoice(fieldsFromEditors(*this), EInvoiceProfile::En16931, locale), locale);
}

void TForm1::createLineWindow()
{
    std::array<QLineEdit *, LineItemCount> texts{};
    std::array<QLineEdit *, LineItemCount> amounts{};
    QLineEdit *total = nullptr;
    const auto table = fieldTable();
    // Sorts the line-item editors into texts and amounts by their 1-based lineItem. The one amount
    // field outside the lines becomes the total. Requires createEditors to have filled m_editors,
    // and texts[0], amounts[0] and the last amount must exist.
    for (int i = 0; i < FieldCount; ++i) {
        auto *edit = qobject_cast<QLineEdit *>(m_editors[std::size_t(i)]);
        if (table[i].lineItem > 0)
            (table[i].amount ? amounts : texts)[std::size_t(table[i].lineItem - 1)] = edit;
        else if (table[i].amount)
            total = edit;
    }
    QWidget *page = texts[0]->parentWidget();
    auto *scrollBar = new QScrollBar(Qt::Vertical, page);
    scrollBar->setObjectName(QStringLiteral("I_LineScroll"));
    const QRect first = amounts[0]->geometry();
    const QRect last = amounts[LineItemCount - 1]->geometry();
    // Places the bar 2 pixels right of the amount column, 12 pixels wide, from the first amount's
    // top to the last amount's bottom. For example, a top of 100 and a bottom of 279 give a height
    // of 180.
    scrollBar->setGeometry(first.right() + 2, first.top(), 12, last.bottom() - first.top() + 1);
    scrollBar->hide();

    m_amountKeys = new AmountKeyFilter(amounts, total, this);
    // Installed after the amounts' key rules, so its line keys come first.
    m_lineWindow = new LineWindow(texts, amounts, scrollBar, m_eInvoicePage, this);
    // The style choice is read at every call, so switching the style changes the captions from
    // then on.
    m_lineWindow->setGermanCaptions([this] { return isGermanStyle(O_Style()->currentText()); });
    m_amountKeys->setLineAmounts([this] { return m_lineWindow->amounts(); });
    // The total follows what the user does with the lines while it is their sum or empty.
    connect(m_lineWindow, &LineWindow::linesChanged, this, &TForm1::totalFollowsLines);
    connect(m_lineWindow, &LineWindow::detailsRequested, this,
            [this](int index) { runCommand([this, index] { editLineDetails(index); }); });
    // Edits made by the program on the page, such as setEInvoiceData, are not passed on as detail
    // edits.
    connect(m_eInvoicePage, &EInvoicePage::edited, this, [this] {
        if (!m_programWrites)
            m_lineWindow->detailsEdited();
    });
    // The starting baseline, so the first change the user makes compares against the loaded lines'
    // sum.
    m_linesSum = linesSum();
}

void TForm1::createEditors()
{
    struct Stop
    {
        int page;
        int tabOrder;
        QWidget *widget;
    };
    std::vector<Stop> stops;

    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        const FieldRow &entry = table[i];
        const ControlPlacement &place = placementOf(Field(i));
        QWidget *page = m_pages[std::size_t(place.page)];
        QWidget *editor = nullptr;
        switch (entry.kind) {
        case FieldKind::Line: {
            auto *edit = new QLineEdit(page);
            // QLineEdit limits text to 32767 characters by default; this lifts that limit.
            edit->setMaxLength(std::numeric_limits<int>::max());
            editor = edit;
            break;
        }
        case FieldKind::Lines:
        case FieldKind::Text: {
            auto *memo = new QPlainTextEdit(page);
            setUpMemo(memo);
            // Only memos of kind Text are filtered, and eventFilter acts on I_Subject among them.
            if (entry.kind == FieldKind::Text)
                memo->installEventFilter(this);
            editor = memo;
            break;
        }
        case FieldKind::Choice: {
            auto *list = new QComboBox(page);
            list->setEditable(false);
            editor = list;
            break;
        }
        }
        editor->setObjectName(QString::fromLatin1(entry.name));
        editor->setGeometry(place.box.left, place.box.top, place.box.width, place.box.height);
        // Lays the memo out now, so that its lines are counted at this width even on a page not
        // yet shown.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            layOutMemo(memo);
        m_editors[std::size_t(i)] = editor;
        // Collects tab stops from every page; they are sorted and chained at the end.
        stops.push_back({place.page, place.tabOrder, editor});

        auto *label = new QLabel(QString::fromLatin1(entry.label), page);
        label->setObjectName(QString::fromLatin1(place.label));
        label->setGeometry(place.labelBox.left, place.labelBox.top, place.labelBox.width,
                           place.labelBox.height);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (place.labelIsBuddy)
            label->setBuddy(editor);
        // Labels with tag 1 receive the multiline mark when decorateLabels runs.
        if (place.labelTag != 0)
            label->setProperty("tag", place.labelTag);
    }

    const ControlPlacement &todayPlace = todayButtonPlacement();
    m_today = new QPushButton(QStringLiteral("&today"), m_pages[std::size_t(todayPlace.page)]);
    m_today->setObjectName(QStringLiteral("bToday"));
    m_today->setGeometry(todayPlace.box.left, todayPlace.box.top, todayPlace.box.width,
                         todayPlace.box.height);
    m_today->setAutoDefault(false);
    connect(m_today, &QPushButton::clicked, this, [this] {
        // Writes through setFieldText, so the date counts as a program write: it offers no
        // customers and leaves the total alone.
        runCommand([this] { setFieldText(indexOf(Field::I_InvoiceDate), todayText()); });
    });
    stops.push_back({todayPlace.page, todayPlace.tabOrder, m_today});

    const ControlPlacement &paidPlace = paidOnPlacement();
    QWidget *paidPage = m_pages[std::size_t(paidPlace.page)];
    m_paidOn = new QLineEdit(paidPage);
    m_paidOn->setObjectName(QStringLiteral("I_PaidOn"));
    m_paidOn->setGeometry(paidPlace.box.left, paidPlace.box.top, paidPlace.box.width,
                          paidPlace.box.height);
    auto *paidLabel = new QLabel(QStringLiteral("Paid on"), paidPage);
    paidLabel->setObjectName(QString::fromLatin1(paidPlace.label));
    paidLabel->setGeometry(paidPlace.labelBox.left, paidPlace.labelBox.top,
                           paidPlace.labelBox.width, paidPlace.labelBox.height);
    paidLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    paidLabel->setBuddy(m_paidOn);
    stops.push_back({paidPlace.page, paidPlace.tabOrder, m_paidOn});

    // Needs the finished m_editors and m_eInvoicePage, so it comes after the loop.
    createLineWindow();

    // The e-invoice page follows every field: once per turn of the event loop, however many
    // fields a load or a key changed.
    m_eInvoiceReview.setSingleShot(true);
    // A zero interval with single shot fires on the next turn of the event loop. Starting the
    // timer again while it is active only reschedules it, so many changes in one turn cause one
    // review.
    m_eInvoiceReview.setInterval(0);
    connect(&m_eInvoiceReview, &QTimer::timeout, this, &TForm1::reviewEInvoicePage);
    const auto reviewSoon = [this] { m_eInvoiceReview.start(); };
    for (QWidget *editor : m_editors) {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            connect(line, &QLineEdit::textChanged, this, reviewSoon);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            connect(memo, &QPlainTextEdit::textChanged, this, reviewSoon);
        else if (auto *list = qobject_cast<QComboBox *>(editor))
            connect(list, &QComboBox::currentTextChanged, this, reviewSoon);
    }
    connect(m_eInvoicePage, &EInvoicePage::edited, this, reviewSoon);
    connect(m_lineWindow, &LineWindow::linesChanged, this, reviewSoon);
    // The empty invoice too has something to say.
    m_eInvoiceReview.start();

    std::sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        return a.page != b.page ? a.page < b.page : a.tabOrder < b.tabOrder;
    });
    // Chains only neighbouring stops on the same page. For example, stops (page 0, order 1), (0,
    // 2) and (1, 1) link the first two, and nothing crosses to page 1.
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (stops[i].page == stops[i - 1].page)
            setTabOrder(stops[i - 1].widget, stops[i].widget);
    }
}

QAction *TForm1::addMenuItem(QMenu *menu, const char *name, const QString &caption,
                             std::function<void()> command)
{
    // The window owns the action. The command is moved into the slot, and each trigger runs it
    // through runCommand. The action is returned so that the caller can set its shortcut.
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    connect(action, &QAction::triggered, this,
            [command = std::move(command)] { runCommand(command); });
    return action;
}

void TForm1::createMenu()
{
    m_mainMenu = new QMenuBar(this);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(m_mainMenu);

    m_datei = m_mainMenu->addMenu(QStringLiteral("&File"));
    m_datei->setObjectName(QStringLiteral("M_Datei"));
    addMenuItem(m_datei, "M_Open", QStringLiteral("&Open"), [this] {
        m_document.open();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addMenuItem(m_datei, "M_NewInvoice", QStringLiteral("Ne&w Invoice"), [this] {
        newInvoice();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addMenuItem(m_datei, "M_ViewEInvoice", QStringLiteral("View &E-Invoice..."), [this] {
        m_output.viewEInvoice();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    addMenuItem(m_datei, "M_Save", QStringLiteral("&Save"), [this] {
        m_document.save();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuItem(m_datei, "M_SaveAs", QStringLiteral("S&ave as..."), [this] {
        m_document.saveAs();
    })->setShortcut(QKeySequence(Qt::Key_F12));
    addMenuItem(m_datei, "M_Invoices", QStringLiteral("Invoi&ces..."), [this] {
        showInvoiceList();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    addMenuItem(m_datei, "M_Versions", QStringLiteral("Versions..."), [this] {
        showVersions();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H));
    // Every letter of its caption is another command's already.
    addMenuItem(m_datei, "M_CancelInvoice", QStringLiteral("Cancel Invoice..."), [this] {
        m_document.cancelInvoice();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_X));
    m_datei->addSeparator()->setObjectName(QStringLiteral("N3"));
    addMenuItem(m_datei, "M_Show", QStringLiteral("Show &Invoice"), [this] {
        m_output.showInvoice();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addMenuItem(m_datei, "M_ExportPdf", QStringLiteral("E&xport PDF..."), [this] {
        m_output.exportPdf();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addMenuItem(m_datei, "M_ExportEInvoice", QStringLiteral("Export E-I&nvoice..."), [this] {
        m_output.exportEInvoice();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addMenuItem(m_datei, "M_SendMail", QStringLiteral("Send by E-&mail..."),
                [this] { m_output.sendByEmail(); });
    addMenuItem(m_datei, "M_Print", QStringLiteral("&Print..."), [this] {
        m_output.print();
    })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    m_datei->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_defload = addMenuItem(m_datei, "M_Defload", QStringLiteral("&Load Default"),
                            [this] { m_document.loadDefault(); });
    m_defSave = addMenuItem(m_datei, "M_DefSave", QStringLiteral("Sa&ve Default"),
                            [this] { m_document.saveDefault(); });
    m_datei->addSeparator()->setObjectName(QStringLiteral("N2"));
    addMenuItem(m_datei, "M_Reset", QStringLiteral("&Reset All"),
                [this] { m_document.resetAll(); });

    m_hilfe = m_mainMenu->addMenu(QStringLiteral("&Help"));
    m_hilfe->setObjectName(QStringLiteral("M_Hilfe"));
    addMenuItem(m_hilfe, "M_Help", QStringLiteral("&Help"),
                [this] { showHelp(m_installation, MainHelpContext, nullptr); });
    addMenuItem(m_hilfe, "M_About", QStringLiteral("&About"), [this] { about()->exec(); });

    // Its parent is m_mainMenu, so it lives as long as the menu bar.
    new MenuShortcutsFirst(m_mainMenu);
}

void TForm1::ClearAll()
{
    // Resets the text fields to their empty reset values and sets every choice list to its first
    // entry. The empty file name then resets the title.
    textFieldsToEditors(*this, resetInvoiceFields(QString(), QString()));
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind == FieldKind::Choice)
            selectChoice(i, 0);
    }
    SetDateiName(QString());
}

void TForm1::SetDateiName(const QString &datName)
{
    m_dateiName = datName;
    // "[*]" is Qt's placeholder for the modified mark; doubled it shows as itself.
    QString shown = datName;
    shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    if (m_readOnly)
        shown += QStringLiteral(" (read-only)");
    // The title reads: application title, " - ", file name, and " (read-only)" while m_readOnly is
    // set.
    setWindowTitle(Texts::applicationTitle() + QStringLiteral(" - ") + shown);
}

void TForm1::showReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // Rebuilds the title from the stored name, so the read-only mark follows the flag.
    SetDateiName(m_dateiName);
}

void TForm1::LoadXML(const QString &datei)
{
    m_document.load(datei);
}

bool TForm1::SaveXML(const QString &datei, bool isTemplate)
{
    return m_document.save(datei, isTemplate);
}

void TForm1::setFields(const InvoiceFields &fields)
{
    textFieldsToEditors(*this, fields);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind != FieldKind::Choice)
            continue;
        // A value that is not among the list's entries is skipped, and the list keeps its current
        // selection.
        const int index = choiceEntries(i).indexOf(fields.text(i));
        if (index >= 0)
            selectChoice(i, index);
    }
}

QString TForm1::fieldText(int field) const
{
    const FieldRow &row = fieldTable()[field];
    // Line-item fields are read from the line window, with the row counted from 0; the amount flag
    // picks the amount column.
    if (row.lineItem > 0)
        return m_lineWindow->value(row.lineItem - 1, row.amount);
    QWidget *widget = editor(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memoText(memo);
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
    // An editor of any other type gives an empty text.
    return QString();
}

QStringList TForm1::fieldLines(int field) const
{
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor(field)))
        return displayedLines(memo);
    return QStringList();
}

void TForm1::setFieldText(int field, const QString &text)
{
    // What the program writes is no typing: it offers no customers, and the total does not
    // follow it.
    const CustomerCompletion::ProgramWrites writing(m_customerCompletion);
    // Both guards end when the method returns, including the early return for line items.
    const QScopedValueRollback<bool> programWrites(m_programWrites, true);
    const FieldRow &row = fieldTable()[field];
    if (row.lineItem > 0) {
        // Line-item values go straight into the line window rather than into the editors.
        m_lineWindow->setValue(row.lineItem - 1, row.amount, text);
        return;
    }
    QWidget *widget = editor(field);
    // Choice lists are not written here; selectChoice sets them.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        setMemoText(memo, text);
}

void TForm1::setFieldLines(int field, const QStringList &lines)
{
    const CustomerCompletion::ProgramWrites writing(m_customerCompletion);
    // Only memo fields take lines; a call for any other field does nothing.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(editor(field)))
        setMemoLines(memo, lines);
}

QStringList TForm1::choiceEntries(int field) const
{
    QStringList entries;
    if (auto *list = qobject_cast<QComboBox *>(editor(field))) {
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
    }
    return entries;
}

void TForm1::selectChoice(int field, int index)
{
    if (auto *list = qobject_cast<QComboBox *>(editor(field)))
        list->setCurrentIndex(index);
}

void TForm1::moveCaretToStart(int field)
{
    QWidget *widget = editor(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setCursorPosition(0);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget)) {
        QTextCursor cursor = memo->textCursor();
        cursor.movePosition(QTextCursor::Start);
        memo->setTextCursor(cursor);
    }
}

QComboBox *TForm1::I_Signature() const
{
    return qobject_cast<QComboBox *>(editor(indexOf(Field::I_Signature)));
}

QComboBox *TForm1::O_Style() const
{
    return qobject_cast<QComboBox *>(editor(indexOf(Field::O_Style)));
}

void TForm1::decorateLabels()
{
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children) {
        // The tag property is set in createEditors. A missing property converts to 0, so untagged
        // objects are skipped.
        if (child->property("tag").toInt() != 1)
            continue;
        const QVariant caption = child->property("text");
        // Objects without a text property are skipped. For example, "Notes" becomes
        // "Notes\r\n(multiline)". Each call appends the mark again.
        if (caption.isValid())
            child->setProperty("text", caption.toString() + multilineMark());
    }
}

QString TForm1::M_DateiCaption() const
{
    return m_datei->title();
}

QString TForm1::M_DefloadCaption() const
{
    return m_defload->text();
}

QString TForm1::M_DefSaveCaption() const
{
    return m_defSave->text();
}

namespace {

// The save or load dialog as a question: the proposed name in, the chosen one out.
template <class Dialog> std::optional<QString> askFileName(Dialog *dialog, const QString &proposed)
{
    // Shared by TSaveMe and TLoadMe, which both offer setFileName and fileName.
    dialog->setFileName(proposed);
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->fileName();
}

} // namespace

std::optional<QString> TForm1::askSaveName(const QString &proposed)
{
    return askFileName(saveMe(), proposed);
}

std::optional<QString> TForm1::askLoadName(const QString &proposed)
{
    return askFileName(loadMe(), proposed);
}

std::optional<QString> TForm1::askPdfName(const QString &proposed)
{
    QFileDialog dialog(this, QStringLiteral("Export PDF"), proposed,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("ExportPdf"));
    return askOutputName(dialog, QStringLiteral("pdf"), MainHelpContext);
}

std::optional<QString> TForm1::askEInvoiceName(const QString &proposed)
{
    QFileDialog dialog(this, QStringLiteral("Export E-Invoice"), proposed,
                       QStringLiteral("ZUGFeRD/Factur-X PDF (*.pdf);;XRechnung XML (*.xml)"));
    dialog.setObjectName(QStringLiteral("ExportEInvoice"));
    // The suffixes follow the order of the filters: PDF first, then XML.
    suffixFollowsType(dialog, {QStringLiteral("pdf"), QStringLiteral("xml")});
    // The default suffix "pdf" matches the first filter, which is the one selected when the dialog
    // opens.
    return askOutputName(dialog, QStringLiteral("pdf"), MainHelpContext);
}

std::optional<QString> TForm1::askReceivedName(const QString &startFolder)
{
    QFileDialog dialog(this, QStringLiteral("View E-Invoice"), startFolder,
                       QStringLiteral("E-invoices (*.xml *.pdf);;All files (*)"));
    dialog.setObjectName(QStringLiteral("ViewEInvoice"));
    // Uses the View E-Invoice help page, so F1 in this dialog opens it.
    return askExistingName(dialog, ViewHelpContext);
}

JobResult TForm1::waitFor(ProcessJob &job, Wait wait)
{
    return waitWhileBusy(job, wait);
}

QString TForm1::printPdf(const QString &pdfPath, const QString &documentName, bool *printed)
{
    return printPdfWithModule(m_installation.printModule, pdfPath, documentName, this,
                              MainHelpContext, {}, printed);
}

// The dialogs are made at their first use: they read the data folder (and the About box the
// program's version) when they are created, which is after the window's start-up.
TSaveMe *TForm1::saveMe()
{
    if (!m_saveMe) {
        m_saveMe = new TSaveMe(m_installation.dataDir, this);
        // The dialog asks for the current captions of the File menu and of Save Default through
        // this callback.
        m_saveMe->setMenuCaptionSource([this] {
            return QStringList{M_DateiCaption(), M_DefSaveCaption()};
        });
    }
    return m_saveMe;
}

TLoadMe *TForm1::loadMe()
{
    if (!m_loadMe)
        m_loadMe = new TLoadMe(m_installation.dataDir, this);
    return m_loadMe;
}

TAbout *TForm1::about()
{
    if (!m_about)
        m_about = new TAbout(this, m_installation.workspaceDir);
    return m_about;
}

InvoiceFolder *TForm1::invoiceFolder()
{
    if (!m_invoiceFolder) {
        // The first call creates the folder, the number source, the refresh timer and its
        // connections; later calls only return the folder. Reading starts only when a caller calls
        // start().
        m_invoiceFolder = new InvoiceFolder(m_installation.dataDir, this);
        // New Invoice counts on from the numbers the list holds.
        m_listedNumbers =
            std::make_unique<ListedInvoiceNumbers>(*m_invoiceFolder, m_installation.dataDir);
        m_document.setInvoiceNumbers(m_listedNumbers.get());
        m_customerRefresh.setSingleShot(true);
        // The timer is single shot and is not restarted while active, so a burst of row signals
        // gives one refresh 200 ms after its first signal. For example, signals at 0, 50 and 150
        // ms give one refresh at 200 ms, and a signal at 250 ms starts the next one.
        m_customerRefresh.setInterval(200);
        connect(&m_customerRefresh, &QTimer::timeout, this,
                [this] { setCustomerInvoices(m_invoiceFolder->summaries()); });
        const auto refresh = [this] {
            if (!m_customerRefresh.isActive())
                m_customerRefresh.start();
        };
        connect(m_invoiceFolder, &InvoiceFolder::rowsAdded, this, refresh);
        connect(m_invoiceFolder, &InvoiceFolder::rowChanged, this, refresh);
        connect(m_invoiceFolder, &InvoiceFolder::rowRemoved, this, refresh);
        connect(m_invoiceFolder, &InvoiceFolder::complete, this, refresh);
    }
    return m_invoiceFolder;
}

InvoiceListWindow *TForm1::invoiceList()
{
    if (!m_invoiceList) {
        // Calling invoiceFolder() here also creates the folder and the number source if they do
        // not exist yet.
        m_invoiceList = new InvoiceListWindow(*invoiceFolder(), this);
        connect(m_invoiceList, &InvoiceListWindow::openRequested, this,
                [this](const QString &path) {
                    runCommand([this, &path] { m_document.openFile(path); });
                });
        connect(m_invoiceList, &InvoiceListWindow::markPaidRequested, this,
                [this](const QString &path, const QDate &date) {
                    runCommand([this, &path, &date] { m_document.markPaid(path, date); });
                });
        connect(m_invoiceList, &InvoiceListWindow::cancelRequested, this,
                [this](const QString &path) {
                    runCommand([this, &path] { m_document.cancelInvoiceFile(path); });
                });
        connect(m_invoiceList, &InvoiceListWindow::newFromRequested, this,
                [this](const QString &path) {
                    runCommand([this, &path] { m_document.newInvoiceFrom(path); });
                });
    }
    return m_invoiceList;
}

void TForm1::showVersions()
{
    const QString name = DateiName();
    if (name.isEmpty()) {
        showMessage(MessageKind::Information,
                    QStringLiteral("The invoice has no file yet, so it has no earlier versions."));
        return;
    }
    const QString path = m_document.filePath();
    // The window's fields are taken once and compared with each version in turn.
    const InvoiceFields now = fields();
    std::vector<VersionRow> rows;
    for (const InvoiceVersion &version : versionsOf(path)) {
        VersionRow row{version.path, version.savedAt, QString(), QStringList()};
        // A version that cannot be read keeps an empty total, and its failure text stands where
        // the differing fields would be.
        const LoadedInvoice read = readInvoiceFile(version.path, InvoiceFields(), {}, {}, false);
        if (read.failure) {
            row.differing = {read.failure->text};
        } else {
            row.total = read.fields.text(Field::I_Total);
            InvoiceFields kept = read.fields;
            // The signature's entry is the window's; a file without one names none.
            if (kept.text(Field::I_Signature).isEmpty())
                kept.setText(Field::I_Signature, now.text(Field::I_Signature));
            row.differing = differingFields(kept, now);
        }
        rows.push_back(row);
    }
    // Without any versions the user gets a message and no dialog opens.
    if (rows.empty()) {
        showMessage(MessageKind::Information,
                    QStringLiteral("There are no earlier versions of \"%1\".").arg(name));
        return;
    }
    VersionsDialog dialog(name, rows, this);
    connect(&dialog, &VersionsDialog::showRequested, this,
            [this](const QString &version) { runCommand([&] { m_output.showVersion(version); }); });
    connect(&dialog, &VersionsDialog::restoreRequested, this, [this](const QString &version) {
        runCommand([&] { m_document.restoreVersion(version); });
    });
    dialog.exec();
}

void TForm1::showInvoiceList()
{
    invoiceList()->showBeside(*this);
}

void TForm1::newInvoice()
{
    // Fetched first so that m_document has its number source before newInvoice runs.
    InvoiceFolder *folder = invoiceFolder();
    m_document.newInvoice();
    // The first New Invoice reads the numbers itself; from then on the list holds them.
    folder->start();
}

void TForm1::createCustomerCompletion()
{
    auto *name = qobject_cast<QPlainTextEdit *>(editor(indexOf(Field::C_Name)));
    // Requires createEditors to have made the C_Name memo.
    m_customerCompletion = new CustomerCompletion(name, *this);
    // The earlier invoices are read from the first typing on.
    connect(m_customerCompletion, &CustomerCompletion::typing, this, [this] {
        // Without a data folder, no earlier invoices are read.
        if (!m_installation.dataDir.isEmpty())
            invoiceFolder()->start();
    });
}

void TForm1::setCustomerInvoices(std::span<const InvoiceSummary> summaries)
{
    m_customerCompletion->setInvoices(summaries);
}

QCompleter *TForm1::customerCompleter() const
{
    return m_customerCompletion->completer();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in I_Subject are diverted; other memos go on to the base class.
    if (event->type() == QEvent::KeyPress && watched == editor(indexOf(Field::I_Subject)))
        return I_SubjectKeyDown(static_cast<QPlainTextEdit *>(watched),
                                static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::I_SubjectKeyDown(QPlainTextEdit *sender, QKeyEvent *event)
{
    // Any other key returns false, so the memo handles it as usual.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Enter always beeps and is always consumed, whether or not Ctrl is held.
    beep();
    // Plain Enter breaks no line; Ctrl+Enter types a line feed, which the memo takes.
    if (event->modifiers() & Qt::ControlModifier)
        sender->insertPlainText(QStringLiteral("\n"));
    return true;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The focus starts on the page tabs; without this mark the style draws it only after a
    // Tab key, and typing would seem to go nowhere.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Closing ends the program: unsaved changes are saved or given up first, as the user
    // answers; Cancel, or an error on the way, keeps the window open.
    bool mayClose = false;
    // mayClose starts as false, so the window stays open unless askToSaveChanges returns true.
    runCommand([&] { mayClose = m_document.askToSaveChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // closed is emitted only when the base class left the event accepted.
    if (event->isAccepted())
        emit closed();
}

} // namespace tv
