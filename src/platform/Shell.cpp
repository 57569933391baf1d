/*
 * Opens a file through the desktop, or passes its path to a hook when one is set; the hook is a
 * function-local static shared by both functions.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

#include <utility>

namespace tv {
namespace {

std::function<void(const QString &)> &openHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

} // namespace

void openWithSystem(const QString &path)
{
    if (openHook())
        openHook()(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpenHook(std::function<void(const QString &path)> hook)
{
    openHook() = std::move(hook);
}

} // namespace tv
