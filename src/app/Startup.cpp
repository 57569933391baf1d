#include "app/Startup.h"

#include "app/Catalogues.h"
#include "base/Texts.h"
#include "platform/ErrorReport.h"
#include "platform/MessageDialog.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QComboBox>

#include <csignal>
#include <new>

namespace tv {
namespace {

void FormCreate(TForm1 &form, const Installation &workspace, StartupResult &result)
{
    // An installed program's workspace is the user's own, made at the first start. One that
    // others can change is not used at all: the window never learns of it.
    const WorkspaceState workspaceState = prepareWorkspace(workspace);
    if (workspaceState == WorkspaceState::NotPrivate) {
        form.SetDateiName(QString());
        form.setWindowTitle(Texts::applicationTitle());
        showMessage(MessageKind::Error,
                    QStringLiteral("Other users can change the workspace folder \"%1\", so it is "
                                   "not used. The program will therefore be terminated!")
                        .arg(workspace.workspaceDir));
        result.terminationRequested = true;
        return;
    }

    // The help file's name comes with the installation, which the window keeps.
    try {
        form.setInstallation(workspace);
    } catch (const std::bad_alloc &) {
        showMessage(MessageKind::Warning,
                    QStringLiteral("Can't load the help-file. Help will not be available."));
    }

    form.SetDateiName(QString());
    form.setWindowTitle(Texts::applicationTitle());

    if (workspaceState == WorkspaceState::NotMade)
        showMessage(MessageKind::Warning,
                    QStringLiteral("The workspace folder \"%1\" could not be created.")
                        .arg(workspace.workspaceDir));

    form.I_Signature()->clear();
    form.I_Signature()->addItems(signatureEntries(workspace.signatureDirs()));

    form.O_Style()->clear();
    form.O_Style()->addItems(styleEntries(workspace.styleDirs()));
    if (form.O_Style()->count() == 0) {
        form.O_Style()->addItem(Texts::noStyleSheet());
        showMessage(MessageKind::Error,
                    QStringLiteral(
                        "No style sheets were found! The program will therefore be terminated!"));
        // A request: the rest of start-up still runs, the loop ends as soon as it starts.
        result.terminationRequested = true;
    }

    form.decorateLabels();

    form.documentCommands().loadStartDocument();
}

} // namespace

void prepareProcess()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

StartupResult startMainWindow(TForm1 &form, const Installation &installation)
{
    StartupResult result;
    runCommand([&] { FormCreate(form, installation, result); });
    return result;
}

int runMessageLoop(TForm1 &form, const StartupResult &startup)
{
    // Closing the main window ends the program, also while help windows are open.
    QObject::connect(&form, &TForm1::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (startup.terminationRequested)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    form.show();
    return QApplication::exec();
}

} // namespace tv
