#pragma once

#include "TallyvaneError.h"

namespace tv {

// An invoice file of the wrong form: no Invoice root or no style-sheet instruction.
// The loader handles it itself; it never leaves the load.
class EFormatErr : public TallyvaneError
{
public:
    using TallyvaneError::TallyvaneError;
};

} // namespace tv
