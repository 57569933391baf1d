#pragma once

#include <QObject>

#include <QStringList>

#include <array>
#include <functional>

class QKeyEvent;
class QLineEdit;

namespace tv {

// The key rules of the six amount editors: only what can make an amount is typed, anything
// else beeps; the space key in the total puts the sum of every line's amount there: the five
// rows' and those of the lines after them.
class AmountKeyFilter : public QObject
{
    Q_OBJECT

public:
    // lineAmounts: the amount editors of the five line items, in order; total: the total's.
    // The filter installs itself on all six.
    AmountKeyFilter(const std::array<QLineEdit *, 5> &lineAmounts, QLineEdit *total,
                    QObject *parent = nullptr);

    // The amounts of the lines after the five rows, summed after them.
    void setFurtherAmounts(std::function<QStringList()> amounts)
    {
        m_furtherAmounts = std::move(amounts);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Both return true when the key is swallowed.
    bool lineAmountKeyPress(QLineEdit *sender, QKeyEvent *event);
    bool I_TotalKeyPress(QLineEdit *sender, QKeyEvent *event);

    std::array<QLineEdit *, 5> m_lineAmounts;
    QLineEdit *m_total;
    std::function<QStringList()> m_furtherAmounts;
};

} // namespace tv
