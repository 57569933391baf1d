/*
 * Turns what a test's UI showed into plain strings: message kinds by name, each recorded box as
 * one line and the first-column captions of a tree's top-level rows. Tests can then compare them
 * with literal lists.
 */
#include "support/Reports.h"

#include "support/ScriptedMessages.h"

#include <QTreeWidget>

namespace tv {

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Warning:
        return QStringLiteral("Warning");
    case MessageKind::Error:
        return QStringLiteral("Error");
    case MessageKind::Information:
        return QStringLiteral("Information");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmation");
    }
    // Reached only for a value outside the four kinds, which gets an empty name.
    return QString();
}

QStringList shown(const ScriptedMessages &boxes)
{
    QStringList result;
    for (const MessageRequest &box : boxes.requests())
        result.append(kindName(box.kind) + QStringLiteral(" [") + box.title +
                      QStringLiteral("]: ") + box.text);
    return result;
}

QStringList captions(const QTreeWidget *list)
{
    QStringList result;
    // list must not be null. Rows are read by index, so hidden rows are listed too.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result.append(list->topLevelItem(i)->text(0));
    return result;
}

} // namespace tv
