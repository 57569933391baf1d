/*
 * Gives the abstract window interface its out-of-line, defaulted virtual destructor.
 */
#include "operations/CommandWindow.h"

namespace tv {

CommandWindow::~CommandWindow() = default;

} // namespace tv
