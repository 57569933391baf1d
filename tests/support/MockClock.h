#pragma once

#include "document/Clock.h"

#include <QDate>
#include <QDateTime>

namespace tv {

// A clock that stands still at a time the test chose, in force while it lives; the clock it
// replaced comes back with the destructor.
//
//   MockClock clock(QDate(2031, 3, 14));  // noon of that day, local time
//   ... the program's "today" is 14 March 2031 ...
//   clock.advanceDays(1);                 // and now the 15th
class MockClock : public Clock
{
public:
    explicit MockClock(const QDate &date);
    explicit MockClock(const QDateTime &time);
    ~MockClock() override;

    void setTime(const QDateTime &time) { m_time = time; }
    void advanceDays(int days) { m_time = m_time.addDays(days); }
    void advanceSeconds(qint64 seconds) { m_time = m_time.addSecs(seconds); }

protected:
    QDateTime now() const override { return m_time; }

private:
    QDateTime m_time;
    Clock *m_replaced = nullptr;
};

} // namespace tv
