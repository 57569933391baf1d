#include "MemoText.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace tv {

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
            lines.append(part);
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
    memo->setPlainText(text);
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
    return result;
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(text);
}

} // namespace tv
