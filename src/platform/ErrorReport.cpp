/*
 * Turns an exception from a command handler into an error box, so that a failing command shows a
 * message and the program continues.
 */
#include "platform/ErrorReport.h"

#include "base/TallyvaneError.h"
#include "base/Texts.h"
#include "platform/MessageDialog.h"

#include <exception>

namespace tv {

QString errorReportText(const QString &message)
{
    // "Disk full" becomes "Disk full." but "Done!" stays as it is; an empty message becomes ".".
    if (!message.isEmpty() && message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

void runCommand(const std::function<void()> &command)
{
    QString message;
    try {
        command();
        return;
    } catch (const TallyvaneError &error) {
        // TallyvaneError is tried first for its own message; any other exception gets the generic
        // text.
        message = error.message();
    } catch (const std::exception &error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    showMessage(MessageRequest{MessageKind::Error, Texts::applicationTitle(),
                               errorReportText(message), MessageButtons::Ok});
}

} // namespace tv
