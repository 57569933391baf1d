#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace tv {

class InvoiceFileList;

// What the save and the load dialog have in common: a fixed-size box on the data folder with
// a label and the invoice file list at the top, OK and Cancel in the bottom right corner, the
// window font and a help context. It centres on its parent's window each time it is shown;
// Cancel rejects. What the list and OK do is the subclass's.
class InvoiceFileDialog : public QDialog
{
    Q_OBJECT

protected:
    // dataDir: the data folder, ending in "/". The buttons sit 31 pixels above the bottom edge.
    InvoiceFileDialog(const QString &dataDir, const QString &name, const QString &title, int height,
                      int helpContext, QWidget *parent);

    const QString &dataDir() const { return m_dataDir; }
    QLabel *label() const { return m_label; }
    InvoiceFileList *fileList() const { return m_fileList; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    void showEvent(QShowEvent *event) override;
    // Called after centring at each showing the program asks for (not the window system's).
    virtual void FormShow() = 0;

private:
    void centreOnParent();

    QString m_dataDir;
    QLabel *m_label = nullptr;
    InvoiceFileList *m_fileList = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tv
