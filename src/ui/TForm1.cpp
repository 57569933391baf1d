#include "TForm1.h"

#include "AmountRules.h"
#include "Beep.h"
#include "ErrorReport.h"
#include "Help.h"
#include "HelpKey.h"
#include "InvoiceLoader.h"
#include "InvoiceRenderer.h"
#include "InvoiceSaver.h"
#include "MainWindowLayout.h"
#include "MemoText.h"
#include "MessageDialog.h"
#include "Shell.h"
#include "TAbout.h"
#include "TLoadMe.h"
#include "TSaveMe.h"
#include "WindowFont.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <limits>
#include <vector>

namespace tv {
namespace {

constexpr int ClientWidth = 497;
constexpr int ClientHeight = 500;
constexpr int MainHelpContext = 100;

QString templateName()
{
    return QStringLiteral("Default.xml");
}

QString multilineMark()
{
    return QStringLiteral("\r\n(multiline)");
}

// The characters a key press types. Tab moves the focus and Delete types nothing on the
// system the rules were made for, so neither is a typed character; control characters such
// as those of Ctrl+V or Esc are.
QString typedCharacters(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QString();
    default:
        return event->text();
    }
}

} // namespace

TForm1::TForm1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(windowFont());
    setProperty("helpContext", MainHelpContext);

    createMenu();
    createPages();
    createEditors();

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
    m_pageControl->setCurrentIndex(0);
    setCentralWidget(m_pageControl);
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
        const FieldSpec &entry = table[i];
        const ControlPlacement &place = placementOf(entry.name);
        QWidget *page = m_pages[std::size_t(place.page)];
        QWidget *editor = nullptr;
        switch (entry.kind) {
        case FieldKind::Line: {
            auto *edit = new QLineEdit(page);
            edit->setMaxLength(std::numeric_limits<int>::max());
            if (entry.amount)
                edit->installEventFilter(this);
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

    const ControlPlacement &todayPlace = placementOf("bToday");
    m_today = new QPushButton(QStringLiteral("&today"), m_pages[std::size_t(todayPlace.page)]);
    m_today->setObjectName(QStringLiteral("bToday"));
    m_today->setGeometry(todayPlace.box.left, todayPlace.box.top, todayPlace.box.width,
                         todayPlace.box.height);
    m_today->setAutoDefault(false);
    connect(m_today, &QPushButton::clicked, this,
            [this] { runCommand([this] { bTodayClick(); }); });
    stops.push_back({todayPlace.page, todayPlace.tabOrder, m_today});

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
    addMenuItem(m_datei, "M_Save", QStringLiteral("&Save"), &TForm1::M_SaveClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    addMenuItem(m_datei, "M_SaveAs", QStringLiteral("S&ave as..."), &TForm1::M_SaveAsClick)
        ->setShortcut(QKeySequence(Qt::Key_F12));
    m_datei->addSeparator()->setObjectName(QStringLiteral("N3"));
    addMenuItem(m_datei, "M_Show", QStringLiteral("Show &Invoice"), &TForm1::M_ShowClick)
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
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
}

void TForm1::ClearAll()
{
    writeTextFields(*this, resetInvoiceFields(QString(), QString()));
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
    setWindowTitle(QStringLiteral("Tallyvane") + QStringLiteral(" - ") + shown);
}

void TForm1::LoadXML(const QString &datei)
{
    loadInvoice(*this, datei);
}

bool TForm1::SaveXML(const QString &datei, bool isTemplate)
{
    return saveInvoice(fields(), datei, isTemplate);
}

QString TForm1::CorrectFloatString(const QString &inString) const
{
    return tv::CorrectFloatString(inString, localeDecimalSeparator());
}

void TForm1::setFields(const InvoiceFields &fields)
{
    writeTextFields(*this, fields);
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
    QWidget *widget = editor(field);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        setMemoText(memo, text);
}

void TForm1::setFieldLines(int field, const QStringList &lines)
{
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
    return qobject_cast<QComboBox *>(editor(requireField("I_Signature")));
}

QComboBox *TForm1::O_Style() const
{
    return qobject_cast<QComboBox *>(editor(requireField("O_Style")));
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

void TForm1::createDialogs()
{
    m_saveMe = new TSaveMe(m_workspace.dataDir, this);
    m_saveMe->setMenuCaptionSource([this] {
        return QStringList{M_DateiCaption(), M_DefSaveCaption()};
    });
    m_loadMe = new TLoadMe(m_workspace.dataDir, this);
    m_about = new TAbout(this);
}

void TForm1::M_OpenClick()
{
    if (!m_loadMe)
        return;
    m_loadMe->setFileName(m_dateiName);
    if (m_loadMe->exec() != QDialog::Accepted)
        return;
    const QString name = m_loadMe->fileName();
    LoadXML(m_workspace.dataDir + name);
    // Also after a failure the loader reported: the title shows what the user chose. A reader
    // error escaping the load skips this and leaves the document without a name.
    SetDateiName(name);
}

void TForm1::M_SaveClick()
{
    if (m_dateiName.isEmpty()) {
        M_SaveAsClick();
        return;
    }
    // Exactly the template's name; "default.xml" is an ordinary document.
    if (m_dateiName == templateName()) {
        M_DefSaveClick();
        return;
    }
    SaveXML(m_workspace.dataDir + m_dateiName, false);
}

void TForm1::M_SaveAsClick()
{
    if (!m_saveMe)
        return;
    m_saveMe->setFileName(m_dateiName);
    if (m_saveMe->exec() != QDialog::Accepted)
        return;
    // The title names the chosen file whatever the save's outcome.
    SetDateiName(m_saveMe->fileName());
    SaveXML(m_workspace.dataDir + m_dateiName, false);
}

void TForm1::M_ShowClick()
{
    if (m_dateiName.isEmpty()) {
        if (!m_saveMe)
            return;
        // A box closed without a button counts as No.
        if (showMessage(MessageKind::Confirmation,
                        QStringLiteral("The file must be saved before it can be displayed. Do you "
                                       "want to save the file?"),
                        MessageButtons::YesNo) != MessageResult::Yes)
            return;
        m_saveMe->setFileName(QString());
        if (m_saveMe->exec() != QDialog::Accepted)
            return;
        SetDateiName(m_saveMe->fileName());
        // The save warning already told the user; a page of an unsaved invoice would not
        // show what they see.
        if (!SaveXML(m_workspace.dataDir + m_dateiName, false))
            return;
    }
    // Browsers no longer apply an XSL style sheet to a file from disk, so the saved file is
    // rendered here and the page is handed to the system. Edits since the last save are not
    // in it; the invoice file itself is only read.
    const RenderResult page = renderInvoice(m_workspace.dataDir + m_dateiName, m_workspace.styleDir,
                                            renderedInvoiceDir());
    if (!page.ok) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("The invoice could not be displayed:\n%1").arg(page.error));
        return;
    }
    openWithSystem(page.htmlPath);
}

void TForm1::M_DefloadClick()
{
    LoadXML(m_workspace.dataDir + templateName());
}

void TForm1::M_DefSaveClick()
{
    // A box closed without a button counts as No: nothing overwrites the template unasked.
    if (showMessage(MessageKind::Confirmation,
                    QStringLiteral("Do you want to save the data as default?"),
                    MessageButtons::YesNo) != MessageResult::Yes)
        return;
    SetDateiName(templateName());
    SaveXML(m_workspace.dataDir + templateName(), true);
}

void TForm1::M_ResetClick()
{
    const QString question =
        QStringLiteral("Do you really want to start with a blank document?\n\nNote:\nThe initial "
                       "values can be retrieved by loading the default values in the menu "
                       "\"%1/%2\".")
            .arg(M_DateiCaption(), M_DefloadCaption());
    if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
        MessageResult::Yes)
        ClearAll();
}

