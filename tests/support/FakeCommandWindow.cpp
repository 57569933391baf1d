/*
 * Answers the File commands' questions without widgets. Each ask method first records what it
 * proposed in its own list, then answers through the matching Question, or with nullopt when none
 * is set. waitFor logs the kind of wait and then either hands back the next canned result or runs
 * the job to its end through waitForJob, calling whileWaiting during it. printPdf logs the
 * document name and reports printed only when there is no error and no cancel.
 */
#include "support/FakeCommandWindow.h"

#include "platform/ProcessJob.h"
#include "platform/WaitForJob.h"

namespace tv {
namespace {

// Records before asking, so a proposal is logged even when no question is set and the answer is a
// cancel.
std::optional<QString> ask(const FakeCommandWindow::Question &question, const QString &proposed,
                           QStringList &proposals)
{
    proposals.append(proposed);
    return question ? question(proposed) : std::nullopt;
}

} // namespace

std::optional<QString> FakeCommandWindow::askSaveName(const QString &proposed)
{
    return ask(saveName, proposed, saveProposals);
}

std::optional<QString> FakeCommandWindow::askLoadName(const QString &proposed)
{
    return ask(loadName, proposed, loadProposals);
}

std::optional<QString> FakeCommandWindow::askPdfName(const QString &proposed)
{
    return ask(pdfName, proposed, pdfProposals);
}

std::optional<QString> FakeCommandWindow::askEInvoiceName(const QString &proposed)
{
    return ask(eInvoiceName, proposed, eInvoiceProposals);
}

std::optional<QString> FakeCommandWindow::askReceivedName(const QString &startFolder)
{
    return ask(receivedName, startFolder, receivedFolders);
}

JobResult FakeCommandWindow::waitFor(ProcessJob &job, Wait wait)
{
    waits.append(wait);
    // Canned results are used oldest first, and the job is left as it is.
    if (!cannedResults.isEmpty())
        return cannedResults.takeFirst();
    return waitForJob(job, [&] {
        if (whileWaiting)
            whileWaiting(job);
    });
}

QString FakeCommandWindow::printPdf(const QString &pdfPath, const QString &documentName,
                                    bool *printed)
{
    printedDocuments.append(documentName);
    // With no printer the error is empty, so printing counts as done unless printCancelled is set.
    const QString error = printer ? printer(pdfPath) : QString();
    *printed = error.isEmpty() && !printCancelled;
    return error;
}

FakeCommandWindow::Question answering(const QString &answer)
{
    // Captures answer by value, so the Question keeps working after the argument is gone.
    return [answer](const QString &) -> std::optional<QString> { return answer; };
}

} // namespace tv
