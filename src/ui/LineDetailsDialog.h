#pragma once

#include "document/EInvoiceData.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace tv {

// Everything a line item holds beyond its text and amount, for one line: quantity, unit, unit
// price, VAT rate (or the VAT amount of a rate) and the description printed under the text.
class LineDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    // number: the line's number from 1; text: its text, shown in the caption.
    LineDetailsDialog(int number, const QString &text, const LineDetails &details,
                      QWidget *parent = nullptr);

    // The details as typed; unchanged fields as they were given.
    LineDetails details() const;

    QLineEdit *quantity() const { return m_quantity; }
    QComboBox *unit() const { return m_unit; }
    QLineEdit *unitPrice() const { return m_unitPrice; }
    QComboBox *kind() const { return m_kind; }
    QComboBox *rate() const { return m_rate; }
    QPlainTextEdit *description() const { return m_description; }

private:
    LineDetails m_given;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_unit = nullptr;
    QLineEdit *m_unitPrice = nullptr;
    QComboBox *m_kind = nullptr;
    QComboBox *m_rate = nullptr;
    QPlainTextEdit *m_description = nullptr;
};

} // namespace tv
