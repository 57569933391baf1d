#include "app/Startup.h"
#include "document/Texts.h"
#include "help/HelpKey.h"
#include "platform/Installation.h"
#include "ui/TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    tv::prepareProcess();
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(tv::Texts::applicationTitle());
    // Everything installed beside the program, worked out once.
    const tv::Installation installation =
        tv::Installation::fromProgramFile(QCoreApplication::applicationFilePath());
    tv::installHelpKeyHandler(&app, installation);

    // The dialogs read the window's data folder when they are first used.
    tv::TForm1 form;
    const tv::StartupResult startup = tv::startMainWindow(form, installation);

    return tv::runMessageLoop(form, startup);
}
