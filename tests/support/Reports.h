#pragma once

#include "platform/MessageDialog.h"

#include <QString>
#include <QStringList>

class QTreeWidget;

namespace tv {

class ScriptedMessages;

// What the user saw, as lines to compare with literal expected ones.

// "Warning", "Error", "Information" or "Confirmation".
QString kindName(MessageKind kind);

// Every box shown, oldest first, as "Kind [title]: text".
QStringList shown(const ScriptedMessages &boxes);

// The text of the first column of every top-level row, top to bottom.
QStringList captions(const QTreeWidget *list);

} // namespace tv
