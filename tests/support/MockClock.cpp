/*
 * Installs itself as the clock when built, keeps what install returned and puts that back when
 * destroyed; a date alone means noon of that day.
 */
#include "support/MockClock.h"

#include <QTime>

namespace tv {

MockClock::MockClock(const QDate &date) : MockClock(QDateTime(date, QTime(12, 0))) {}

MockClock::MockClock(const QDateTime &time) : m_time(time), m_replaced(install(this)) {}

MockClock::~MockClock()
{
    install(m_replaced);
}

} // namespace tv
