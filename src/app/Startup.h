#pragma once

#include "platform/Installation.h"

namespace tv {

class TForm1;

// What the process needs before anything else: a file size limit (RLIMIT_FSIZE) makes a
// write past it fail with EFBIG, which the save reports, instead of ending the program with
// SIGXFSZ and losing the edits.
void prepareProcess();

struct StartupResult
{
    // No style sheet was found: the program ends as soon as its message loop starts.
    bool terminationRequested = false;
};

// The main window's creation handler (FormCreate): the installation with its help file name,
// no document name, the caption, the signature and style-sheet lists, the label decoration,
// then "Default.xml" loaded or the fields reset. An error escaping it is shown in the error
// box and start-up goes on.
StartupResult startMainWindow(TForm1 &form, const Installation &installation);

// Shows the main window and runs the message loop until the window is closed, or ends at
// once when start-up requested termination. Returns the loop's exit code.
int runMessageLoop(TForm1 &form, const StartupResult &startup);

} // namespace tv
