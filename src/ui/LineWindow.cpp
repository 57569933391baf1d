/*
 * Keeps the invoice's line items in a list that can be longer than the fixed editor rows, and
 * shows a scrolling window of Rows lines in those editors, while each line's details stay on the
 * e-invoice page. Typing, detail edits and the line commands all follow one path: items() rebuilds
 * the full list, settleItems() settles it and tracks where the focused line lands, replace()
 * writes it back, and show() redraws the rows. show() runs under m_showing, so the textChanged and
 * valueChanged signals it causes are ignored. replace() runs under m_settling, so detailsEdited()
 * ignores the page being written.
 */
#include "ui/LineWindow.h"

#include "document/AmountRules.h"
#include "document/LineSums.h"
#include "ui/EInvoicePage.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace tv {
namespace {

// Tooltips stored in m_locked; show() makes a row's amount read-only whenever its tooltip is
// non-empty.
const QString computedTip = QStringLiteral(
    "The amount is the quantity times the unit price; change them in the line's details "
    "(Alt+Enter).");
const QString vatTip = QStringLiteral("The VAT amount follows the items at its rate.");

// A line counts as a VAT line when its vatFor detail holds anything but blanks.
bool isVatLine(const LineItem &line)
{
    return !line.details.vatFor.trimmed().isEmpty();
}

// True when some non-VAT line has a non-blank VAT rate; only then does replace() lock the VAT
// lines' amounts.
bool hasRatedItem(const std::vector<LineItem> &items)
{
    return std::any_of(items.begin(), items.end(), [](const LineItem &line) {
        return !isVatLine(line) && !line.details.vatRate.trimmed().isEmpty();
    });
}

// Computed amounts and following VAT lines; tracked follows its line.
void settleItems(std::vector<LineItem> &items, bool german, int *tracked)
{
    // A line whose details yield a computed amount has its typed amount overwritten, and other
    // lines keep theirs; this runs first, so followVatLines sees the new amounts.
    const QChar separator = localeDecimalSeparator();
    for (LineItem &line : items) {
        if (const std::optional<QString> computed = computedLineAmount(line.details, separator))
            line.amount = *computed;
    }
    followVatLines(items, separator, german, tracked);
}

} // namespace

// m_lines and m_locked start with Rows empty entries, so count() is already Rows when show()
// clamps against it.
LineWindow::LineWindow(const std::array<QLineEdit *, Rows> &texts,
                       const std::array<QLineEdit *, Rows> &amounts, QScrollBar *scrollBar,
                       EInvoicePage *details, QObject *parent)
    : QObject(parent), m_texts(texts), m_amounts(amounts), m_scrollBar(scrollBar),
      m_details(details), m_lines(Rows), m_locked(Rows)
{
    for (int row = 0; row < Rows; ++row) {
        // Both editors of each row are filtered for keys and context menus, and each edit goes to
        // typed() with its row and field.
        for (const bool amount : {false, true}) {
            QLineEdit *editor = amount ? m_amounts[std::size_t(row)] : m_texts[std::size_t(row)];
            editor->installEventFilter(this);
            connect(editor, &QLineEdit::textChanged, this,
                    [this, row, amount] { typed(row, amount); });
        }
    }
    // The captions that name a row's editor carry its number: it becomes the shown line's.
    for (QLabel *label : m_texts[0]->parentWidget()->findChildren<QLabel *>()) {
        for (int row = 0; row < Rows; ++row) {
            const QString number = QString::number(row + 1);
            if ((label->buddy() == m_texts[std::size_t(row)] ||
                 label->buddy() == m_amounts[std::size_t(row)]) &&
                label->text().contains(number))
                m_captions.push_back(
                    {label, QString(label->text()).replace(number, QStringLiteral("%1")), row});
        }
    }
    // Both pages' scroll bars move the same window; values that show() sets are ignored through
    // m_showing, so only the user's scrolling reaches scrollTo().
    for (QScrollBar *bar : {m_scrollBar, m_details->lineScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            if (!m_showing)
                scrollTo(value);
        });
    }
    show();
}

std::vector<LineItem> LineWindow::items() const
{
    const EInvoiceData details = m_details->data();
    // Sized by the larger of the held lines and the page's detail lines, so details without text
    // still yield an item; detail lines are numbered from 1.
    std::vector<LineItem> items(std::size_t(std::max(count(), details.lineCount())));
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i < m_lines.size()) {
            items[i].text = m_lines[i].text;
            items[i].amount = m_lines[i].amount;
        }
        items[i].details = details.line(int(i) + 1);
    }
    // Trailing empty items beyond Rows are dropped, such as the spare line after a filled sixth
    // line; the first Rows items are never dropped.
    while (items.size() > std::size_t(Rows) && items.back().isEmpty())
        items.pop_back();
    return items;
}

