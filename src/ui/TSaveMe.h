#pragma once

#include "ui/InvoiceFileDialog.h"

#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;

namespace tv {

// The save dialog: the user chooses the bare name under which the invoice is saved in the
// data folder. It lists the invoice files already there, makes the name end in ".xml" and asks
// before an existing file or the template "Default.xml" would be replaced. It writes nothing:
// after the result Accepted the caller saves under fileName().
class TSaveMe : public InvoiceFileDialog
{
    Q_OBJECT

public:
    // dataDir: the data folder, ending in "/".
    explicit TSaveMe(const QString &dataDir, QWidget *parent = nullptr);

    // The text of the name editor: the proposed name before showing, the chosen one after OK.
    QString fileName() const;
    void setFileName(const QString &name);

    // Gives the captions of the "&File" menu and its "Sa&ve Default" item, in that order and
    // as stored (ampersands included); asked each time the template question is put. Set by
    // whoever creates the dialog beside the main window.
    using MenuCaptionSource = std::function<QStringList()>;
    void setMenuCaptionSource(MenuCaptionSource source);

protected:
    void FormShow() override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormHide();
    void FileNameChange();
    void FileListSelectItem();
    void FileListClick();
    void FileListDblClick();
    void bOKClick();

private:
    void FormCreate();
    // Both return true when the key is swallowed.
    bool FileNameKeyDown(int key);
    bool FileNameKeyPress(const QString &text);
    void copySelectedCaption();

    MenuCaptionSource m_menuCaptions;
    QLineEdit *m_fileName = nullptr;
};

} // namespace tv
