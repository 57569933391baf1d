#pragma once

#include "ui/InvoiceFileDialog.h"

#include <QString>

namespace tv {

// The load dialog: the user picks one of the invoice files of the data folder, the template
// "Default.xml" included. The current document's file is preselected. It reads no file: after
// the result Accepted the caller loads fileName().
class TLoadMe : public InvoiceFileDialog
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
    void FormShow() override;

private slots:
    void FileListSelectItem();
    void FileListDblClick();
    void bOKClick();

private:
    void FormCreate();

    QString m_fileName;
};

} // namespace tv
