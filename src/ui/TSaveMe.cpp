#include "TSaveMe.h"

#include "Beep.h"
#include "InvoiceFileList.h"
#include "MessageDialog.h"
#include "SaveName.h"
#include "WindowFont.h"

#include <QFileInfo>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tv {

namespace {

const QString templateName = QStringLiteral("Default.xml");

} // namespace

TSaveMe::TSaveMe(const QString &dataDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("SaveMe"));
    setWindowTitle(QStringLiteral("Save"));
    setFixedSize(346, 319);
    setFont(windowFont());
    setProperty("helpContext", 300);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(8, 8, 329, 57);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);

    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("FileName"));
    m_fileName->setGeometry(8, 256, 329, 21);
    m_fileName->setToolTip(
        QStringLiteral("File name - with arrow up or down, you can choose from existing files"));
    m_fileName->installEventFilter(this);

    m_fileList = new InvoiceFileList(this);
    m_fileList->setObjectName(QStringLiteral("FileList"));
    m_fileList->setGeometry(8, 72, 329, 177);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("bOK"));
    m_ok->setGeometry(184, 288, 75, 25);
    m_ok->setAutoDefault(true);
    m_ok->setDefault(true);

    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    m_cancel->setGeometry(264, 288, 75, 25);

    setTabOrder(m_fileName, m_fileList);
    setTabOrder(m_fileList, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_fileName->setFocus();

    connect(m_fileName, &QLineEdit::textChanged, this, &TSaveMe::FileNameChange);
    connect(m_fileList, &QTreeWidget::itemSelectionChanged, this, &TSaveMe::FileListSelectItem);
    connect(m_fileList, &QTreeWidget::itemClicked, this, &TSaveMe::FileListClick);
    connect(m_fileList, &InvoiceFileList::listDoubleClicked, this, &TSaveMe::FileListDblClick);
    connect(m_ok, &QPushButton::clicked, this, &TSaveMe::bOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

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

void TSaveMe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TSaveMe::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

bool TSaveMe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_fileName && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (FileNameKeyDown(key->key()) || FileNameKeyPress(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TSaveMe::FormCreate()
{
    m_label->setText(QStringLiteral("The files will be saved in the directory \"%1\".\r\n"
                                    "The following files are already in this directory:\r\n")
                         .arg(m_dataDir));
    m_fileList->fill(m_dataDir, templateName);
    FileNameChange();
}

void TSaveMe::FormShow()
{
    centreOnParent();
    FormCreate();
    m_fileName->setFocus();
    m_fileName->selectAll();
}

void TSaveMe::FormHide()
{
    // The next showing starts in the name editor, whichever control had the focus.
    m_fileName->setFocus();
}

void TSaveMe::FileNameChange()
{
    m_ok->setEnabled(!m_fileName->text().isEmpty());
}

bool TSaveMe::FileNameKeyDown(int key)
{
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || m_fileList->topLevelItemCount() == 0)
        return false;
    QTreeWidgetItem *first = m_fileList->topLevelItem(0);
    m_fileList->setFocus();
    m_fileList->setCurrentItem(first);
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
    const QString caption = m_fileList->selectedCaption();
    if (!caption.isEmpty())
        m_fileName->setText(caption);
}

void TSaveMe::bOKClick()
{
    if (focusWidget() == m_fileList)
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
    if (name != m_fileName->text())
        m_fileName->setText(name);

    if (name == templateName) {
        const QStringList captions = m_menuCaptions ? m_menuCaptions() : QStringList();
        const QString question =
            QStringLiteral("You are about to replace the default-setting (just like the menu "
                           "\"%1/%2\"). Do you really want this?")
                .arg(captions.value(0), captions.value(1));
        if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
            MessageResult::Yes)
            accept();
        return;
    }

    if (QFileInfo(m_dataDir + name).isFile()) {
        const QString question = QStringLiteral("The file name \"%1\" already exists. Do you "
                                                "want to overwrite this file?")
                                     .arg(name);
        if (showMessage(MessageKind::Confirmation, question, MessageButtons::YesNo) ==
            MessageResult::Yes)
            accept();
        return;
    }

    accept();
}

void TSaveMe::centreOnParent()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    const QRect area = owner->window()->frameGeometry();
    const QSize frame = frameGeometry().size();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace tv