// Returns the window to the top and reports the change as not the user's; nothing settles, so
// amounts and VAT lines stay as given.
void LineWindow::setItems(const std::vector<LineItem> &items)
{
    m_first = 0;
    replace(items);
    emit linesChanged(false);
}

QString LineWindow::value(int index, bool amount) const
{
    if (index < 0 || index >= count())
        return QString();
    const Line &line = m_lines[std::size_t(index)];
    return amount ? line.amount : line.text;
}

void LineWindow::setValue(int index, bool amount, const QString &value)
{
    if (index < 0)
        return;
    // Writing past the held lines grows both lists to reach the index. keepOneEmptyLine() may then
    // shrink them again: an empty value written at index 9 with 5 lines held leaves 5.
    if (index >= count()) {
        m_lines.resize(std::size_t(index) + 1);
        m_locked.resize(m_lines.size());
    }
    Line &line = m_lines[std::size_t(index)];
    (amount ? line.amount : line.text) = value;
    keepOneEmptyLine(m_details->data().lineCount());
    show();
    emit linesChanged(false);
}

QStringList LineWindow::amounts() const
{
    QStringList amounts;
    amounts.reserve(count());
    for (const Line &line : m_lines)
        amounts.append(line.amount);
    return amounts;
}

void LineWindow::scrollTo(int first)
{
    // With Rows 5 and 8 lines held, first is clamped to 0..3; an unchanged first skips the redraw.
    const int clamped = std::clamp(first, 0, count() - Rows);
    if (clamped == m_first)
        return;
    m_first = clamped;
    show();
}

std::optional<int> LineWindow::currentLine() const
{
    for (int row = 0; row < Rows; ++row) {
        if (m_texts[std::size_t(row)]->hasFocus() || m_amounts[std::size_t(row)]->hasFocus())
            return m_first + row;
    }
    return std::nullopt;
}

void LineWindow::focusLine(int index, bool amount)
{
    // Scrolls the least that brings the line into view: with Rows 5, m_first 0 and index 6,
    // scrollTo(2) puts it in row 4.
    index = std::clamp(index, 0, count() - 1);
    if (index < m_first)
        scrollTo(index);
    else if (index >= m_first + Rows)
        scrollTo(index - Rows + 1);
    const int row = index - m_first;
    QLineEdit *editor = amount ? m_amounts[std::size_t(row)] : m_texts[std::size_t(row)];
    editor->setFocus(Qt::OtherFocusReason);
}

void LineWindow::typed(int row, bool amount)
{
    // Text set by show() also fires textChanged; m_showing turns those calls away, so only the
    // user's edits settle.
    if (m_showing)
        return;
    const int index = m_first + row;
    QLineEdit *editor = amount ? m_amounts[std::size_t(row)] : m_texts[std::size_t(row)];
    Line &line = m_lines[std::size_t(index)];
    (amount ? line.amount : line.text) = editor->text();
    // The focused editor's line and its cursor are tracked through settling, so that focus follows
    // the line if it moves; an unfocused editor tracks nothing.
    const bool focused = editor->hasFocus();
    settle(focused ? std::optional<int>(index) : std::nullopt, amount, editor->cursorPosition());
    emit linesChanged(true);
}

void LineWindow::detailsEdited()
{
    // Returning while replace() writes the page or show() fills rows keeps a write from settling a
    // second time.
    if (m_showing || m_settling)
        return;
    const std::optional<int> current = currentLine();
    bool amount = false;
    if (current)
        amount = m_amounts[std::size_t(*current - m_first)]->hasFocus();
    // The cursor is -1 here, so settle() leaves the cursor where focusLine() puts it.
    settle(current, amount, -1);
    emit linesChanged(true);
}

void LineWindow::settle(std::optional<int> tracked, bool amountField, int cursor)
{
    std::vector<LineItem> settled = items();
    // settleItems() moves place along with the tracked line; with nothing tracked a null pointer
    // is passed.
    int place = tracked.value_or(-1);
    settleItems(settled, m_german && m_german(), tracked ? &place : nullptr);
    replace(settled);
    if (!tracked)
        return;
    // Focus moves only when the line changed place or left the window; otherwise the editor keeps
    // its cursor, because show() leaves unchanged text alone.
    const bool moved = place != *tracked || place < m_first || place >= m_first + Rows;
    if (moved) {
        focusLine(place, amountField);
        if (cursor >= 0) {
            // place is clamped because the settled list can be shorter; after focusLine() the row
            // lies in 0..Rows-1.
            const int row = std::clamp(place, 0, count() - 1) - m_first;
            (amountField ? m_amounts : m_texts)[std::size_t(row)]->setCursorPosition(cursor);
        }
    }
}

