#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace tv {

enum class MessageKind
{
    Warning,
    Error,
    Information,
    Confirmation
};
enum class MessageButtons
{
    Ok,
    YesNo,
    YesNoCancel,
    YesCancel,
    // "Overwrite", "Save As..." and Cancel, answered Yes, No and Cancel.
    OverwriteSaveAsCancel,
    // "Open Read-Only" and Cancel, answered Yes and Cancel.
    OpenReadOnlyCancel,
    // "Cancellation...", "Save Anyway" and Cancel, answered Yes, No and Cancel.
    CancellationSaveAnywayCancel
};
// Cancel: the Cancel button, or the box was closed without a button (Esc, close box).
enum class MessageResult
{
    Ok,
    Yes,
    No,
    Cancel
};

struct MessageRequest
{
    MessageKind kind;
    QString title; // "Warning", "Error", "Information", "Confirm", or the error report's own
    QString text;
    MessageButtons buttons;
};

// A modal box over the active window. Default button OK, else Yes; no help button.
MessageResult showMessage(MessageKind kind, const QString &text,
                          MessageButtons buttons = MessageButtons::Ok);
MessageResult showMessage(const MessageRequest &request);

// The title of a kind: "Warning", "Error", "Information", "Confirm".
QString messageTitle(MessageKind kind);

// Tests route every box to an answerer instead of the screen; an empty function restores
// the real box.
using MessageAnswerer = std::function<MessageResult(const MessageRequest &)>;
void setMessageAnswerer(MessageAnswerer answerer);

} // namespace tv
