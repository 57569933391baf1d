#pragma once

#include <QString>

namespace tv {

// The system's wording of an error number, stripped of characters below code 33 at both
// ends; "unknown error" when the system has no text.
QString SystemErrorText(int errorNumber);
// The same for the calling thread's errno.
QString SystemErrorText();

} // namespace tv
