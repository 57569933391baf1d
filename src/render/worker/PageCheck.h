#pragma once

#include <QByteArray>
#include <QString>

namespace tv {

// Reads a written page as a browser reads it (an HTML5 parser) and says why it is not safe
// to show, or nothing: the security policy must be the first element of the head, with no
// element before it, no meta refresh anywhere and no <base> but baseUrl's.
QString unsafePageReason(const QByteArray &page, const QByteArray &baseUrl);

} // namespace tv
