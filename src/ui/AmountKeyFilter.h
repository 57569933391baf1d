#pragma once

#include <QObject>

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace tv {

// The key rules of the six amount editors: only what can make an amount is typed, anything
// else beeps; the space key in the total puts the sum of every line's amount there, those of
// the lines out of view too.
class AmountKeyFilter : public QObject
{
    Q_OBJECT

public:
    // lineAmounts: the amount editors of the five line items, in order; total: the total's.
    // The filter installs itself on all six.
    AmountKeyFilter(const std::array<QLineEdit *, 5> &lineAmounts, QLineEdit *total,
                    QObject *parent = nullptr);

    // Every line's amount, where the rows show only some lines; without it the five rows'.
    void setLineAmounts(std::function<QStringList()> amounts) { m_allAmounts = std::move(amounts); }
    // A further editor of an amount by the same key rules (a unit price).
    void watchAmount(QLineEdit *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Both return true when the key is swallowed.
    bool lineAmountKeyPress(QLineEdit *sender, QKeyEvent *event);
    bool I_TotalKeyPress(QLineEdit *sender, QKeyEvent *event);

    std::array<QLineEdit *, 5> m_lineAmounts;
    QLineEdit *m_total;
    std::function<QStringList()> m_allAmounts;
    std::vector<QLineEdit *> m_further;
};

} // namespace tv
