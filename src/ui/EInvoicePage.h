#pragma once

#include "document/EInvoiceData.h"

#include <QLocale>
#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;

namespace tv {

struct EInvoiceReview;

// The fourth tab page: what an e-invoice needs beyond the three pages (per line item what the
// line is, its VAT rate, quantity and unit; the invoice's type, VAT treatment, dates and
// references), the figures computed from the invoice, and the check's sentences. The page
// edits an EInvoiceData and nothing else; its defaults are the empty data, so an invoice the
// user does not touch here is stored as before.
class EInvoicePage : public QWidget
{
    Q_OBJECT

public:
    explicit EInvoicePage(QWidget *parent = nullptr);

    EInvoiceData data() const;
    void setData(const EInvoiceData &data);

    // The five rows show the lines from first on (counted from 0), as the invoice page shows
    // them; the scroll bar beside them is the invoice page's scroll bar's twin.
    void setFirstLine(int first);
    int firstLine() const { return m_first; }
    QScrollBar *lineScrollBar() const { return m_scroll; }
    // One line's details (item from 1); setting them emits edited().
    LineDetails lineDetails(int item) const;
    void setLineDetails(int item, const LineDetails &details);

    // The shown lines' texts from the invoice page, beside their rows.
    void setLineTexts(const QStringList &texts);
    // The figures the check computed, per VAT rate and in all, written as locale writes
    // amounts, and the check's sentences; no sentence means a valid e-invoice.
    void showReview(const EInvoiceReview &review, const QLocale &locale = QLocale());

    QStringList checkSentences() const;

signals:
    // A control of the page changed its value (by the user or by setData()).
    void edited();

private:
    struct LineRow
    {
        QLabel *text = nullptr;
        QComboBox *kind = nullptr; // an item at a rate, or the VAT amount of a rate
        QComboBox *rate = nullptr;
        QLineEdit *quantity = nullptr;
        QComboBox *unit = nullptr;
    };

    void createLineRows();
    // The rows' values into m_data, and m_data's lines into the rows.
    void keepRows(EInvoiceData &data) const;
    void showRows();
    void createInvoiceFields();
    QLineEdit *addLineEdit(EInvoiceField field, const char *caption, int left, int top, int width,
                           const char *objectName);
    QLabel *addLabel(const QString &caption, int left, int top, int width, QWidget *buddy);
    void watch(QComboBox *box);
    void watch(QLineEdit *edit);

    std::array<LineRow, LineItemCount> m_lines;
    std::array<QLineEdit *, EInvoiceFieldCount> m_texts{};
    QComboBox *m_type = nullptr;
    QComboBox *m_treatment = nullptr;
    QLabel *m_figures = nullptr;
    QPlainTextEdit *m_check = nullptr;
    // The data last set, for what the page has no control for.
    EInvoiceData m_data;
    int m_first = 0;
    QScrollBar *m_scroll = nullptr;
    bool m_filling = false;
};

} // namespace tv
