#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tv {

class InvoiceFileList;

// The save dialog: the user chooses the bare name under which the invoice is saved in the
// data folder. It lists the invoice files already there, makes the name end in ".xml" and asks
// before an existing file or the template "Default.xml" would be replaced. It writes nothing:
// after the result Accepted the caller saves under fileName().
class TSaveMe : public QDialog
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
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void FormShow();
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
    void centreOnParent();

    QString m_dataDir;
    MenuCaptionSource m_menuCaptions;
    QLabel *m_label = nullptr;
    InvoiceFileList *m_fileList = nullptr;
    QLineEdit *m_fileName = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tv
