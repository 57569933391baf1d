/*
 * The save dialog refills its list of the data folder's files at each showing, and picking a row
 * copies its caption into the name editor. OK runs the editor's text through checkSaveName, asks
 * before the template or an existing file or link would be replaced, and accepts only then. In the
 * editor, Up and Down jump to the first listed file, and a path separator is refused with a beep.
 */
#include "ui/TSaveMe.h"

#include "base/Texts.h"
#include "document/SaveName.h"
#include "platform/Beep.h"
#include "platform/MessageDialog.h"
#include "ui/InvoiceFileList.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tv {

TSaveMe::TSaveMe(const QString &dataDir, QWidget *parent)
    : InvoiceFileDialog(dataDir, QStringLiteral("SaveMe"), QStringLiteral("Save"), 319, 300, parent)
{
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("FileName"));
    m_fileName->setGeometry(8, 256, 329, 21);
    m_fileName->setToolTip(
        QStringLiteral("File name - with arrow up or down, you can choose from existing files"));
    // The dialog filters the editor's key presses itself in eventFilter.
    m_fileName->installEventFilter(this);

    // The name editor leads the tab order and has the focus.
    setTabOrder(m_fileName, fileList());
    m_fileName->setFocus();

    connect(m_fileName, &QLineEdit::textChanged, this, &TSaveMe::FileNameChange);
    connect(fileList(), &QTreeWidget::itemSelectionChanged, this, &TSaveMe::FileListSelectItem);
    connect(fileList(), &QTreeWidget::itemClicked, this, &TSaveMe::FileListClick);
    connect(fileList(), &InvoiceFileList::listDoubleClicked, this, &TSaveMe::FileListDblClick);
    connect(okButton(), &QPushButton::clicked, this, &TSaveMe::bOKClick);

    FormCreate();
}

QString TSaveMe::fileName() const
{
    return m_fileName->text();
}

void TSaveMe::setFileName(const QString &name)
{
    m_fileName->setText(name);
}

void TSaveMe::setMenuCaptionSource(MenuCaptionSource source)
{
    m_menuCaptions = std::move(source);
}

void TSaveMe::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Only a hide caused by the program, such as accept or reject closing the dialog, resets the
    // focus; one from the window system does not.
    if (!event->spontaneous())
        FormHide();
}

bool TSaveMe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fileName && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Up and Down are tried before the separator test; a swallowed key never reaches the
        // editor.
        if (FileNameKeyDown(key->key()) || FileNameKeyPress(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSaveMe::FormCreate()
{
    label()->setText(QStringLiteral("The files will be saved in the directory \"%1\".\r\n"
                                    "The following files are already in this directory:\r\n")
                         .arg(dataDir()));
    fileList()->fill(dataDir(), Texts::templateFileName());
    // Sets OK's state from the current name, which the refill leaves untouched; at construction no
    // textChanged has fired yet.
    FileNameChange();
}

void TSaveMe::FormShow()
{
    FormCreate();
    m_fileName->setFocus();
    // With everything selected, typing replaces the proposed name at once.
    m_fileName->selectAll();
}

void TSaveMe::FormHide()
{
    // The next showing starts in the name editor, whichever control had the focus.
    m_fileName->setFocus();
}

void TSaveMe::FileNameChange()
{
    okButton()->setEnabled(!m_fileName->text().isEmpty());
}

bool TSaveMe::FileNameKeyDown(int key)
{
    // Other keys, or an empty list, fall through to the editor.
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || fileList()->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem *first = fileList()->topLevelItem(0);
    // The focus moves to the list, so further arrow keys walk its rows and each new selection
    // copies its caption back through FileListSelectItem.
    fileList()->setFocus();
    fileList()->setCurrentItem(first);
    m_fileName->setText(first->text(0));
    return true;
}

bool TSaveMe::FileNameKeyPress(const QString &text)
{
    // A separator would name a file outside the data folder.
    if (text != QLatin1String("\\") && text != QLatin1String("/"))
        return false;
    beep();
    return true;
}

void TSaveMe::FileListSelectItem()
{
    copySelectedCaption();
}

void TSaveMe::FileListClick()
{
    copySelectedCaption();
}

void TSaveMe::FileListDblClick()
{
    copySelectedCaption();
    bOKClick();
}

void TSaveMe::copySelectedCaption()
{
    const QString caption = fileList()->selectedCaption();
    // An empty caption, as with no selection, leaves the typed name alone.
    if (!caption.isEmpty())
        m_fileName->setText(caption);
}

void TSaveMe::bOKClick()
{
    // With the list focused, the selected row's caption is taken first, so OK names the row the
    // user sees.
    if (focusWidget() == fileList())
        copySelectedCaption();
    const SaveName checked = checkSaveName(m_fileName->text());
    // OK is disabled for an empty name; a double click beside the rows must not get round it.
    if (checked.verdict == SaveName::Verdict::Empty)
        return;
    if (checked.verdict == SaveName::Verdict::Refused) {
        showMessage(MessageKind::Warning, checked.warning);
        return;
    }
    const QString name = checked.name;
    // The editor is rewritten only when the check changed the name, such as adding the ".xml"
    // ending.
    if (name != m_fileName->text())
        m_fileName->setText(name);

    // This test comes before the existence test, so replacing the template asks only this question
    // although the file exists.
    if (name == Texts::templateFileName()) {
        // Without a caption source both captions are empty, since value() gives an empty string
        // for a missing index.
        const QStringList captions = m_menuCaptions ? m_menuCaptions() : QStringList();
        const QString question =
            QStringLiteral("You are about to replace the default-setting (just like the menu "
                           "\"%1/%2\"). Do you really want this?")
                .arg(captions.value(0), captions.value(1));
        if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
            MessageResult::Yes)
            accept();
        // Answering No keeps the dialog open for another name.
        return;
    }

    // A symbolic link is asked about too, dangling or not: the name is taken, and saving
    // refuses to write over a link.
    const QFileInfo existing(dataDir() + name);
    if (existing.isFile() || existing.isSymLink()) {
        const QString question = QStringLiteral("The file name \"%1\" already exists. Do you "
                                                "want to overwrite this file?")
                                     .arg(name);
        if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
            MessageResult::Yes)
            accept();
        // Answering No keeps the dialog open for another name.
        return;
    }

    // A name not yet taken needs no question.
    accept();
}

} // namespace tv