void LineWindow::replace(const std::vector<LineItem> &items)
{
    // QScopedValueRollback restores the previous value on every return.
    const QScopedValueRollback<bool> settling(m_settling, true);
    EInvoiceData details = m_details->data();
    bool detailsChanged = false;
    // Lines beyond the items get empty details, so removed items clear theirs on the page; setData
    // runs only when some line differs.
    const int lines = std::max(int(items.size()), details.lineCount());
    for (int i = 0; i < lines; ++i) {
        const LineDetails wanted =
            i < int(items.size()) ? items[std::size_t(i)].details : LineDetails{};
        if (details.line(i + 1) != wanted) {
            details.setLine(i + 1, wanted);
            detailsChanged = true;
        }
    }
    if (detailsChanged)
        m_details->setData(details);

    m_lines.assign(items.size(), Line{});
    m_locked.assign(items.size(), QString());
    const bool vatFollows = hasRatedItem(items);
    const QChar separator = localeDecimalSeparator();
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_lines[i] = {items[i].text, items[i].amount};
        // A computed amount is locked with computedTip; otherwise a VAT line is locked only while
        // some item has a rate.
        if (computedLineAmount(items[i].details, separator))
            m_locked[i] = computedTip;
        else if (vatFollows && isVatLine(items[i]))
            m_locked[i] = vatTip;
    }
    // Measured against the page's detail lines, so a line that has details but no text is not cut
    // off.
    keepOneEmptyLine(details.lineCount());
    show();
}

void LineWindow::keepOneEmptyLine(int detailLines)
{
    // Text and amount decide; details of a line without them stay on the e-invoice page.
    int used = detailLines;
    // Scans down to just past detailLines for the last line with text or an amount; if there is
    // none, the detail lines count as used.
    for (int i = count(); i > detailLines; --i) {
        const Line &line = m_lines[std::size_t(i - 1)];
        if (!line.text.isEmpty() || !line.amount.isEmpty()) {
            used = i;
            break;
        }
    }
    // With Rows 5: 4 used lines give 5 held, 5 give 6 and 7 give 8, so an empty line follows only
    // once the fifth line is filled.
    const std::size_t wanted = std::size_t(used < Rows ? Rows : used + 1);
    m_lines.resize(wanted);
    m_locked.resize(wanted);
}

void LineWindow::show()
{
    const QScopedValueRollback<bool> showing(m_showing, true);
    // count() is at least Rows here, so the clamp range is valid: 7 lines allow m_first 0..2.
    m_first = std::clamp(m_first, 0, count() - Rows);
    for (QScrollBar *bar : {m_scrollBar, m_details->lineScrollBar()}) {
        bar->setRange(0, count() - Rows);
        bar->setPageStep(Rows);
        bar->setValue(m_first);
        // The bars are hidden while every line fits.
        bar->setVisible(count() > Rows);
    }
    QStringList texts;
    for (int row = 0; row < Rows; ++row) {
        const std::size_t index = std::size_t(m_first + row);
        const Line &line = m_lines[index];
        QLineEdit *text = m_texts[std::size_t(row)];
        QLineEdit *amount = m_amounts[std::size_t(row)];
        // Text is set only when it differs, because setText would move the cursor of the editor
        // being typed in.
        if (text->text() != line.text)
            text->setText(line.text);
        if (amount->text() != line.amount)
            amount->setText(line.amount);
        const QString &locked = m_locked[index];
        amount->setReadOnly(!locked.isEmpty());
        amount->setToolTip(locked);
        texts.append(line.text);
    }
    for (const Caption &caption : m_captions)
        caption.label->setText(caption.text.arg(m_first + caption.row + 1));
    // The e-invoice page gets the first line and the shown texts, so that its rows match these.
    m_details->setFirstLine(m_first);
    m_details->setLineTexts(texts);
}

// Gives the row of either of its editors and sets amount to tell which one; any other object gives
// -1 and leaves amount untouched.
int LineWindow::rowOf(const QObject *editor, bool *amount) const
{
    for (int row = 0; row < Rows; ++row) {
        if (editor == m_texts[std::size_t(row)] || editor == m_amounts[std::size_t(row)]) {
            *amount = editor == m_amounts[std::size_t(row)];
            return row;
        }
    }
    return -1;
}

