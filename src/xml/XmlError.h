#pragma once

#include "base/TallyvaneError.h"

#include <QString>
#include <QStringView>

namespace tv {

// A file the reader cannot decode or that is not well-formed. The message is one of the
// reader's fixed texts, e.g. "Missing close tag in element Invoice".
class XmlError : public TallyvaneError
{
public:
    using TallyvaneError::TallyvaneError;
};

// A name or value of the file as a message quotes it: after 100 characters the rest is left
// out and "…" marks the cut, so that a file with a huge name still gives a short message.
QString quotedInMessage(QStringView text);

} // namespace tv
