#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Runs one of the program's modal windows: open (a call that runs exec()) is called, the script runs once
// the window is shown, and a watchdog closes the window if it is still open after the time limit, so a
// test fails instead of hanging. Returns an empty text on success, else what went wrong.
QString DriveModal(QDialog* window, const std::function<void()>& open, const std::function<void()>& script,
                   int timeoutMs = 5000);

// Presses the left mouse button at `from` on the source, moves the mouse in real steps past the system's
// drag threshold, and releases it at `to` on the target (drag and drop runs its own event loop, so the
// moves and the release are sent from inside it). Returns whether a drag was started.
bool DragAndDrop(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to,
                 Qt::MouseButton button = Qt::LeftButton);

// A press and release at the same place, with moves that stay inside the drag threshold in between.
void PressAndRelease(QWidget* widget, const QPoint& at, int wobble = 2,
                     Qt::MouseButton button = Qt::LeftButton);
