#include "ui/TForm1.h"

#include "document/AmountRules.h"
#include "base/Texts.h"
#include "document/Cents.h"
#include "einvoice/EInvoiceCheck.h"
#include "help/Help.h"
#include "help/HelpKey.h"
#include "invoices/CustomerDirectory.h"
#include "invoices/InvoiceFolder.h"
#include "platform/Beep.h"
#include "platform/ErrorReport.h"
#include "print/PrintClient.h"
#include "ui/AmountKeyFilter.h"
#include "ui/BusyWait.h"
#include "ui/EInvoicePage.h"
#include "ui/InvoiceListWindow.h"
#include "ui/MainWindowLayout.h"
#include "ui/MemoText.h"
#include "ui/MenuShortcutsFirst.h"
#include "ui/OutputFileDialog.h"
#include "ui/TAbout.h"
#include "ui/TLoadMe.h"
#include "ui/TSaveMe.h"
#include "ui/WindowFont.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeView>

#include <algorithm>
#include <limits>
#include <vector>

namespace tv {
namespace {

constexpr int ClientWidth = 497;
constexpr int ClientHeight = 500;
constexpr int MainHelpContext = 100;
constexpr int ViewHelpContext = 400; // the help's page on View E-Invoice
constexpr int PdfDialogWidth = 780;
constexpr int PdfDialogHeight = 460;
// Narrower, the list of invoices would hide most of its columns.
constexpr int MinimumListWidth = 620;

QString multilineMark()
{
    return QStringLiteral("\r\n(multiline)");
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent), m_commands(*this, *this, m_installation)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    setProperty(HelpKey::ContextProperty, MainHelpContext);

    createMenu();
    createPages();
    createEditors();
    createCustomerCompletion();

    setFixedSize(ClientWidth, ClientHeight + m_mainMenu->sizeHint().height());
}

TForm1::~TForm1() = default;

void TForm1::createPages()
{
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(QStringLiteral("PageControl1"));
    m_pageControl->setFixedSize(ClientWidth, ClientHeight);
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
    m_eInvoicePage->setData(data);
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
    showLineTextsOnEInvoicePage();
    const QLocale locale;
    const EInvoiceReview review =
        reviewEInvoice(fieldsFromEditors(*this), EInvoiceProfile::En16931, locale);
    QStringList figures;
    for (const RateFigures &rate : review.figures.rates) {
        figures.append(QStringLiteral("VAT %1 %: items %2, VAT %3")
                           .arg(localeRate(rate.rate, locale), localeCents(rate.items, locale),
                                localeCents(rate.vat, locale)));
    }
    figures.append(QStringLiteral("Net %1, VAT %2, gross %3")
                       .arg(localeCents(review.figures.net, locale),
                            localeCents(review.figures.vat, locale),
                            localeCents(review.figures.gross, locale)));
    m_eInvoicePage->showReview(figures.join(u'\n'), review.problems);
}

void TForm1::showLineTextsOnEInvoicePage()
{
    QStringList texts(LineItemCount);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].lineItem > 0 && !table[i].amount)
            texts[table[i].lineItem - 1] = fieldText(i);
    }
    m_eInvoicePage->setLineTexts(texts);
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
            edit->setMaxLength(std::numeric_limits<int>::max());
            editor = edit;
            break;
        }
        case FieldKind::Lines:
        case FieldKind::Text: {
            auto *memo = new QPlainTextEdit(page);
            setUpMemo(memo);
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
        if (auto *memo = qobject_cast<QPlainTextEdit *>(editor))
            layOutMemo(memo);
        m_editors[std::size_t(i)] = editor;
        stops.push_back({place.page, place.tabOrder, editor});

        auto *label = new QLabel(QString::fromLatin1(entry.label), page);
        label->setObjectName(QString::fromLatin1(place.label));
        label->setGeometry(place.labelBox.left, place.labelBox.top, place.labelBox.width,
                           place.labelBox.height);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (place.labelIsBuddy)
            label->setBuddy(editor);
        if (place.labelTag != 0)
            label->setProperty("tag", place.labelTag);
    }

    const ControlPlacement &todayPlace = todayButtonPlacement();
    m_today = new QPushButton(QStringLiteral("&today"), m_pages[std::size_t(todayPlace.page)]);
    m_today->setObjectName(QStringLiteral("bToday"));
    m_today->setGeometry(todayPlace.box.left, todayPlace.box.top, todayPlace.box.width,
                         todayPlace.box.height);
    m_today->setAutoDefault(false);
    connect(m_today, &QPushButton::clicked, this,
            [this] { runCommand([this] { bTodayClick(); }); });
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

    std::array<QLineEdit *, 5> lineAmounts{};
    QLineEdit *total = nullptr;
    for (int i = 0; i < FieldCount; ++i) {
        if (!table[i].amount)
            continue;
        auto *edit = qobject_cast<QLineEdit *>(m_editors[std::size_t(i)]);
        if (table[i].lineItem > 0)
            lineAmounts[std::size_t(table[i].lineItem - 1)] = edit;
        else
            total = edit;
    }
    new AmountKeyFilter(lineAmounts, total, this);

    // The e-invoice page follows every field: once per turn of the event loop, however many
    // fields a load or a key changed.
    m_eInvoiceReview.setSingleShot(true);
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
    // The empty invoice too has something to say.
    m_eInvoiceReview.start();

    std::sort(stops.begin(), stops.end(), [](const Stop &a, const Stop &b) {
        return a.page != b.page ? a.page < b.page : a.tabOrder < b.tabOrder;
    });
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (stops[i].page == stops[i - 1].page)
            setTabOrder(stops[i - 1].widget, stops[i].widget);
    }
}

