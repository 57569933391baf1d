#pragma once

#include <QString>

namespace tv {

// The system's wording of an error number, stripped of characters below code 33 at both
// ends; "unknown error" when the system has no text.
QString SystemErrorText(int errorNumber);
// The same for the calling thread's errno.
QString SystemErrorText();

// The rule applied to the text the system gave: "unknown error" for no text, otherwise the
// text stripped of characters below code 33 at both ends.
QString systemErrorWording(const char *systemText);

} // namespace tv
