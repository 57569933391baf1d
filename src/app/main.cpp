#include "app/Startup.h"
#include "base/Texts.h"
#include "help/HelpKey.h"
#include "platform/Installation.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QStandardPaths>

int main(int argc, char *argv[])
{
    tv::prepareProcess();
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(tv::Texts::applicationTitle());
    // Everything installed beside the program, worked out once. The program file's path is
    // its real one (a link in /usr/bin resolved), so the bundled files are found beside it.
    const tv::Installation installation = tv::Installation::forProgramFile(
        QCoreApplication::applicationFilePath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    tv::installHelpKeyHandler(&app, installation);

    // The dialogs read the window's data folder when they are first used.
    tv::TForm1 form;
    const tv::StartupResult startup = tv::startMainWindow(form, installation);

    return tv::runMessageLoop(form, startup);
}
