/*
 * Lists the kept versions of an invoice, one row per VersionRow in the order given, and turns the
 * user's choice into a signal that carries that version's path. The path is stored as user data in
 * column 0 of each row. currentPath reads it back from the current row, and every action goes
 * through currentPath. Show and activating a row emit showRequested and leave the dialog open.
 * Restore emits restoreRequested and then closes with accept, and Close rejects without a signal.
 */
#include "ui/VersionsDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tv {

VersionsDialog::VersionsDialog(const QString &fileName, const std::vector<VersionRow> &rows,
                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Versions"));
    setWindowTitle(QStringLiteral("Versions"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(
        QStringLiteral("Earlier versions of \"%1\", as they were before each save:").arg(fileName),
        this);
    layout->addWidget(caption);

    m_table = new QTreeWidget(this);
    m_table->setObjectName(QStringLiteral("VersionTable"));
    m_table->setRootIsDecorated(false);
    m_table->setHeaderLabels({QStringLiteral("Replaced on"), QStringLiteral("Total"),
                              QStringLiteral("Differs from the invoice now in")});
    // A default-constructed QLocale follows the default locale, so the dates appear in the user's
    // short format.
    const QLocale locale;
    for (const VersionRow &row : rows) {
        auto *item = new QTreeWidgetItem(m_table);
        item->setText(0, locale.toString(row.savedAt, QLocale::ShortFormat));
        item->setText(1, row.total);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, row.differing.isEmpty() ? QStringLiteral("nothing")
                                                 : row.differing.join(QStringLiteral(", ")));
        // The tooltip repeats the list so it can be read in full when the column cuts it off.
        item->setToolTip(2, item->text(2));
        item->setData(0, Qt::UserRole, row.path);
    }
    m_table->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // The first row starts out current, so Show and Restore work without a click first. With no
    // rows there is nothing to select, and both buttons stay disabled.
    if (m_table->topLevelItemCount() > 0)
        m_table->setCurrentItem(m_table->topLevelItem(0));
    caption->setBuddy(m_table);
    layout->addWidget(m_table, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *show = buttons->addButton(QStringLiteral("&Show"), QDialogButtonBox::ActionRole);
    QPushButton *restore =
        buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::ActionRole);
    show->setObjectName(QStringLiteral("ShowVersion"));
    restore->setObjectName(QStringLiteral("RestoreVersion"));
    show->setEnabled(!rows.empty());
    restore->setEnabled(!rows.empty());
    connect(show, &QPushButton::clicked, this, [this] {
        if (!currentPath().isEmpty())
            emit showRequested(currentPath());
    });
    connect(m_table, &QTreeWidget::itemActivated, this,
            [this] { emit showRequested(currentPath()); });
    connect(restore, &QPushButton::clicked, this, [this] {
        if (currentPath().isEmpty())
            return;
        emit restoreRequested(currentPath());
        // accept runs after the emit, so a directly connected slot still sees the dialog open.
        accept();
    });
    // Only the Close button carries the reject role, so only Close ends up in reject. Show and
    // Restore are handled by their own lambdas.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(620, 320);
}

QString VersionsDialog::currentPath() const
{
    const QTreeWidgetItem *item = m_table->currentItem();
    // Returns an empty path when no row is current. The Show and Restore handlers treat an empty
    // path as nothing to act on.
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

} // namespace tv
