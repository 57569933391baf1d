#include "ui/OutputFileDialog.h"

#include "help/HelpKey.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace tv {
namespace {

constexpr int DialogWidth = 780;
constexpr int DialogHeight = 460;

} // namespace

std::optional<QString> askOutputName(QFileDialog &dialog, const QString &defaultSuffix,
                                     int helpContext)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.setProperty(HelpKey::ContextProperty, helpContext);
    // Qt's default size cuts the list's columns off before the date.
    dialog.resize(DialogWidth, DialogHeight);
    if (auto *list = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace tv
