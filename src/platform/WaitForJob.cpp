/*
 * Starts the job and blocks in a local event loop until the finished signal hands over the result.
 */
#include "platform/WaitForJob.h"

#include "platform/ProcessJob.h"

#include <QEventLoop>

namespace tv {

JobResult waitForJob(ProcessJob &job, const std::function<void()> &whileWaiting)
{
    QEventLoop loop;
    JobResult result;
    bool done = false;
    QObject::connect(&job, &ProcessJob::finished, &loop, [&](const JobResult &outcome) {
        result = outcome;
        done = true;
        loop.quit();
    });
    job.start();
    // A job that reports inside start() has already quit a loop not yet running; exec() would then
    // wait for a signal already sent.
    if (!done) {
        if (whileWaiting)
            whileWaiting();
        loop.exec();
    }
    return result;
}

} // namespace tv
