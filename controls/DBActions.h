#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class TQuery;

// A request event: the handler sets accept to false to refuse the action (accept is true on entry).
using TDBActionEvent = std::function<void(QObject* sender, bool& accept)>;

namespace DBActions {

// True when no handler is assigned or the handler let the action go on.
bool Accepted(const TDBActionEvent& handler, QObject* sender);

// The keyboard commands of the data-aware edits and the grid.
enum class TKeyCommand { None, Post, Delete, Insert };
// F2 (with any modifiers but Shift alone): post; Shift+F2: delete; Ctrl+Delete, where allowed: delete;
// F5: insert.
TKeyCommand CommandOf(const QKeyEvent& event, bool ctrlDeleteDeletes);

// Insert request of an edit or a grid: nothing when read-only; otherwise the pending changes are
// abandoned and a new empty record is appended at the end.
void AppendRecord(TQuery& dataSet, bool readOnly);
// Delete request of an edit or a grid: nothing when read-only.
void DeleteRecord(TQuery& dataSet, bool readOnly);

} // namespace DBActions
