/*
 * Routes beep() through a replaceable hook, falling back to QApplication::beep() while it is
 * empty.
 */
#include "platform/Beep.h"

#include <QApplication>

#include <utility>

namespace tv {
namespace {

std::function<void()> &beepHook()
{
    // Created on first use and shared by both functions.
    static std::function<void()> hook;
    return hook;
}

} // namespace

void beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

} // namespace tv
