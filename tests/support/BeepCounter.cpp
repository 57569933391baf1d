#include "BeepCounter.h"

#include "Beep.h"

namespace tv {

BeepCounter::BeepCounter()
{
    setBeepHook([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    setBeepHook({});
}

} // namespace tv
