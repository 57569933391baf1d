#include "TLoadMe.h"

#include "InvoiceFileList.h"
#include "WindowFont.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tv {

TLoadMe::TLoadMe(const QString &dataDir, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("LoadMe"));
    setWindowTitle(QStringLiteral("Load"));
    setFixedSize(346, 287);
    setFont(windowFont());
    setProperty("helpContext", 200);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(8, 8, 329, 57);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);

    m_fileList = new InvoiceFileList(this);
    m_fileList->setObjectName(QStringLiteral("FileList"));
    m_fileList->setGeometry(8, 72, 329, 177);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("bOK"));
    m_ok->setGeometry(184, 256, 75, 25);
    m_ok->setAutoDefault(true);
    m_ok->setDefault(true);
    m_ok->setEnabled(false);

    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    m_cancel->setGeometry(264, 256, 75, 25);

    setTabOrder(m_fileList, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_fileList, &QTreeWidget::itemSelectionChanged, this, &TLoadMe::FileListSelectItem);
    connect(m_fileList, &InvoiceFileList::listDoubleClicked, this, &TLoadMe::FileListDblClick);
    connect(m_ok, &QPushButton::clicked, this, &TLoadMe::bOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

void TLoadMe::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TLoadMe::FormCreate()
{
    m_label->setText(QStringLiteral("The files from the directory %1 are available to choose from:")
                         .arg(m_dataDir));
    m_fileList->fill(m_dataDir);
}

void TLoadMe::FormShow()
{
    centreOnParent();
    FormCreate();
    m_fileList->setFocus();
    if (m_fileList->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *chosen = m_fileList->findCaption(m_fileName);
    if (!chosen)
        chosen = m_fileList->topLevelItem(0);
    m_fileList->setCurrentItem(chosen);
    m_fileList->scrollToItem(chosen);
}

void TLoadMe::FileListSelectItem()
{
    m_ok->setEnabled(!m_fileList->selectedItems().isEmpty());
}

void TLoadMe::FileListDblClick()
{
    bOKClick();
}

void TLoadMe::bOKClick()
{
    const QString caption = m_fileList->selectedCaption();
    if (caption.isEmpty())
        return;
    m_fileName = caption;
    accept();
}

void TLoadMe::centreOnParent()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    const QRect area = owner->window()->frameGeometry();
    const QSize frame = frameGeometry().size();
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace tv
