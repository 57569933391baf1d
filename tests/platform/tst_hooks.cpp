/*
 * Checks the test hooks. BeepCounter counts beep() calls while it lives, and a hook set with
 * setBeepHook takes over from it instead of adding to it. OpenRecorder keeps the paths passed to
 * openWithSystem, in call order.
 */
#include "platform/Beep.h"
#include "support/BeepCounter.h"
#include "support/OpenRecorder.h"
#include "platform/Shell.h"

#include <QTest>

using namespace tv;

class TestHooks : public QObject
{
    Q_OBJECT

private slots:
    void beepsCounted();
    void openedPathsRecorded();
};

void TestHooks::beepsCounted()
{
    BeepCounter beeps;
    QCOMPARE(beeps.count(), 0);
    beep();
    beep();
    QCOMPARE(beeps.count(), 2);
    beeps.reset();
    beep();
    QCOMPARE(beeps.count(), 1);

    int outer = 0;
    setBeepHook([&outer] { ++outer; });
    beep();
    QCOMPARE(outer, 1);
    // Still one: the new hook replaced the counter's, so the counter no longer sees beeps. The
    // hook is cleared afterwards because it captures a local by reference.
    QCOMPARE(beeps.count(), 1);
    setBeepHook({});
}

void TestHooks::openedPathsRecorded()
{
    OpenRecorder opened;
    openWithSystem(QStringLiteral("/tmp/Program/Data/Rechnung 1.html"));
    openWithSystem(QStringLiteral("/tmp/Program/Data/b.html"));
    QCOMPARE(opened.paths(), (QStringList{QStringLiteral("/tmp/Program/Data/Rechnung 1.html"),
                                          QStringLiteral("/tmp/Program/Data/b.html")}));
}

QTEST_MAIN(TestHooks)
#include "tst_hooks.moc"
