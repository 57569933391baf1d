#pragma once

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace tv {

// A memo as the invoice sees it: vertical scroll bar always on, wrapping at word boundaries
// and inside a word only when it is wider than the line, Tab moving the focus.
void setUpMemo(QPlainTextEdit *memo);

// Lays the memo's viewport out at the memo's current size now. A memo on a hidden tab page
// gets its resize event only when first shown; its lines are counted before that.
void layOutMemo(QPlainTextEdit *memo);

// The memo's displayed lines: every line of the text layout at the memo's width, so a wrapped
// line counts as several. An empty last line does not count, so an empty memo has no line.
QStringList displayedLines(const QPlainTextEdit *memo);

// Replaces the memo's text by the lines, each ended by a line break; a line holding line
// breaks becomes several lines.
void setMemoLines(QPlainTextEdit *memo, const QStringList &lines);

// The memo's whole text with every line break as CR LF.
QString memoText(const QPlainTextEdit *memo);
void setMemoText(QPlainTextEdit *memo, const QString &text);

} // namespace tv
