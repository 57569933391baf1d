#include "ui/MemoText.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace tv {
namespace {

// QTextDocument takes these for itself: U+2029 and the frame marks end a block, U+2028 breaks
// the line. A value holding them would come back changed, so while it sits in a memo each is
// replaced by a private-use character that the value does not hold, and mapped back on reading.
constexpr char16_t documentOwnCharacters[] = {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'};
constexpr char16_t firstStandIn = u'\uE000';
constexpr char16_t lastStandIn = u'\uF8FF';
constexpr char standInProperty[] = "tallyvaneStandIns";

// Pairs of (stand-in, original character) in one string.
QString standInsOf(const QPlainTextEdit *memo)
{
    return memo->property(standInProperty).toString();
}

// The text with the document's own characters replaced; remembers the pairs on the memo.
QString withStandIns(QPlainTextEdit *memo, QString text)
{
    QString pairs;
    char16_t candidate = firstStandIn;
    for (char16_t own : documentOwnCharacters) {
        if (!text.contains(QChar(own)))
            continue;
        while (candidate < lastStandIn && text.contains(QChar(candidate)))
            ++candidate;
        if (text.contains(QChar(candidate)))
            break; // every private-use character is taken: keep the rest as they are
        text.replace(QChar(own), QChar(candidate));
        pairs += QChar(candidate);
        pairs += QChar(own);
        ++candidate;
    }
    memo->setProperty(standInProperty, pairs);
    return text;
}

QString withoutStandIns(const QString &pairs, QString text)
{
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        text.replace(pairs.at(i), pairs.at(i + 1));
    return text;
}

} // namespace

void setUpMemo(QPlainTextEdit *memo)
{
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setTabChangesFocus(true);
}

void layOutMemo(QPlainTextEdit *memo)
{
    memo->ensurePolished();
    QResizeEvent event(memo->size(), memo->size());
    QCoreApplication::sendEvent(memo, &event);
}

QStringList displayedLines(const QPlainTextEdit *memo)
{
    const QTextDocument *document = memo->document();
    const qreal width = memo->viewport()->width() - 2 * document->documentMargin();
    const QTextOption option = document->defaultTextOption();
    const QString standIns = standInsOf(memo);

    QStringList lines;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextLayout layout(text, memo->font());
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = text.mid(line.textStart(), line.textLength());
            if (part.endsWith(QChar::LineSeparator))
                part.chop(1);
            lines.append(withoutStandIns(standIns, part));
            any = true;
        }
        layout.endLayout();
        if (!any)
            lines.append(QString());
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void setMemoLines(QPlainTextEdit *memo, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += u'\n';
    }
    memo->setPlainText(withStandIns(memo, text));
}

QString memoText(const QPlainTextEdit *memo)
{
    QString text = memo->document()->toRawText();
    QString result;
    result.reserve(text.size());
    for (QChar c : std::as_const(text)) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            result += QStringLiteral("\r\n");
        else
            result += c;
    }
    return withoutStandIns(standInsOf(memo), result);
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(withStandIns(memo, text));
}

} // namespace tv
