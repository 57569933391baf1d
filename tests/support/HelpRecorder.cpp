/*
 * Installs a help hook that appends each request to m_calls while the recorder lives, and sets an
 * empty hook on destruction.
 */
#include "support/HelpRecorder.h"

#include "help/Help.h"

namespace tv {

HelpRecorder::HelpRecorder()
{
    setHelpHook([this](const QString &helpFile, int context, QWidget *owner) {
        m_calls.append(Call{helpFile, context, owner});
    });
}

HelpRecorder::~HelpRecorder()
{
    setHelpHook({});
}

} // namespace tv
