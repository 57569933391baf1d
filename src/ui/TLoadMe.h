#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tv {

class InvoiceFileList;

// The load dialog: the user picks one of the invoice files of the data folder, the template
// "Default.xml" included. The current document's file is preselected. It reads no file: after
// the result Accepted the caller loads fileName().
class TLoadMe : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString FileName READ fileName WRITE setFileName)

public:
    // dataDir: the data folder, ending in "/".
    explicit TLoadMe(const QString &dataDir, QWidget *parent = nullptr);

    // Before showing, the name to preselect; after OK, the chosen file's bare name. Cancel
    // leaves it as it was set.
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void FormShow();
    void FileListSelectItem();
    void FileListDblClick();
    void bOKClick();

private:
    void FormCreate();
    void centreOnParent();

    QString m_dataDir;
    QString m_fileName;
    QLabel *m_label = nullptr;
    InvoiceFileList *m_fileList = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tv
