#pragma once

#include "base/TallyvaneError.h"

namespace tv {

// A file the reader cannot decode or that is not well-formed. The message is one of the
// reader's fixed texts, e.g. "Missing close tag in element Invoice".
class XmlError : public TallyvaneError
{
public:
    using TallyvaneError::TallyvaneError;
};

} // namespace tv