QAction *TForm1::addMenuItem(QMenu *menu, const char *name, const QString &caption,
                             void (TForm1::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    menu->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, handler] { runCommand([this, handler] { (this->*handler)(); }); });
    return action;
}

void TForm1::createMenu()
{
    m_mainMenu = new QMenuBar(this);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(m_mainMenu);

    m_datei = m_mainMenu->addMenu(QStringLiteral("&File"));
    m_datei->setObjectName(QStringLiteral("M_Datei"));
    addMenuItem(m_datei, "M_Open", QStringLiteral("&Open"), &TForm1::M_OpenClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addMenuItem(m_datei, "M_NewInvoice", QStringLiteral("Ne&w Invoice"), &TForm1::M_NewInvoiceClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    addMenuItem(m_datei, "M_ViewEInvoice", QStringLiteral("View &E-Invoice..."),
                &TForm1::M_ViewEInvoiceClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    addMenuItem(m_datei, "M_Save", QStringLiteral("&Save"), &TForm1::M_SaveClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuItem(m_datei, "M_SaveAs", QStringLiteral("S&ave as..."), &TForm1::M_SaveAsClick)
        ->setShortcut(QKeySequence(Qt::Key_F12));
    addMenuItem(m_datei, "M_Invoices", QStringLiteral("Invoi&ces..."), &TForm1::M_InvoicesClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_datei->addSeparator()->setObjectName(QStringLiteral("N3"));
    addMenuItem(m_datei, "M_Show", QStringLiteral("Show &Invoice"), &TForm1::M_ShowClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addMenuItem(m_datei, "M_ExportPdf", QStringLiteral("E&xport PDF..."), &TForm1::M_ExportPdfClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    addMenuItem(m_datei, "M_ExportEInvoice", QStringLiteral("Export E-I&nvoice..."),
                &TForm1::M_ExportEInvoiceClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addMenuItem(m_datei, "M_SendMail", QStringLiteral("Send by E-&mail..."),
                &TForm1::M_SendMailClick);
    addMenuItem(m_datei, "M_Print", QStringLiteral("&Print..."), &TForm1::M_PrintClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    m_datei->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_defload =
        addMenuItem(m_datei, "M_Defload", QStringLiteral("&Load Default"), &TForm1::M_DefloadClick);
    m_defSave =
        addMenuItem(m_datei, "M_DefSave", QStringLiteral("Sa&ve Default"), &TForm1::M_DefSaveClick);
    m_datei->addSeparator()->setObjectName(QStringLiteral("N2"));
    addMenuItem(m_datei, "M_Reset", QStringLiteral("&Reset All"), &TForm1::M_ResetClick);

    m_hilfe = m_mainMenu->addMenu(QStringLiteral("&Help"));
    m_hilfe->setObjectName(QStringLiteral("M_Hilfe"));
    addMenuItem(m_hilfe, "M_Help", QStringLiteral("&Help"), &TForm1::M_HelpClick);
    addMenuItem(m_hilfe, "M_About", QStringLiteral("&About"), &TForm1::M_AboutClick);

    new MenuShortcutsFirst(m_mainMenu);
}

void TForm1::ClearAll()
{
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
    setWindowTitle(Texts::applicationTitle() + QStringLiteral(" - ") + shown);
}

void TForm1::LoadXML(const QString &datei)
{
    m_commands.load(datei);
}

bool TForm1::SaveXML(const QString &datei, bool isTemplate)
{
    return m_commands.save(datei, isTemplate);
}

void TForm1::setFields(const InvoiceFields &fields)
{
    textFieldsToEditors(*this, fields);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].kind != FieldKind::Choice)
            continue;
        const int index = choiceEntries(i).indexOf(fields.text(i));
        if (index >= 0)
            selectChoice(i, index);
    }
}

QString TForm1::fieldText(int field) const
{
    QWidget *widget = editor(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        return memoText(memo);
    if (auto *list = qobject_cast<QComboBox *>(widget))
        return list->currentText();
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
    // What the program writes is no typing: it offers no customers.
    const QScopedValueRollback writing(m_writingFields, true);
    QWidget *widget = editor(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        setMemoText(memo, text);
}

void TForm1::setFieldLines(int field, const QStringList &lines)
{
    const QScopedValueRollback writing(m_writingFields, true);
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
        if (child->property("tag").toInt() != 1)
            continue;
        const QVariant caption = child->property("text");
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
    if (m_pdfNameQuestion)
        return m_pdfNameQuestion(proposed);
    QFileDialog dialog(this, QStringLiteral("Export PDF"), proposed,
                       QStringLiteral("PDF files (*.pdf)"));
    dialog.setObjectName(QStringLiteral("ExportPdf"));
    return askOutputName(dialog);
}

std::optional<QString> TForm1::askEInvoiceName(const QString &proposed)
{
    if (m_eInvoiceNameQuestion)
        return m_eInvoiceNameQuestion(proposed);
    const QString pdfType = QStringLiteral("ZUGFeRD/Factur-X PDF (*.pdf)");
    const QString xmlType = QStringLiteral("XRechnung XML (*.xml)");
    QFileDialog dialog(this, QStringLiteral("Export E-Invoice"), proposed,
                       pdfType + QStringLiteral(";;") + xmlType);
    dialog.setObjectName(QStringLiteral("ExportEInvoice"));
    // The type follows the name: choosing the other type changes the extension typed.
    connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, xmlType](const QString &type) {
                const bool xml = type == xmlType;
                dialog.setDefaultSuffix(xml ? QStringLiteral("xml") : QStringLiteral("pdf"));
                auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                if (!name)
                    return;
                const QString from = xml ? QStringLiteral(".pdf") : QStringLiteral(".xml");
                QString text = name->text();
                if (text.endsWith(from, Qt::CaseInsensitive)) {
                    text.chop(from.size());
                    name->setText(text + (xml ? QStringLiteral(".xml") : QStringLiteral(".pdf")));
                }
            });
    return askOutputName(dialog);
}

std::optional<QString> TForm1::askReceivedName(const QString &startFolder)
{
    QFileDialog dialog(this, QStringLiteral("View E-Invoice"), startFolder,
                       QStringLiteral("E-invoices (*.xml *.pdf);;All files (*)"));
    dialog.setObjectName(QStringLiteral("ViewEInvoice"));
    // Qt's own dialog, as for Export PDF, so that F1 opens this program's help.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setProperty(HelpKey::ContextProperty, ViewHelpContext);
    dialog.resize(PdfDialogWidth, PdfDialogHeight);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> TForm1::askOutputName(QFileDialog &dialog)
{
    return tv::askOutputName(dialog, QStringLiteral("pdf"), MainHelpContext);
}

JobResult TForm1::waitFor(ProcessJob &job, Wait wait)
{
    return waitWhileBusy(job, wait);
}

QString TForm1::printPdf(const QString &pdfPath, const QString &documentName)
{
    return printPdfWithModule(m_installation.printModule, pdfPath, documentName, this,
                              MainHelpContext, m_printerQuestion);
}

// The dialogs are made at their first use: they read the data folder (and the About box the
// program's version) when they are created, which is after the window's start-up.
TSaveMe *TForm1::saveMe()
{
    if (!m_saveMe) {
        m_saveMe = new TSaveMe(m_installation.dataDir, this);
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
        m_invoiceFolder = new InvoiceFolder(m_installation.dataDir, this);
        // New Invoice counts on from the numbers the list holds.
        m_listedNumbers =
            std::make_unique<ListedInvoiceNumbers>(*m_invoiceFolder, m_installation.dataDir);
        m_commands.setInvoiceNumbers(m_listedNumbers.get());
        m_customerRefresh.setSingleShot(true);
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
        m_invoiceList = new InvoiceListWindow(*invoiceFolder(), this);
        connect(m_invoiceList, &InvoiceListWindow::openRequested, this,
                [this](const QString &path) {
                    runCommand([this, &path] { m_commands.openFile(path); });
                });
        connect(m_invoiceList, &InvoiceListWindow::markPaidRequested, this,
                [this](const QString &path, const QDate &date) {
                    runCommand([this, &path, &date] { m_commands.markPaid(path, date); });
                });
        connect(m_invoiceList, &InvoiceListWindow::newFromRequested, this,
                [this](const QString &path) {
                    runCommand([this, &path] { m_commands.newInvoiceFrom(path); });
                });
    }
    return m_invoiceList;
}

void TForm1::M_InvoicesClick()
{
    InvoiceListWindow *list = invoiceList();
    if (!list->isVisible()) {
        // Beside the main window: on its right, or on its left when the screen ends first;
        // on a screen too narrow for both, narrowed to the wider side as far as it stays usable.
        const QRect main = frameGeometry();
        QPoint place(main.right() + 1, main.top());
        if (const QScreen *screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            const int width = list->frameGeometry().width();
            const int frame = width - list->width();
            const int right = room.right() - main.right();
            const int left = main.left() - room.left();
            if (right < width && left >= width) {
                place.setX(main.left() - width);
            } else if (right < width) {
                const int side = std::max(right, left);
                list->resize(std::max(side, MinimumListWidth) - frame, list->height());
                const int narrowed = list->width() + frame;
                place.setX(right >= left ? std::min(main.right() + 1, room.right() + 1 - narrowed)
                                         : std::max(room.left(), main.left() - narrowed));
            }
        }
        list->move(place);
    }
    list->show();
    list->raise();
    list->activateWindow();
}

void TForm1::M_OpenClick()
{
    m_commands.open();
}

void TForm1::M_NewInvoiceClick()
{
    InvoiceFolder *folder = invoiceFolder();
    m_commands.newInvoice();
    // The first New Invoice reads the numbers itself; from then on the list holds them.
    folder->start();
}

void TForm1::M_ViewEInvoiceClick()
{
    m_commands.viewEInvoice();
}

void TForm1::M_SaveClick()
{
    m_commands.save();
}

void TForm1::M_SaveAsClick()
{
    m_commands.saveAs();
}

void TForm1::M_ShowClick()
{
    m_commands.showInvoice();
}

void TForm1::M_ExportPdfClick()
{
    m_commands.exportPdf();
}

void TForm1::M_ExportEInvoiceClick()
{
    m_commands.exportEInvoice();
}

void TForm1::M_SendMailClick()
{
    m_commands.sendByEmail();
}

void TForm1::M_PrintClick()
{
    m_commands.print();
}

void TForm1::M_DefloadClick()
{
    m_commands.loadDefault();
}

void TForm1::M_DefSaveClick()
{
    m_commands.saveDefault();
}

void TForm1::M_ResetClick()
{
    m_commands.resetAll();
}

void TForm1::M_HelpClick()
{
    showHelp(m_installation, MainHelpContext, nullptr);
}

void TForm1::M_AboutClick()
{
    about()->exec();
}

void TForm1::bTodayClick()
{
    setFieldText(indexOf(Field::I_InvoiceDate), todayText());
}

void TForm1::createCustomerCompletion()
{
    auto *name = qobject_cast<QPlainTextEdit *>(editor(indexOf(Field::C_Name)));
    m_customerModel = new QStandardItemModel(this);
    m_customerCompleter = new QCompleter(m_customerModel, this);
    m_customerCompleter->setObjectName(QStringLiteral("CustomerCompleter"));
    m_customerCompleter->setWidget(name);
    m_customerCompleter->setCompletionMode(QCompleter::PopupCompletion);
    m_customerCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    // A part of the name finds a customer: "meyer" finds "Bakery Meyer Ltd".
    m_customerCompleter->setFilterMode(Qt::MatchContains);
    // Matched against the name lines, shown with street and town to tell namesakes apart.
    m_customerCompleter->setCompletionRole(Qt::UserRole);
    m_customerCompleter->setModelSorting(QCompleter::UnsortedModel);
    m_customerCompleter->setMaxVisibleItems(8);
    // The completer sends a key in its list on to the memo before acting on it, and the memo
    // would take Enter as a line break: the list's own keys are handled first.
    m_customerCompleter->popup()->installEventFilter(this);
    connect(name, &QPlainTextEdit::textChanged, this, &TForm1::offerCustomers);
    connect(m_customerCompleter, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                // A click in the list; the index is the completer's, which passes the data on.
                chooseCustomer(index.data(Qt::UserRole + 1).toInt());
            });
}

void TForm1::setCustomerInvoices(std::span<const InvoiceSummary> summaries)
{
    m_customers = customerDirectory(summaries);
    m_customerModel->clear();
    for (std::size_t i = 0; i < m_customers.size(); ++i) {
        auto *item = new QStandardItem(m_customers[i].label());
        item->setData(m_customers[i].nameText(), Qt::UserRole);
        item->setData(int(i), Qt::UserRole + 1);
        item->setEditable(false);
        m_customerModel->appendRow(item);
    }
}

void TForm1::offerCustomers()
{
    if (m_writingFields)
        return;
    auto *name = qobject_cast<QPlainTextEdit *>(editor(indexOf(Field::C_Name)));
    const QTextCursor caret = name->textCursor();
    const QString typed = name->document()->firstBlock().text().trimmed();
    // Only while the user types in the first line, and only when it is their typing.
    if (!name->hasFocus() || caret.blockNumber() != 0 || typed.isEmpty()) {
        m_customerCompleter->popup()->hide();
        return;
    }
    // The earlier invoices are read from the first typing on.
    if (!m_installation.dataDir.isEmpty())
        invoiceFolder()->start();
    m_customerCompleter->setCompletionPrefix(typed);
    if (m_customerCompleter->completionCount() == 0) {
        m_customerCompleter->popup()->hide();
        return;
    }
    QRect below = name->cursorRect();
    below.setWidth(name->viewport()->width());
    below.moveLeft(0);
    m_customerCompleter->complete(below);
}

bool TForm1::customerPopupKey(QKeyEvent *event)
{
    QAbstractItemView *list = m_customerCompleter->popup();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid())
            return false;
        list->hide();
        chooseCustomer(current.data(Qt::UserRole + 1).toInt());
        return true;
    }
    case Qt::Key_Escape:
        list->hide();
        return true;
    default:
        return false;
    }
}

void TForm1::chooseCustomer(int row)
{
    if (row < 0 || std::size_t(row) >= m_customers.size())
        return;
    InvoiceFields fields = fieldsFromEditors(*this);
    m_customers[std::size_t(row)].fillFields(fields);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].group != FieldGroup::Customer)
            continue;
        if (table[i].kind == FieldKind::Lines)
            setFieldLines(i, fields.lines(i));
        else
            setFieldText(i, fields.text(i));
    }
    setEInvoiceData(fields.eInvoice());
    m_customerCompleter->popup()->hide();
    // The caret after the name's first line, where the user was typing.
    auto *name = qobject_cast<QPlainTextEdit *>(editor(indexOf(Field::C_Name)));
    QTextCursor caret = name->textCursor();
    caret.movePosition(QTextCursor::Start);
    caret.movePosition(QTextCursor::EndOfBlock);
    name->setTextCursor(caret);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_customerCompleter &&
        watched == m_customerCompleter->popup())
        return customerPopupKey(static_cast<QKeyEvent *>(event)) ||
               QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && watched == editor(indexOf(Field::I_Subject)))
        return I_SubjectKeyDown(static_cast<QPlainTextEdit *>(watched),
                                static_cast<QKeyEvent *>(event));
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::I_SubjectKeyDown(QPlainTextEdit *sender, QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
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
    runCommand([&] { mayClose = m_commands.askToSaveChanges(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace tv
