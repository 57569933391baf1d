#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tv {

// The About box: a borderless window cut to the shape of its mask, showing a picture with the
// product name, the program file's version and the maker's line. Created once at start-up,
// hidden, and shown modally on demand; OK (or Enter) closes it, Escape does nothing. The
// picture and the mask are decoded at the first showing, as most runs never show the box.
class TAbout : public QDialog
{
    Q_OBJECT

public:
    // parent: the main window, on which the box is centred each time it is shown.
    // workspaceDir: the user's workspace of an installed program, shown below the text;
    // empty for a program folder workspace, which the box does not mention.
    explicit TAbout(QWidget *parent = nullptr, const QString &workspaceDir = QString());

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Builds the text of Label1, once: the box shows the same text at every showing.
    void FormCreate();
    void loadPicture();

    QLabel *m_image1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_workspace = nullptr;
    QPushButton *m_button1 = nullptr;
    bool m_pictureLoaded = false;
};

} // namespace tv
