#pragma once

#include "support/TempProgramFolder.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <memory>

namespace tv {

// A data folder with files and a save or load dialog on it, shown without a modal loop, with
// the controls both dialogs have. Keys and clicks go in as the window system delivers them.
template <class Dialog> struct FileDialogFixture
{
    // Each file holds "<Invoice/>".
    explicit FileDialogFixture(const QStringList &files = {})
    {
        for (const QString &name : files)
            folder.putData(name, "<Invoice/>");
        dialog = std::make_unique<Dialog>(folder.dataDir());
        list = dialog->template findChild<QTreeWidget *>(QStringLiteral("FileList"));
        ok = dialog->template findChild<QPushButton *>(QStringLiteral("bOK"));
        cancel = dialog->template findChild<QPushButton *>(QStringLiteral("bCancel"));
    }

    bool open(const QString &name)
    {
        dialog->setFileName(name);
        dialog->show();
        return QTest::qWaitForWindowExposed(dialog.get());
    }

    // To the dialog's focused control.
    void press(Qt::Key key) { QTest::keyClick(dialog->windowHandle(), key); }

    // At a point of the list's viewport; a double click is two presses.
    void click(QPoint point)
    {
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          list->viewport()->mapTo(dialog.get(), point));
    }
    void doubleClick(QPoint point)
    {
        QTest::mouseDClick(dialog->windowHandle(), Qt::LeftButton, {},
                           list->viewport()->mapTo(dialog.get(), point));
    }

    TempProgramFolder folder;
    std::unique_ptr<Dialog> dialog;
    QTreeWidget *list = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
};

} // namespace tv
