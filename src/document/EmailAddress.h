#pragma once

#include <QString>

namespace tv {

// Whether address is a plain e-mail address, as the buyer's e-mail must be before it goes
// into an e-invoice or to the mail program: one "@" between a local part and a domain, neither
// empty, and no ":", "?", "&", blank or control character. The mail program reads anything
// more as a link of its own, with options such as files to attach.
bool isPlainEmailAddress(const QString &address);

} // namespace tv