bool LineWindow::eventFilter(QObject *watched, QEvent *event)
{
    bool amount = false;
    const int row = rowOf(watched, &amount);
    if (row < 0)
        return QObject::eventFilter(watched, event);
    // The row's own pointer, never a cast: a filter also sees an editor being destroyed.
    QLineEdit *editor = amount ? m_amounts[std::size_t(row)] : m_texts[std::size_t(row)];
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // true consumes the key; false leaves it to the editor.
        return keyPress(editor, row, amount, key->key(), key->modifiers());
    }
    if (event->type() == QEvent::ContextMenu) {
        const auto *request = static_cast<QContextMenuEvent *>(event);
        // The editor's own menu gets the line commands for this row's line; the menu is deleted
        // after exec() and the event is consumed.
        QMenu *menu = editor->createStandardContextMenu();
        menu->addSeparator();
        addLineActions(menu, m_first + row);
        menu->exec(request->globalPos());
        delete menu;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool LineWindow::keyPress(QLineEdit *editor, int row, bool amount, int key,
                          Qt::KeyboardModifiers mods)
{
    const int index = m_first + row;
    // The keypad flag is dropped, so keypad Enter and arrows match the same commands as the main
    // keys.
    mods &= ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier && key == Qt::Key_Insert) {
        insertLine(index);
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Delete) {
        removeLine(index);
        return true;
    }
    if (mods == Qt::AltModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        moveLine(index, key == Qt::Key_Up ? index - 1 : index + 1);
        return true;
    }
    if (mods == Qt::AltModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit detailsRequested(index);
        return true;
    }
    // Beyond the rows the keys go on into the lines out of view.
    if (mods == Qt::NoModifier && key == Qt::Key_Tab && amount && row == Rows - 1 &&
        index + 1 < count()) {
        focusLine(index + 1, false);
        return true;
    }
    if ((key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier)) && !amount &&
        row == 0 && index > 0) {
        focusLine(index - 1, true);
        return true;
    }
    if (mods == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up and Down go to the same field of the neighbouring line and keep the cursor column,
        // capped at the new text's length; the key is consumed even at either end.
        const int to = key == Qt::Key_Up ? index - 1 : index + 1;
        if (to >= 0 && to < count()) {
            const int cursor = editor->cursorPosition();
            focusLine(to, amount);
            QLineEdit *next =
                amount ? m_amounts[std::size_t(to - m_first)] : m_texts[std::size_t(to - m_first)];
            next->setCursorPosition(std::min(cursor, int(next->text().size())));
        }
        return true;
    }
    return false;
}

void LineWindow::insertLine(int before)
{
    std::vector<LineItem> lines = items();
    // before may equal the list size, which appends after the last item.
    before = std::clamp(before, 0, int(lines.size()));
    lines.insert(lines.begin() + before, LineItem{});
    // place follows the new line through settling, so the focus lands in its text.
    int place = before;
    settleItems(lines, m_german && m_german(), &place);
    replace(lines);
    focusLine(place, false);
    emit linesChanged(true);
}

void LineWindow::removeLine(int index)
{
    std::vector<LineItem> lines = items();
    if (index < 0 || index >= int(lines.size()))
        return;
    // The focused field is read before the change; the clamp keeps an index outside the window on
    // a valid editor.
    const bool amount =
        m_amounts[std::size_t(std::clamp(index - m_first, 0, Rows - 1))]->hasFocus();
    lines.erase(lines.begin() + index);
    int place = index;
    settleItems(lines, m_german && m_german(), &place);
    replace(lines);
    // Focus stays at the removed line's place, or goes to the last line if that place is gone.
    focusLine(std::min(place, count() - 1), amount);
    emit linesChanged(true);
}

void LineWindow::moveLine(int from, int to)
{
    std::vector<LineItem> lines = items();
    if (from < 0 || to < 0 || from >= int(lines.size()) || to >= int(lines.size()) || from == to)
        return;
    const bool amount = m_amounts[std::size_t(std::clamp(from - m_first, 0, Rows - 1))]->hasFocus();
    // Erasing first and then inserting at to works in both directions, since to never exceeds the
    // shortened list's size.
    const LineItem moving = lines[std::size_t(from)];
    lines.erase(lines.begin() + from);
    lines.insert(lines.begin() + to, moving);
    int place = to;
    settleItems(lines, m_german && m_german(), &place);
    replace(lines);
    focusLine(place, amount);
    emit linesChanged(true);
}

void LineWindow::addLineActions(QMenu *menu, int index)
{
    // The shortcuts shown are the keys keyPress() handles in the editors.
    menu->addAction(QStringLiteral("&Insert Line"), this, [this, index] { insertLine(index); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    menu->addAction(QStringLiteral("&Delete Line"), this, [this, index] { removeLine(index); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QAction *up = menu->addAction(QStringLiteral("Move Line &Up"), this,
                                  [this, index] { moveLine(index, index - 1); });
    up->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Up));
    // Up is disabled on the first line and Down on the last held line.
    up->setEnabled(index > 0);
    QAction *down = menu->addAction(QStringLiteral("Move Line Do&wn"), this,
                                    [this, index] { moveLine(index, index + 1); });
    down->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    down->setEnabled(index + 1 < count());
    menu->addAction(QStringLiteral("Line De&tails..."), this,
                    [this, index] { emit detailsRequested(index); })
        ->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));
}

} // namespace tv