void TForm1::M_HelpClick()
{
    showHelp(HelpKey::helpFile(), MainHelpContext, nullptr);
}

void TForm1::M_AboutClick()
{
    if (m_about)
        m_about->exec();
}

void TForm1::bTodayClick()
{
    setFieldText(requireField("I_InvoiceDate"), todayText());
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == editor(requireField("I_Total")))
            return I_TotalKeyPress(static_cast<QLineEdit *>(watched), key);
        if (watched == editor(requireField("I_Subject")))
            return I_SubjectKeyDown(static_cast<QPlainTextEdit *>(watched), key);
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            return I_Zeile1_WKeyPress(edit, key);
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::I_Zeile1_WKeyPress(QLineEdit *sender, QKeyEvent *event)
{
    const QString typed = typedCharacters(event);
    if (typed.isEmpty())
        return false;
    const QChar separator = localeDecimalSeparator();
    if (typed.size() == 1) {
        if (acceptAmountKey(typed.at(0), sender->text(), separator))
            return false; // the editor takes the key as usual
        beep();
        return true;
    }
    // Several characters from one key (a composed sequence): each is filtered on its own.
    for (QChar c : typed) {
        if (!acceptAmountKey(c, sender->text(), separator))
            beep();
        else if (c == u'\b')
            sender->backspace();
        else
            sender->insert(QString(c));
    }
    return true;
}

bool TForm1::I_TotalKeyPress(QLineEdit *sender, QKeyEvent *event)
{
    if (typedCharacters(event) != QStringLiteral(" "))
        return I_Zeile1_WKeyPress(sender, event);

    QStringList values;
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].amount && table[i].lineItem > 0)
            values.append(fieldText(i));
    }
    const QString total = computeTotal(values, localeDecimalSeparator());
    if (total != sender->text()) {
        sender->setText(total);
        sender->setCursorPosition(0);
    }
    return true;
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

void TForm1::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

} // namespace tv
