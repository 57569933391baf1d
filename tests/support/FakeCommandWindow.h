#pragma once

#include "operations/CommandWindow.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tv {

// The window as the File commands see it, without widgets: each question answers through a
// function (none: the user cancels), jobs run to their end in an event loop, and what was
// asked is recorded.
//
//   FakeCommandWindow window;
//   window.saveName = [](const QString &) { return QStringLiteral("a.xml"); };
//   DocumentCommands document(editors, window, installation);
class FakeCommandWindow : public CommandWindow
{
public:
    using Question = std::function<std::optional<QString>(const QString &proposed)>;

    std::optional<QString> askSaveName(const QString &proposed) override;
    std::optional<QString> askLoadName(const QString &proposed) override;
    std::optional<QString> askPdfName(const QString &proposed) override;
    std::optional<QString> askEInvoiceName(const QString &proposed) override;
    std::optional<QString> askReceivedName(const QString &startFolder) override;
    JobResult waitFor(ProcessJob &job, Wait wait) override;
    QString printPdf(const QString &pdfPath, const QString &documentName, bool *printed) override;
    void showReadOnly(bool shown) override { readOnly = shown; }
    QString fileMenuCaption() const override { return fileMenu; }
    QString loadDefaultCaption() const override { return loadDefault; }

    Question saveName;
    Question loadName;
    Question pdfName;
    Question eInvoiceName;
    Question receivedName; // given the folder the question starts in
    // Handed back in turn instead of running the jobs, which are then never started: for
    // tests in a forked child, where no process should be started.
    QList<JobResult> cannedResults;
    // Runs once the job is under way, before the wait (e.g. to cancel it).
    std::function<void(ProcessJob &job)> whileWaiting;
    // Prints; none: printing succeeds.
    std::function<QString(const QString &pdfPath)> printer;
    // The print dialog is cancelled: nothing printed, no error.
    bool printCancelled = false;
    QString fileMenu = QStringLiteral("&File");
    QString loadDefault = QStringLiteral("&Load Default");

    QStringList saveProposals;
    QStringList loadProposals;
    QStringList pdfProposals;
    QStringList eInvoiceProposals;
    QStringList receivedFolders;
    QList<Wait> waits;
    QStringList printedDocuments;
    bool readOnly = false;
};

// A question that always gives answer.
FakeCommandWindow::Question answering(const QString &answer);

} // namespace tv
