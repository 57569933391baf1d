#pragma once

#include <QEventLoop>
#include <QObject>

#include <functional>

namespace tv {

// Starts a job (RenderJob, PdfJob) and waits for its finished(result) in a local event loop,
// so that windows go on painting. A job that fails to start reports at once, inside start().
// whileWaiting runs once the job is under way, just before the loop.
template <class Job, class Result>
Result waitForJob(Job &job, void (Job::*finished)(const Result &),
                  const std::function<void()> &whileWaiting = {})
{
    QEventLoop loop;
    Result result;
    bool done = false;
    QObject::connect(&job, finished, &loop, [&](const Result &outcome) {
        result = outcome;
        done = true;
        loop.quit();
    });
    job.start();
    if (!done) {
        if (whileWaiting)
            whileWaiting();
        loop.exec();
    }
    return result;
}

} // namespace tv
