/*
 * Shared keyboard commands and record actions of the data-aware edits and the grid. Callers map a
 * key press with CommandOf, ask their request handler through Accepted and then call AppendRecord
 * or DeleteRecord.
 */
#include "controls/DBActions.h"

#include "data/TQuery.h"

#include <QKeyEvent>

bool DBActions::Accepted(const TDBActionEvent& handler, QObject* sender) {
    bool accept = true;
    if (handler)
        handler(sender, accept);
    return accept;
}

DBActions::TKeyCommand DBActions::CommandOf(const QKeyEvent& event, bool ctrlDeleteDeletes) {
    // Only these four modifiers count, so keypad or group-switch flags do not change the command.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_F2:
        // Any F2 other than Shift alone posts: Ctrl+Shift+F2 posts too.
        return modifiers == Qt::ShiftModifier ? TKeyCommand::Delete : TKeyCommand::Post;
    case Qt::Key_Delete:
        // Without the flag, Ctrl+Delete is left to the control's own handling.
        return ctrlDeleteDeletes && modifiers == Qt::ControlModifier ? TKeyCommand::Delete
                                                                     : TKeyCommand::None;
    case Qt::Key_F5:
        return TKeyCommand::Insert;
    default:
        return TKeyCommand::None;
    }
}

void DBActions::AppendRecord(TQuery& dataSet, bool readOnly) {
    if (readOnly)
        return;
    // Pending edits are cancelled before appending rather than posted.
    dataSet.Cancel();
    dataSet.Append();
}

void DBActions::DeleteRecord(TQuery& dataSet, bool readOnly) {
    if (readOnly)
        return;
    dataSet.Delete();
}
