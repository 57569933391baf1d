#pragma once

#include "document/InvoiceFields.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace tv {

class EInvoicePage;

// The invoice's line items as the window holds them: every line's text and amount here, its
// details on the e-invoice page. The five rows of the invoice page, and the five of the
// e-invoice page, are a window onto the lines that scrolls; with up to five lines it never
// moves, so the page looks and tabs as it always did. Once the fifth line is filled an empty
// line follows the last, ready for the next item.
//
// What the user changes settles at once: an amount with a quantity and a unit price is their
// product, and when items have VAT rates the VAT lines follow them (one per rate, after the
// items), the keyboard focus staying with the line it was in.
class LineWindow : public QObject
{
    Q_OBJECT

public:
    static constexpr int Rows = LineItemCount;

    LineWindow(const std::array<QLineEdit *, Rows> &texts,
               const std::array<QLineEdit *, Rows> &amounts, QScrollBar *scrollBar,
               EInvoicePage *details, QObject *parent = nullptr);

    // Whether new VAT lines get German captions; asked when one is made.
    void setGermanCaptions(std::function<bool()> german) { m_german = std::move(german); }

    // Every line with its details, never fewer than five, no empty line after the fifth.
    std::vector<LineItem> items() const;
    // As the program writes them: nothing settles, and the window goes back to the first line.
    void setItems(const std::vector<LineItem> &items);

    // One line's text or amount (index from 0), and the program writing it.
    QString value(int index, bool amount) const;
    void setValue(int index, bool amount, const QString &value);
    QStringList amounts() const;

    // Lines held, the empty one after the last included; at least five.
    int count() const { return int(m_lines.size()); }
    int firstShown() const { return m_first; }
    void scrollTo(int first);
    // The line of the row that has the keyboard focus, if a row has it.
    std::optional<int> currentLine() const;
    // Scrolls the line into view and puts the focus into its text or amount.
    void focusLine(int index, bool amount);

    // What the user does with whole lines; each settles, and the focus follows the line.
    void insertLine(int before);
    void removeLine(int index);
    void moveLine(int from, int to);
    // A line's details changed on the e-invoice page or in the details dialog.
    void detailsEdited();

    // The line commands for the context menu of a row's editor.
    void addLineActions(QMenu *menu, int index);

    // The rows' editors, for the window's tab order and tests.
    QLineEdit *textEditor(int row) const { return m_texts[std::size_t(row)]; }
    QLineEdit *amountEditor(int row) const { return m_amounts[std::size_t(row)]; }

signals:
    // The lines changed; byUser when the user changed them, not the program.
    void linesChanged(bool byUser);
    // The user asks for the details of a line (Alt+Enter or the context menu).
    void detailsRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Line
    {
        QString text;
        QString amount;
    };

    void typed(int row, bool amount);
    // Computed amounts and VAT lines after a change by the user; tracked is the line the focus
    // is in, whose new place the focus follows.
    void settle(std::optional<int> tracked, bool amountField, int cursor);
    void replace(const std::vector<LineItem> &items);
    // The empty line after the fifth and later filled lines, and no more than one.
    // detailLines: the lines the e-invoice page holds details for.
    void keepOneEmptyLine(int detailLines);
    void show();
    bool keyPress(QLineEdit *editor, int row, bool amount, int key, Qt::KeyboardModifiers mods);
    int rowOf(const QObject *editor, bool *amount) const;

    std::array<QLineEdit *, Rows> m_texts;
    std::array<QLineEdit *, Rows> m_amounts;
    // The rows' captions ("Line 1 Text", "Value 1") with the number of the line shown.
    struct Caption
    {
        QLabel *label = nullptr;
        QString text; // with %1 for the number
        int row = 0;
    };
    std::vector<Caption> m_captions;
    QScrollBar *m_scrollBar;
    EInvoicePage *m_details;
    std::function<bool()> m_german;
    std::vector<Line> m_lines;
    // Why a line's amount cannot be typed into; empty when it can.
    std::vector<QString> m_locked;
    int m_first = 0;
    bool m_showing = false;
    bool m_settling = false;
};

} // namespace tv
