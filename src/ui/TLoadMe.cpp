/*
 * The load dialog lists the data folder's invoice files again at each showing and preselects the
 * remembered name. OK, or a double click on a row, takes the selected row's caption as fileName()
 * and accepts.
 */
#include "ui/TLoadMe.h"

#include "ui/InvoiceFileList.h"

#include <QLabel>
#include <QPushButton>

namespace tv {

TLoadMe::TLoadMe(const QString &dataDir, QWidget *parent)
    : InvoiceFileDialog(dataDir, QStringLiteral("LoadMe"), QStringLiteral("Load"), 287, 200, parent)
{
    // OK starts disabled; FileListSelectItem enables it once a row is selected.
    okButton()->setEnabled(false);

    connect(fileList(), &QTreeWidget::itemSelectionChanged, this, &TLoadMe::FileListSelectItem);
    connect(fileList(), &InvoiceFileList::listDoubleClicked, this, &TLoadMe::FileListDblClick);
    connect(okButton(), &QPushButton::clicked, this, &TLoadMe::bOKClick);

    FormCreate();
}

void TLoadMe::FormCreate()
{
    label()->setText(QStringLiteral("The files from the directory %1 are available to choose from:")
                         .arg(dataDir()));
    fileList()->fill(dataDir());
}

void TLoadMe::FormShow()
{
    FormCreate();
    InvoiceFileList *list = fileList();
    list->setFocus();
    // An empty list leaves nothing to preselect.
    if (list->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *chosen = list->findCaption(m_fileName);
    // When the remembered name is not listed, the first row is taken instead.
    if (!chosen)
        chosen = list->topLevelItem(0);
    list->setCurrentItem(chosen);
    list->scrollToItem(chosen);
}

void TLoadMe::FileListSelectItem()
{
    okButton()->setEnabled(!fileList()->selectedItems().isEmpty());
}

void TLoadMe::FileListDblClick()
{
    bOKClick();
}

void TLoadMe::bOKClick()
{
    const QString caption = fileList()->selectedCaption();
    // With no selection nothing changes and the dialog stays open.
    if (caption.isEmpty())
        return;
    m_fileName = caption;
    accept();
}

} // namespace tv
