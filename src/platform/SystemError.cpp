/*
 * Turns an error number into trimmed text through strerror_r. The two errorText overloads let one
 * call compile with either form of strerror_r the C library declares.
 */
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace tv {
namespace {

// strerror_r comes in two flavours: GNU returns the text, XSI fills the buffer.
[[maybe_unused]] const char *errorText(const char *result, const char *)
{
    return result;
}

[[maybe_unused]] const char *errorText(int result, const char *buffer)
{
    // The XSI form returns 0 on success; any other result gives nullptr, which becomes "unknown
    // error".
    return result == 0 ? buffer : nullptr;
}

} // namespace

QString systemErrorWording(const char *systemText)
{
    if (systemText == nullptr || *systemText == '\0')
        return QStringLiteral("unknown error");
    const QString message = QString::fromLocal8Bit(systemText);
    qsizetype begin = 0;
    qsizetype end = message.size();
    // Trims codes below 33, such as spaces and line ends, from both ends: " No such file\n" gives
    // "No such file".
    while (begin < end && message.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && message.at(end - 1).unicode() < 33)
        --end;
    return message.mid(begin, end - begin);
}

QString SystemErrorText(int errorNumber)
{
    char buffer[512] = {};
    return systemErrorWording(errorText(strerror_r(errorNumber, buffer, sizeof buffer), buffer));
}

QString SystemErrorText()
{
    // errno is copied first, before anything else can change it.
    const int errorNumber = errno;
    return SystemErrorText(errorNumber);
}

} // namespace tv
