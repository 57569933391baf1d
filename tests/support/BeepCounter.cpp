/*
 * Routes each beep into m_count while alive; the destructor clears the hook.
 */
#include "support/BeepCounter.h"

#include "platform/Beep.h"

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
