#pragma once

#include "operations/SavedState.h"
#include "platform/Claim.h"
#include "platform/FileStamp.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tv {

class CommandWindow;
class InvoiceEditors;
class InvoiceNumbers;
struct Installation;

// The commands on the invoice in the window and its file: open, save, new, mark paid, the
// template, reset, and the questions about unsaved changes. They reach the window only
// through its editors and the CommandWindow, so they run alike behind the real window and in
// tests. On a folder that several programs share, the invoice being edited and the number New
// Invoice proposed are claimed (Data/.locks/, Data/.numbers/), so that no other program edits
// the same file or proposes the same number; a file another program edits opens read-only.
class DocumentCommands
{
public:
    // The installation is read at each command; all three must outlive the commands.
    DocumentCommands(InvoiceEditors &editors, CommandWindow &window,
                     const Installation &installation);

    void open();
    // Open for a file chosen elsewhere (the list of invoices): the same question about unsaved
    // changes, then the file at path, named by its last part.
    void openFile(const QString &path);
    // The three saves are true when the file was written; false when the user stopped or a
    // failure has been reported.
    bool save();
    bool saveAs();
    void loadDefault();
    bool saveDefault();
    void resetAll();

    // File > New Invoice: after the unsaved-changes question, the template as Load Default
    // loads it with the number after the highest of the invoice numbers (the template's
    // number when none ends in digits) and today's date; unnamed, so Save asks for a name.
    // What it proposes counts as unchanged.
    void newInvoice();
    // The same, keeping the customer, the line items, the texts and the e-invoice data of the
    // invoice file at path; its number, date, paid date and name are not kept. Nothing
    // changes when that file cannot be read; a reader error escapes as Open's does.
    void newInvoiceFrom(const QString &path);
    // Stores date as the paid date of the invoice file at path, replacing the file as Save
    // does; every other byte stays as Save would write it from the file. When that file is
    // the one in the window, the window's field is set and the window saved, after asking to
    // save its unsaved changes with it. True when written; a reader error escapes as Open's
    // does, with nothing written.
    bool markPaid(const QString &path, const QDate &date);
    // After the invoice in the window left the program (exported, printed, sent): the first
    // time, its file records today as the day it was issued. A failure to write is reported.
    void markIssued();
    // The same for the invoice file at path, whether or not the window holds it (a message
    // the mail program took after the window moved on); a file not in the window gains the
    // day as Mark paid's gains its date.
    void markIssued(const QString &path);
    // File > Cancel Invoice: after the unsaved-changes question, a new unsaved invoice that
    // cancels the one in the window as its file holds it (cancellationOf()), with the next
    // number and today's date. Refused with a warning when the invoice has no file yet or a
    // cancellation of it exists.
    void cancelInvoice();
    // The same for the invoice file at path (the list's selected invoice).
    void cancelInvoiceFile(const QString &path);
    // Makes the kept version at versionPath the invoice's file again, the file's present bytes
    // kept as a version first, and shows it in the window; after the unsaved-changes question.
    // True when restored; a failure has been reported.
    bool restoreVersion(const QString &versionPath);

    // Where New Invoice finds the numbers given so far; by default the invoice files in Data/.
    // The source must outlive the commands; null puts the default back.
    void setInvoiceNumbers(const InvoiceNumbers *numbers) { m_numbers = numbers; }

    // Start-up: "Default.xml" loaded when it is a file, else every field reset; the document
    // has no name either way.
    void loadStartDocument();

    // Before the invoice in the window is replaced or the window closes: unsaved changes are
    // saved as Save does, given up, or the command stops, as the user answers. True when the
    // command may go on.
    bool askToSaveChanges();
    // Before an invoice leaves the program (shown, exported, printed, sent): its file must
    // hold what the window shows, so an unnamed or changed invoice is saved after a question.
    // True when the file is up to date; false when the user stopped or a failure has been
    // reported.
    bool saveBeforeOutput();
    // The fields differ from what was last loaded, saved or reset.
    bool hasUnsavedChanges() const { return m_savedState.differs(); }
    // The full path of the invoice's file in the data folder; meaningful once it has a name.
    QString filePath() const;

    // Load and save by full path; the document's name is the caller's. Each shows what
    // happened; load() is true when the fields hold the file, save() when the file was
    // written. A reader error leaves load() with every field reset. What they leave in the
    // editors counts as unchanged. Saving over the file the window last read or wrote asks
    // first when another program has changed it since (Overwrite, Save As..., Cancel).
    bool load(const QString &path);
    bool save(const QString &path, bool isTemplate);

private:
    QString pathOf(const QString &name) const;
    // Load Default's load: the template, never paid.
    void loadTemplate();
    // The next number and today's date into a new invoice, which then counts as unchanged.
    void proposeNumberAndDate();
    // The path names the file open in the window.
    bool isOpenInWindow(const QString &path) const;

    // A claim on a file for editing, and whether the user chose to open it read-only.
    struct Editing
    {
        QString path; // the invoice file's, absolute
        Claim claim;
        bool readOnly = false;
    };
    // Before the window takes the file at path: its claim, or read-only after a question when
    // another program edits it; nothing when the user cancelled.
    std::optional<Editing> askToEdit(const QString &path);
    // The window now edits the file the claim is for.
    void adopt(Editing editing);
    // The invoice in the window is given up: its claims end, it is no longer read-only.
    void releaseDocument();
    // Refuses, with a warning, a save over a file that is open read-only here or edited by
    // another program.
    bool mayWrite(const QString &path);
    bool isReadOnly(const QString &path) const;
    // What the window knows of path now holds it as the program last read or wrote it.
    void stampFile(const QString &path);
    enum class OverChanges
    {
        Write,
        SaveElsewhere,
        Stop
    };
    // Before path is written: whether another program changed it since the window read or
    // wrote it, and if so what the user wants.
    OverChanges askAboutChangesOnDisk(const QString &path) const;
    // Before an invoice is saved as path: when another invoice file holds its number, the
    // user is asked, naming that file; No brings the number field forward. True when the save
    // may go on.
    bool numberMayBeSaved(const QString &path, const InvoiceFields &fields);
    // Before an issued invoice's file is replaced by other content (the paid date aside): the
    // user is asked to write a cancellation instead. True when the save may go on.
    bool issuedMayChange(const QString &path, const InvoiceFields &fields);
    // The invoice file at path as a cancellation in the window, unsaved.
    void startCancellationOf(const QString &path);

    InvoiceEditors &m_editors;
    CommandWindow &m_window;
    const Installation &m_installation;
    SavedState m_savedState;
    const InvoiceNumbers *m_numbers = nullptr;
    Claim m_fileClaim;   // the invoice file the window edits
    Claim m_numberClaim; // the number New Invoice proposed, until it is saved or given up
    QString m_readOnlyPath;
    // The file the window last read or wrote, as it was then.
    QString m_stampedPath;
    std::optional<FileStamp> m_stamp;
};

} // namespace tv
