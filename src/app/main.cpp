#include "HelpKey.h"
#include "Startup.h"
#include "TForm1.h"
#include "Texts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(tv::Texts::applicationTitle());
    tv::installHelpKeyHandler(&app);

    // The dialogs read the window's data folder when they are first used.
    tv::TForm1 form;
    const tv::StartupResult startup =
        tv::startMainWindow(form, QCoreApplication::applicationFilePath());

    return tv::runMessageLoop(form, startup);
}
