#pragma once

#include <QString>

#include <functional>

namespace tv {

// The error box text: the message, with a full stop appended unless its last character's
// code is that of the full stop or lower.
QString errorReportText(const QString &message);

// Runs a command handler. An error escaping it is shown in an error box titled
// "Tallyvane" and the program goes on.
void runCommand(const std::function<void()> &command);

} // namespace tv
