/*
 * Prepares a QFileDialog owned by the caller for saving or opening, runs it modally and turns the
 * answer into an optional path. Each asker first sets the accept mode and then calls setUp. setUp
 * switches to Qt's own dialog, records the help context and sizes the dialog and its columns.
 * chosen then runs the dialog. suffixFollowsType connects to the dialog's filter changes, so the
 * default suffix and the typed name follow the chosen file type.
 */
#include "ui/OutputFileDialog.h"

#include "help/HelpKey.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace tv {
namespace {

constexpr int DialogWidth = 780;
constexpr int DialogHeight = 460;

void setUp(QFileDialog &dialog, int helpContext)
{
    // Set before the findChild below, because only Qt's own widget dialog contains the tree view
    // it looks for.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProperty(HelpKey::ContextProperty, helpContext);
    // Qt's default size cuts the list's columns off before the date.
    dialog.resize(DialogWidth, DialogHeight);
    // Takes the first tree view found; without one, the columns keep Qt's sizing. Only the name
    // column stretches and the rest fit their contents, so the last column is no longer widened to
    // fill the row.
    if (auto *list = dialog.findChild<QTreeView *>()) {
        QHeaderView *header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}

std::optional<QString> chosen(QFileDialog &dialog)
{
    // A cancelled dialog and an accepted one with nothing selected both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

std::optional<QString> askOutputName(QFileDialog &dialog, const QString &defaultSuffix,
                                     int helpContext)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    setUp(dialog, helpContext);
    return chosen(dialog);
}

std::optional<QString> askExistingName(QFileDialog &dialog, int helpContext)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    setUp(dialog, helpContext);
    return chosen(dialog);
}

void suffixFollowsType(QFileDialog &dialog, const QStringList &suffixes)
{
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixes](const QString &type) {
                         // Finds the type's position among the name filters and uses it as an
                         // index into suffixes. For example, the second of "ZUGFeRD/Factur-X PDF
                         // (*.pdf);;XRechnung XML (*.xml)" gives index 1, which is "xml". An index
                         // outside suffixes changes nothing.
                         const int index = dialog.nameFilters().indexOf(type);
                         if (index < 0 || index >= suffixes.size())
                             return;
                         const QString suffix = suffixes.at(index);
                         dialog.setDefaultSuffix(suffix);
                         // "fileNameEdit" is the object name of the name field in Qt's own dialog.
                         // When no such field is found, only the default suffix changes.
                         auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                         if (!name)
                             return;
                         QString text = name->text();
                         // Changes only a name that ends in one of the other listed suffixes,
                         // compared without regard to case. For example, "inv.PDF" becomes
                         // "inv.xml" when XML is chosen. A name with no listed suffix, or already
                         // ending in the chosen one, stays as typed.
                         for (const QString &other : suffixes) {
                             const QString from = QLatin1Char('.') + other;
                             if (other != suffix && text.endsWith(from, Qt::CaseInsensitive)) {
                                 text.chop(from.size());
                                 name->setText(text + QLatin1Char('.') + suffix);
                                 return;
                             }
                         }
                     });
}

} // namespace tv
