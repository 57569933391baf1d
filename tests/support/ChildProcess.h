#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/resource.h>

namespace tv {

// Runs a piece of the test in a forked copy of the test process, so that what it changes
// about the process (a file size limit, a lower user) ends with it. The body reports back
// as lines of text; the parent checks them. The body must not use QCOMPARE or QVERIFY: a
// failure in the child would not reach the test log.
//
//   ChildProcess::Options options;
//   options.fileSizeLimit = 100;
//   const ChildProcess::Result result = ChildProcess::run(options, [&] {
//       form.SaveXML(path, false);
//       return boxes.texts();
//   });
//   QVERIFY2(result.ok(), qPrintable(result.problem));
//   QCOMPARE(result.lines, QStringList{"..."});
class ChildProcess
{
public:
    struct Options
    {
        // RLIMIT_FSIZE in bytes for the child; SIGXFSZ is ignored there, so a write past it
        // fails with EFBIG, unless the signal is left to the body (which must then see to it
        // itself, as the program does).
        std::optional<rlim_t> fileSizeLimit;
        bool fileSizeSignalToBody = false;
        // Run as the unprivileged user and group 65534 when the test runs as root, so that
        // file permissions apply; a test run by another user keeps that user.
        bool dropRoot = false;
        // Seconds the parent waits before it kills the child.
        int timeoutSeconds = 240;
    };

    struct Result
    {
        bool ok() const { return problem.isEmpty(); }

        QStringList lines; // what the body returned
        QString problem;   // empty when the child ran the body and exited normally
        long maxRssKb = 0; // the child's peak resident memory
    };

    static Result run(const Options &options, const std::function<QStringList()> &body);
};

} // namespace tv
