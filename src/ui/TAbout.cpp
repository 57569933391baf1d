#include "ui/TAbout.h"

#include "base/Texts.h"
#include "ui/ModulVer.h"
#include "ui/WindowFont.h"

#include <QBitmap>
#include <QDir>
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

// The region of the mask's pixels that are not the mask colour (white).
QBitmap shapeFromMask(const QImage &mask)
{
    const QImage pixels = mask.convertToFormat(QImage::Format_RGB32);
    QImage shape(pixels.size(), QImage::Format_MonoLSB);
    shape.setColor(0, QColor(Qt::white).rgb()); // clear bit: cut away
    shape.setColor(1, QColor(Qt::black).rgb()); // set bit: visible
    shape.fill(0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if ((line[x] & 0xFFFFFF) != 0xFFFFFF)
                shape.setPixel(x, y, 1);
        }
    }
    return QBitmap::fromImage(shape);
}

} // namespace

TAbout::TAbout(QWidget *parent, const QString &workspaceDir)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(BoxWidth, BoxHeight);
    setFont(windowFont());

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setGeometry(0, 0, BoxWidth, BoxHeight);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(48, 48, 161, 89);
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_label1->setAutoFillBackground(false); // the picture shows behind the text

    if (!workspaceDir.isEmpty()) {
        // On the lined paper below the text; a long path loses its middle, the tool tip
        // holds it whole.
        m_workspace = new QLabel(this);
        m_workspace->setObjectName(QStringLiteral("Workspace"));
        m_workspace->setGeometry(40, 108, 196, 30);
        m_workspace->setTextFormat(Qt::PlainText);
        m_workspace->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The home folder as the user writes it, so the usual path fits whole.
        const QString home = QDir::homePath() + QLatin1Char('/');
        const QString shown = workspaceDir.startsWith(home)
                                  ? QStringLiteral("~/") + workspaceDir.mid(home.size())
                                  : workspaceDir;
        const QString path = m_workspace->fontMetrics().elidedText(shown, Qt::ElideMiddle, 196);
        m_workspace->setText(QStringLiteral("Workspace:\n") + path);
        m_workspace->setToolTip(workspaceDir);
    }

    m_button1 = new QPushButton(QStringLiteral("&OK"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(172, 8, 67, 25);
    m_button1->setDefault(true);
    connect(m_button1, &QPushButton::clicked, this, &QDialog::accept);
    m_button1->setFocus();

    FormCreate();
}

void TAbout::setVisible(bool visible)
{
    if (visible)
        loadPicture();
    QDialog::setVisible(visible);
}

void TAbout::loadPicture()
{
    if (m_pictureLoaded)
        return;
    m_pictureLoaded = true;
    m_image1->setPixmap(QPixmap(QStringLiteral(":/about/picture.png")));
    // Visible where the mask is not white; the rest of the box is neither drawn nor clickable.
    setMask(shapeFromMask(QImage(QStringLiteral(":/about/mask.png"))));
}

void TAbout::FormCreate()
{
    QString text = Texts::applicationTitle();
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
