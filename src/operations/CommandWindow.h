#pragma once

#include "platform/JobResult.h"

#include <QString>

#include <optional>

namespace tv {

class ProcessJob;

// What the File commands need of the window besides its editors: the questions for a file
// name, waiting while a job runs, and printing. The main window implements it; tests use a
// fake.
class CommandWindow
{
public:
    virtual ~CommandWindow();

    // A bare file name in the data folder, proposing one; nothing when the user cancelled.
    // The save question has settled the name's form and any replacing with the user.
    virtual std::optional<QString> askSaveName(const QString &proposed) = 0;
    virtual std::optional<QString> askLoadName(const QString &proposed) = 0;
    // Where the PDF goes, proposing a full path; a full path, or nothing when cancelled. The
    // question settles any replacing with the user.
    virtual std::optional<QString> askPdfName(const QString &proposed) = 0;
    // Where the e-invoice goes, proposing a full path ending in ".pdf"; the user may choose
    // a ".pdf" (ZUGFeRD/Factur-X) or an ".xml" (XRechnung) name. A full path, or nothing.
    virtual std::optional<QString> askEInvoiceName(const QString &proposed) = 0;
    // A received e-invoice to view, an XML or a PDF, the question starting in startFolder; a
    // full path, or nothing when cancelled.
    virtual std::optional<QString> askReceivedName(const QString &startFolder) = 0;

    // What the user waits for: a page comes at once, a PDF takes a second or more and the
    // user is told what runs.
    enum class Wait
    {
        Page,
        Pdf
    };
    // Runs the job to its end while the user waits: the window takes no input, Esc cancels.
    virtual JobResult waitFor(ProcessJob &job, Wait wait) = 0;

    // Prints a PDF file after asking for the printer; an empty text when printed or
    // cancelled, else the reason why not; printed tells which.
    virtual QString printPdf(const QString &pdfPath, const QString &documentName,
                             bool *printed) = 0;

    // The invoice in the window is open read-only, as another program edits its file: the
    // title says so.
    virtual void showReadOnly(bool readOnly) = 0;

    // The captions of the "&File" menu and its "&Load Default" item, as stored, for the reset
    // question.
    virtual QString fileMenuCaption() const = 0;
    virtual QString loadDefaultCaption() const = 0;
};

} // namespace tv
