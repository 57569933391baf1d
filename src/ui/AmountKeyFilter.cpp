#include "ui/AmountKeyFilter.h"

#include "document/AmountRules.h"
#include "platform/Beep.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace tv {
namespace {

// The characters a key press types. Tab moves the focus and Delete types nothing on the
// system the rules were made for, so neither is a typed character; control characters such
// as those of Ctrl+V or Esc are.
QString typedCharacters(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return QString();
    default:
        return event->text();
    }
}

} // namespace

AmountKeyFilter::AmountKeyFilter(const std::array<QLineEdit *, 5> &lineAmounts, QLineEdit *total,
                                 QObject *parent)
    : QObject(parent), m_lineAmounts(lineAmounts), m_total(total)
{
    for (QLineEdit *editor : m_lineAmounts)
        editor->installEventFilter(this);
    m_total->installEventFilter(this);
}

void AmountKeyFilter::watchAmount(QLineEdit *editor)
{
    m_further.push_back(editor);
    editor->installEventFilter(this);
    connect(editor, &QObject::destroyed, this, [this, editor] {
        m_further.erase(std::remove(m_further.begin(), m_further.end(), editor), m_further.end());
    });
}

bool AmountKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_total)
            return I_TotalKeyPress(m_total, key);
        const auto found = std::find(m_lineAmounts.begin(), m_lineAmounts.end(), watched);
        if (found != m_lineAmounts.end())
            return lineAmountKeyPress(*found, key);
        const auto further = std::find(m_further.begin(), m_further.end(), watched);
        if (further != m_further.end())
            return lineAmountKeyPress(*further, key);
    }
    return QObject::eventFilter(watched, event);
}

bool AmountKeyFilter::lineAmountKeyPress(QLineEdit *sender, QKeyEvent *event)
{
    const QString typed = typedCharacters(event);
    if (typed.isEmpty())
        return false;
    const QChar separator = localeDecimalSeparator();
    if (typed.size() == 1) {
        if (acceptAmountKey(typed.at(0), sender->text(), separator))
            return false; // the editor takes the key as usual
        beep();
        return true;
    }
    // Several characters from one key (a composed sequence): each is filtered on its own.
    for (QChar c : typed) {
        if (!acceptAmountKey(c, sender->text(), separator))
            beep();
        else if (c == u'\b')
            sender->backspace();
        else
            sender->insert(QString(c));
    }
    return true;
}

bool AmountKeyFilter::I_TotalKeyPress(QLineEdit *sender, QKeyEvent *event)
{
    if (typedCharacters(event) != QStringLiteral(" "))
        return lineAmountKeyPress(sender, event);

    QStringList values;
    if (m_allAmounts) {
        values = m_allAmounts();
    } else {
        for (const QLineEdit *editor : m_lineAmounts)
            values.append(editor->text());
    }
    const QString total = computeTotal(values, localeDecimalSeparator());
    if (total != sender->text()) {
        sender->setText(total);
        sender->setCursorPosition(0);
    }
    return true;
}

} // namespace tv
