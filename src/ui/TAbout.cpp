#include "TAbout.h"

#include "ModulVer.h"

#include <QBitmap>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace tv {

namespace {

constexpr int BoxWidth = 250;
constexpr int BoxHeight = 180;

QString versionText(const TModuleVersion &v)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v.FileVersionMS >> 16)
        .arg(v.FileVersionMS & 0xFFFF)
        .arg(v.FileVersionLS >> 16)
        .arg(v.FileVersionLS & 0xFFFF);
}

} // namespace

TAbout::TAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(BoxWidth, BoxHeight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, BoxWidth, BoxHeight);
    m_image1->setPixmap(QPixmap(QStringLiteral(":/about/picture.png")));

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(48, 48, 161, 89);
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_label1->setAutoFillBackground(false); // the picture shows behind the text

    m_button1 = new QPushButton(QStringLiteral("&OK"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(172, 8, 67, 25);
    m_button1->setDefault(true);
    connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
    m_button1->setFocus();

    // Visible where the mask is not white; the rest of the box is neither drawn nor clickable.
    const QImage mask(QStringLiteral(":/about/mask.png"));
    setMask(QBitmap::fromImage(mask.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskOutColor)));

    FormCreate();
}

void TAbout::FormCreate()
{
    QString text = QStringLiteral("Tallyvane");
    TModuleVersion version{};
    if (GetModuleVersion(version))
        text += QStringLiteral(" V") + versionText(version);
    text += QStringLiteral("\r\n\r\n") + tr("A program by Velmora");
    m_label1->setText(text);
}

void TAbout::showEvent(QShowEvent *event)
{
    if (QWidget *main = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = main->frameGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    QDialog::showEvent(event);
}

void TAbout::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape does not close the box.
    if (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tv
