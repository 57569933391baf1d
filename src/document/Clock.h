#pragma once

#include <QDate>
#include <QDateTime>

namespace tv {

// Where the program reads the current date and time, so that "today" is one place tests can
// control. The clock in force reads the system's; a test installs a subclass of its own
// (tests/support/MockClock) for as long as it needs a known day.
class Clock
{
public:
    virtual ~Clock();
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    // Local time.
    static QDateTime currentDateTime();
    static QDate currentDate();

protected:
    Clock() = default;

    virtual QDateTime now() const;

    // Makes clock the one in force and returns the one it replaces; null puts the system's
    // clock back. The caller keeps ownership.
    static Clock *install(Clock *clock);

private:
    static Clock &system();
};

} // namespace tv
