#pragma once

#include <functional>

namespace tv {

// The system's default beep for a rejected key.
void beep();

// Tests observe beeps; an empty function restores the real beep.
void setBeepHook(std::function<void()> hook);

} // namespace tv
