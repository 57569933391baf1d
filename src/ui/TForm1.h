#pragma once

#include "document/InvoiceFields.h"
#include "invoices/InvoiceSummary.h"
#include "operations/CommandWindow.h"
#include "operations/DocumentCommands.h"
#include "operations/InvoiceEditors.h"
#include "operations/OutputCommands.h"
#include "platform/Installation.h"

#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAction;
class QComboBox;
class QCompleter;
class QLineEdit;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tv {

class AmountKeyFilter;
class CustomerCompletion;
class EInvoicePage;
class InvoiceNumbers;
class InvoiceFolder;
class InvoiceListWindow;
class LineWindow;
class TAbout;
class TLoadMe;
class TSaveMe;

// The main window: the invoice's editors on three tab pages and the main menu. The editors
// are the invoice; there is no document object beside them.
class TForm1 : public QMainWindow, public InvoiceEditors, public CommandWindow
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Every field back to its reset value, then no document name.
    void ClearAll() override;
    // Stores the document name (no test) and retitles the window "Tallyvane - " + name.
    void SetDateiName(const QString &datName) override;
    QString DateiName() const override { return m_dateiName; }

    // Load and save by full path; the name of the document is the caller's.
    void LoadXML(const QString &datei);
    // True when the file was written; a failure has been reported.
    bool SaveXML(const QString &datei, bool isTemplate);
    // All fields at once.
    InvoiceFields fields() const { return fieldsFromEditors(*this); }
    // Writes every field; a choice field selects the first entry equal to its text.
    void setFields(const InvoiceFields &fields);

    QString fieldText(int field) const override;
    QStringList fieldLines(int field) const override;
    void setFieldText(int field, const QString &text) override;
    void setFieldLines(int field, const QStringList &lines) override;
    QStringList choiceEntries(int field) const override;
    void selectChoice(int field, int index) override;
    void moveCaretToStart(int field) override;
    EInvoiceData eInvoiceData() const override;
    void setEInvoiceData(const EInvoiceData &data) override;
    void showField(int field) override;
    std::vector<LineItem> lineItems() const override;
    void setLineItems(const std::vector<LineItem> &lines) override;
    QString paidOnText() const override;
    void setPaidOnText(const QString &text) override;

    // The invoices whose customers the first Name line offers while the user types; the
    // customers are taken at once.
    void setCustomerInvoices(std::span<const InvoiceSummary> summaries);
    // The completion of the first Name line, for tests.
    QCompleter *customerCompleter() const;

    // The editor of a field (QLineEdit, QPlainTextEdit or QComboBox).
    QWidget *editor(int field) const { return m_editors[std::size_t(field)]; }
    QComboBox *I_Signature() const;
    QComboBox *O_Style() const;

    const Installation &installation() const { return m_installation; }
    void setInstallation(const Installation &installation) { m_installation = installation; }
    DocumentCommands &documentCommands() { return m_document; }
    OutputCommands &outputCommands() { return m_output; }

    // The save dialog, the load dialog and the About box, owned by this window, on which they
    // centre; each is created hidden at its first use.
    TSaveMe *saveMe();
    TLoadMe *loadMe();
    TAbout *about();
    // The invoice files of the data folder, read from the first use on, and the window that
    // lists them, made at its first showing.
    InvoiceFolder *invoiceFolder();
    InvoiceListWindow *invoiceList();

    // Appends "\r\n(multiline)" to the caption of every child whose "tag" property is 1.
    void decorateLabels();

    // Menu captions as stored, ampersands included.
    QString M_DateiCaption() const;
    QString M_DefloadCaption() const;
    QString M_DefSaveCaption() const;

    // What the File commands ask of the window.
    std::optional<QString> askSaveName(const QString &proposed) override;
    std::optional<QString> askLoadName(const QString &proposed) override;
    std::optional<QString> askPdfName(const QString &proposed) override;
    std::optional<QString> askEInvoiceName(const QString &proposed) override;
    std::optional<QString> askReceivedName(const QString &startFolder) override;
    JobResult waitFor(ProcessJob &job, Wait wait) override;
    QString printPdf(const QString &pdfPath, const QString &documentName, bool *printed) override;
    void showReadOnly(bool readOnly) override;
    QString fileMenuCaption() const override { return M_DateiCaption(); }
    QString loadDefaultCaption() const override { return M_DefloadCaption(); }

signals:
    // The window was closed; the program ends with it.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The figures and the check on the e-invoice page, from the fields as they are now.
    void reviewEInvoicePage();
    void closeEvent(QCloseEvent *event) override;

private:
    void createPages();
    void createEditors();
    void createMenu();
    // A menu item that runs command as every command runs (errors reported, nothing escapes).
    QAction *addMenuItem(QMenu *menu, const char *name, const QString &caption,
                         std::function<void()> command);
    void createCustomerCompletion();
    void showInvoiceList();
    // File > Versions: the kept versions of the invoice's file.
    void showVersions();
    void newInvoice();

    // True when the key is swallowed.
    bool I_SubjectKeyDown(QPlainTextEdit *sender, QKeyEvent *event);
    // Every line's amount summed as the Space key sums them.
    QString linesSum() const;
    // After the lines changed: when the user changed them, the total the user left as the
    // lines' sum, or empty, becomes their new sum.
    void totalFollowsLines(bool byUser);
    void createLineWindow();
    void editLineDetails(int index);

    std::array<QWidget *, FieldCount> m_editors{};
    std::array<QWidget *, 3> m_pages{};
    QTabWidget *m_pageControl = nullptr;
    QPushButton *m_today = nullptr;
    QMenuBar *m_mainMenu = nullptr;
    QMenu *m_datei = nullptr;
    QMenu *m_hilfe = nullptr;
    QAction *m_defload = nullptr;
    QAction *m_defSave = nullptr;
    TSaveMe *m_saveMe = nullptr;
    TLoadMe *m_loadMe = nullptr;
    TAbout *m_about = nullptr;
    InvoiceFolder *m_invoiceFolder = nullptr;
    InvoiceListWindow *m_invoiceList = nullptr;

    QString m_dateiName;
    bool m_readOnly = false;
    EInvoicePage *m_eInvoicePage = nullptr;
    QTimer m_eInvoiceReview;
    QLineEdit *m_paidOn = nullptr;
    // Every line item; the rows of the pages show five of them.
    LineWindow *m_lineWindow = nullptr;
    AmountKeyFilter *m_amountKeys = nullptr;
    // The lines' sum as the total last saw it, and whether the program is writing the fields.
    QString m_linesSum;
    bool m_programWrites = false;
    CustomerCompletion *m_customerCompletion = nullptr;
    // The customers follow the invoice files, taken at most a few times a second while they
    // are read.
    QTimer m_customerRefresh;
    std::unique_ptr<InvoiceNumbers> m_listedNumbers;
    // Before the commands, which point to it.
    Installation m_installation;
    DocumentCommands m_document;
    OutputCommands m_output;
};

} // namespace tv
