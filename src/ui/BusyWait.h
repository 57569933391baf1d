#pragma once

#include "operations/CommandWindow.h"
#include "platform/JobResult.h"

namespace tv {

class ProcessJob;

// Runs a job while the program waits for it: the busy cursor shows, the windows go on
// painting but take no input, and Esc cancels. Waiting for a PDF shows a status after 300 ms.
// Returns when the job is done, with its result.
JobResult waitWhileBusy(ProcessJob &job, CommandWindow::Wait wait);

} // namespace tv
