#pragma once

#include "platform/JobResult.h"

#include <functional>

namespace tv {

class ProcessJob;

// Starts a job and waits for its result in a local event loop, so that windows go on
// painting; the one way the program waits for a job. A job that fails to start reports at
// once, inside start(). whileWaiting runs once the job is under way, just before the loop.
JobResult waitForJob(ProcessJob &job, const std::function<void()> &whileWaiting = {});

} // namespace tv
