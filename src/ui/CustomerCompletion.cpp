#include "ui/CustomerCompletion.h"

#include "document/FieldTable.h"
#include "invoices/CustomerDirectory.h"
#include "operations/InvoiceEditors.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTextBlock>

namespace tv {
namespace {

// The row of the customer in the list: the item's own data, which the completer's filtered
// model passes on.
constexpr int RowRole = Qt::UserRole + 1;

} // namespace

CustomerCompletion::CustomerCompletion(QPlainTextEdit *name, InvoiceEditors &editors)
    : QObject(name), m_name(name), m_editors(editors)
{
    m_model = new QStandardItemModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setObjectName(QStringLiteral("CustomerCompleter"));
    m_completer->setWidget(name);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    // A part of the name finds a customer: "meyer" finds "Bakery Meyer Ltd".
    m_completer->setFilterMode(Qt::MatchContains);
    // Matched against the name lines, shown with street and town to tell namesakes apart.
    m_completer->setCompletionRole(Qt::UserRole);
    m_completer->setModelSorting(QCompleter::UnsortedModel);
    m_completer->setMaxVisibleItems(8);
    // The completer sends a key in its list on to the memo before acting on it, and the memo
    // would take Enter as a line break: the list's own keys are handled first.
    m_completer->popup()->installEventFilter(this);
    connect(name, &QPlainTextEdit::textChanged, this, &CustomerCompletion::offer);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.data(RowRole).toInt()); });
}

void CustomerCompletion::setInvoices(std::span<const InvoiceSummary> summaries)
{
    m_customers = customerDirectory(summaries);
    m_model->clear();
    for (std::size_t i = 0; i < m_customers.size(); ++i) {
        auto *item = new QStandardItem(m_customers[i].label());
        item->setData(m_customers[i].nameText(), Qt::UserRole);
        item->setData(int(i), RowRole);
        item->setEditable(false);
        m_model->appendRow(item);
    }
}

void CustomerCompletion::offer()
{
    if (m_programWrites)
        return;
    const QTextCursor caret = m_name->textCursor();
    const QString typed = m_name->document()->firstBlock().text().trimmed();
    // Only while the user types in the first line, and only when it is their typing.
    if (!m_name->hasFocus() || caret.blockNumber() != 0 || typed.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    emit typing();
    m_completer->setCompletionPrefix(typed);
    if (m_completer->completionCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    QRect below = m_name->cursorRect();
    below.setWidth(m_name->viewport()->width());
    below.moveLeft(0);
    m_completer->complete(below);
}

bool CustomerCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_completer->popup() &&
        popupKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool CustomerCompletion::popupKey(QKeyEvent *event)
{
    QAbstractItemView *list = m_completer->popup();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        const QModelIndex current = list->currentIndex();
        if (!current.isValid())
            return false;
        list->hide();
        choose(current.data(RowRole).toInt());
        return true;
    }
    case Qt::Key_Escape:
        list->hide();
        return true;
    default:
        return false;
    }
}

void CustomerCompletion::choose(int row)
{
    if (row < 0 || std::size_t(row) >= m_customers.size())
        return;
    const ProgramWrites writing(this);
    InvoiceFields fields = fieldsFromEditors(m_editors);
    m_customers[std::size_t(row)].fillFields(fields);
    const auto table = fieldTable();
    for (int i = 0; i < FieldCount; ++i) {
        if (table[i].group != FieldGroup::Customer)
            continue;
        if (table[i].kind == FieldKind::Lines)
            m_editors.setFieldLines(i, fields.lines(i));
        else
            m_editors.setFieldText(i, fields.text(i));
    }
    m_editors.setEInvoiceData(fields.eInvoice());
    m_completer->popup()->hide();
    // The caret after the name's first line, where the user was typing.
    QTextCursor caret = m_name->textCursor();
    caret.movePosition(QTextCursor::Start);
    caret.movePosition(QTextCursor::EndOfBlock);
    m_name->setTextCursor(caret);
}

CustomerCompletion::ProgramWrites::ProgramWrites(CustomerCompletion *completion)
    : m_completion(completion)
{
    if (m_completion) {
        m_before = m_completion->m_programWrites;
        m_completion->m_programWrites = true;
    }
}

CustomerCompletion::ProgramWrites::~ProgramWrites()
{
    if (m_completion)
        m_completion->m_programWrites = m_before;
}

} // namespace tv
