#pragma once

#include "invoices/Customer.h"
#include "invoices/InvoiceSummary.h"

#include <QObject>

#include <span>
#include <vector>

class QCompleter;
class QKeyEvent;
class QPlainTextEdit;
class QStandardItemModel;

namespace tv {

class InvoiceEditors;

// The customers of earlier invoices offered while the user types in the first line of a name
// editor, matching anywhere in the name and ignoring case. Enter, Tab or a click on one fills
// the customer's fields and the buyer's e-invoice data into the editors; typing alone, Esc,
// or text the program writes fill nothing.
class CustomerCompletion : public QObject
{
    Q_OBJECT

public:
    // name is the editor of the customer's name, editors where a chosen customer goes; both
    // must outlive the completion, which the name editor owns.
    CustomerCompletion(QPlainTextEdit *name, InvoiceEditors &editors);

    // The invoices whose customers are offered; taken at once.
    void setInvoices(std::span<const InvoiceSummary> summaries);

    QCompleter *completer() const { return m_completer; }

    // While one lives, changes to the name are the program's writing, which offers nothing.
    class ProgramWrites
    {
    public:
        explicit ProgramWrites(CustomerCompletion *completion);
        ~ProgramWrites();
        ProgramWrites(const ProgramWrites &) = delete;
        ProgramWrites &operator=(const ProgramWrites &) = delete;

    private:
        CustomerCompletion *m_completion;
        bool m_before = false;
    };

signals:
    // The user typed a name to complete: the earlier invoices are wanted from now on.
    void typing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void offer();
    // Keys in the list offered; true when taken.
    bool popupKey(QKeyEvent *event);
    void choose(int row);

    QPlainTextEdit *m_name;
    InvoiceEditors &m_editors;
    QCompleter *m_completer = nullptr;
    QStandardItemModel *m_model = nullptr;
    std::vector<Customer> m_customers;
    bool m_programWrites = false;
};

} // namespace tv
