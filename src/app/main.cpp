#include "HelpKey.h"
#include "Startup.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // No display name: Qt would append it to every window title.
    QApplication::setApplicationName(QStringLiteral("Tallyvane"));
    tv::installHelpKeyHandler(&app);

    // The main window comes first: the dialogs read its data folder when they are created.
    tv::TForm1 form;
    const tv::StartupResult startup =
        tv::startMainWindow(form, QCoreApplication::applicationFilePath());
    // Then the save dialog, the load dialog and the About box, in that order.
    form.createDialogs();

    return tv::runMessageLoop(form, startup);
}
