/*
 * Keeps the clock in force in one file-level pointer, and while it is null the system clock
 * answers. install swaps the pointer and returns the previous clock, which a test can install
 * again to restore it.
 */
#include "document/Clock.h"

namespace tv {

namespace {

Clock *current = nullptr;

} // namespace

Clock::~Clock() = default;

QDateTime Clock::currentDateTime()
{
    return (current ? *current : system()).now();
}

QDate Clock::currentDate()
{
    return currentDateTime().date();
}

QDateTime Clock::now() const
{
    return QDateTime::currentDateTime();
}

Clock *Clock::install(Clock *clock)
{
    Clock *previous = current ? current : &system();
    current = clock;
    return previous;
}

Clock &Clock::system()
{
    static Clock clock;
    return clock;
}

} // namespace tv
