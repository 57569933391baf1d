/*
 * Shows a modal message box of a given kind and button set and maps the clicked button back to an
 * Ok, Yes, No or Cancel result. Custom labels such as Overwrite or Open Read-Only are mapped onto
 * Yes and No, and anything other than a kept button, including Esc and the close box, becomes
 * Cancel. A test answerer, when set, receives the request with its title filled in and no box is
 * shown.
 */
#include "platform/MessageDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace tv {
namespace {

MessageAnswerer &answerer()
{
    // Empty until setMessageAnswerer() stores a function; an empty one means the real box is
    // shown.
    static MessageAnswerer instance;
    return instance;
}

// QMessageBox turns Esc and the close box into a click on its escape button (No in a
// question, OK in a box with OK alone); here both leave the box without a clicked button,
// so the caller sees Cancel.
class ModalMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    // Goes straight to QDialog's handler, skipping QMessageBox's, so no button counts as clicked.
    void closeEvent(QCloseEvent *event) override { QDialog::closeEvent(event); }
};

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

} // namespace

QString messageTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QString();
}

MessageResult showMessage(MessageKind kind, const QString &text, MessageButtons buttons)
{
    return showMessage(MessageRequest{kind, messageTitle(kind), text, buttons});
}

MessageResult showMessage(const MessageRequest &request)
{
    // A copy, so the caller's request keeps its empty title while the answerer and the box get the
    // kind's title.
    MessageRequest shown = request;
    if (shown.title.isEmpty())
        shown.title = messageTitle(shown.kind);
    if (answerer())
        return answerer()(shown);

    // With no active window the box has no parent.
    ModalMessageBox box(iconOf(shown.kind), shown.title, shown.text, QMessageBox::NoButton,
                        QApplication::activeWindow());
    // Texts such as "<no signature>" must show as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    // A button never added stays null, and the Cancel button is never stored, so clicking Cancel
    // matches none of these and falls through to Cancel.
    QPushButton *ok = nullptr;
    QPushButton *yes = nullptr;
    QPushButton *no = nullptr;
    switch (shown.buttons) {
    case MessageButtons::Ok:
        ok = box.addButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        yes = box.addButton(QMessageBox::Yes);
        no = box.addButton(QMessageBox::No);
        box.addButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesCancel:
        yes = box.addButton(QMessageBox::Yes);
        box.addButton(QMessageBox::Cancel);
        break;
    case MessageButtons::OverwriteSaveAsCancel:
        // Custom labels get roles for layout only; the result comes from which pointer they were
        // stored in, not from the role.
        yes = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::AcceptRole);
        no = box.addButton(QStringLiteral("&Save As..."), QMessageBox::ActionRole);
        box.addButton(QMessageBox::Cancel);
        break;
    case MessageButtons::OpenReadOnlyCancel:
        yes = box.addButton(QStringLiteral("Open &Read-Only"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        break;
    case MessageButtons::CancellationSaveAnywayCancel:
        yes = box.addButton(QStringLiteral("&Cancellation..."), QMessageBox::AcceptRole);
        no = box.addButton(QStringLiteral("Save &Anyway"), QMessageBox::ActionRole);
        box.addButton(QMessageBox::Cancel);
        break;
    }
    // Enter never overwrites another program's changes.
    box.setDefaultButton(shown.buttons == MessageButtons::OverwriteSaveAsCancel ? no
                         : ok != nullptr                                        ? ok
                                                                                : yes);
    box.exec();

    // Null after Esc or the close box, since neither clicks a button.
    QAbstractButton *clicked = box.clickedButton();
    if (clicked != nullptr) {
        if (clicked == ok)
            return MessageResult::Ok;
        if (clicked == yes)
            return MessageResult::Yes;
        if (clicked == no)
            return MessageResult::No;
    }
    return MessageResult::Cancel;
}

void setMessageAnswerer(MessageAnswerer answerer)
{
    // Qualified because the parameter named answerer hides the function of the same name.
    tv::answerer() = std::move(answerer);
}

} // namespace tv
