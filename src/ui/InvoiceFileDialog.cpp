/*
 * A fixed-size dialog base, 346 px wide with a height chosen by the caller, holding a wrapping
 * plain-text label, an InvoiceFileList, and OK and Cancel buttons placed 31 px above the bottom.
 * Cancel rejects; OK, the default button, gets no connection here. Each show from the application
 * centres the dialog on its parent's window and then calls FormShow.
 */
#include "ui/InvoiceFileDialog.h"

#include "help/HelpKey.h"
#include "ui/InvoiceFileList.h"
#include "ui/WindowFont.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace tv {

InvoiceFileDialog::InvoiceFileDialog(const QString &dataDir, const QString &name,
                                     const QString &title, int height, int helpContext,
                                     QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_dataDir(dataDir)
{
    setObjectName(name);
    setWindowTitle(title);
    setFixedSize(346, height);
    setFont(windowFont());
    setProperty(HelpKey::ContextProperty, helpContext);

    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(8, 8, 329, 57);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);

    m_fileList = new InvoiceFileList(this);
    m_fileList->setObjectName(QStringLiteral("FileList"));
    m_fileList->setGeometry(8, 72, 329, 177);

    const int buttonTop = height - 31;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("bOK"));
    m_ok->setGeometry(184, buttonTop, 75, 25);
    m_ok->setAutoDefault(true);
    m_ok->setDefault(true);

    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bCancel"));
    m_cancel->setGeometry(264, buttonTop, 75, 25);

    setTabOrder(m_fileList, m_ok);
    setTabOrder(m_ok, m_cancel);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void InvoiceFileDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing; only a
    // show() by the program re-centres the dialog and runs FormShow.
    if (event->spontaneous())
        return;
    centreOnParent();
    FormShow();
}

void InvoiceFileDialog::centreOnParent()
{
    const QWidget *owner = parentWidget();
    if (!owner)
        return;
    const QRect area = owner->window()->frameGeometry();
    const QSize frame = frameGeometry().size();
    // Centres frame on frame: for a parent frame centred at (500,400) and a 352×300 frame, the
    // dialog moves to (324,250).
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

} // namespace tv
