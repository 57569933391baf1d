#pragma once

namespace tv {

// Counts the beeps while it lives instead of sounding them; the destructor restores the
// real beep.
//
//   BeepCounter beeps;
//   QTest::keyClick(edit, Qt::Key_Period);
//   QCOMPARE(beeps.count(), 1);
class BeepCounter
{
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter &) = delete;
    BeepCounter &operator=(const BeepCounter &) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};

} // namespace tv
