#pragma once

#include <QObject>

#include <array>

class QKeyEvent;
class QLineEdit;

namespace tv {

// The key rules of the six amount editors: only what can make an amount is typed, anything
// else beeps; the space key in the total puts the sum of the five line amounts there.
class AmountKeyFilter : public QObject
{
    Q_OBJECT

public:
    // lineAmounts: the amount editors of the five line items, in order; total: the total's.
    // The filter installs itself on all six.
    AmountKeyFilter(const std::array<QLineEdit *, 5> &lineAmounts, QLineEdit *total,
                    QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Both return true when the key is swallowed.
    bool lineAmountKeyPress(QLineEdit *sender, QKeyEvent *event);
    bool I_TotalKeyPress(QLineEdit *sender, QKeyEvent *event);

    std::array<QLineEdit *, 5> m_lineAmounts;
    QLineEdit *m_total;
};

} // namespace tv
