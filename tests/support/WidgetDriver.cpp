/*
 * Drives widgets with mouse events sent straight to them. DriveModal opens a modal dialog and runs
 * a test script from inside its event loop, with a watchdog that rejects the dialog on timeout.
 * DragAndDrop presses and moves in small steps until a new QDrag appears, then either finishes the
 * drop from inside the drag's own loop or, when the platform ended the drag at once, releases the
 * mouse and has deliverDrop send enter, move and drop events itself. PressAndRelease is a click
 * with an optional sideways move before the release.
 */
#include "tests/support/WidgetDriver.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

QString DriveModal(QDialog* window, const std::function<void()>& open, const std::function<void()>& script,
                   int timeoutMs) {
    // The QPointer turns null if the dialog is deleted, so neither timer touches a freed window.
    QPointer<QDialog> guarded(window);
    QString failure;
    bool scriptRan = false;
    // Polls until the window is up, then runs the script from inside its event loop.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // scriptRan makes the script run at most once, even if the timer fires again.
        if (!guarded || !guarded->isVisible() || scriptRan)
            return;
        scriptRan = true;
        poll.stop();
        script();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Rejecting the dialog ends its modal loop, so open() returns and the test reports a failure
    // instead of hanging.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        failure = scriptRan ? QStringLiteral("the window was still open after the script")
                            : QStringLiteral("the window did not open");
        if (guarded && guarded->isVisible())
            guarded->reject();
    });
    poll.start();
    watchdog.start(timeoutMs);
    // open() blocks in the dialog's modal loop; both timers fire from within it.
    open();
    poll.stop();
    watchdog.stop();
    // No failure and no script run means the dialog opened and closed between two polls, before it
    // was ever seen visible.
    if (failure.isEmpty() && !scriptRan)
        failure = QStringLiteral("the window closed before the script ran");
    return failure;
}

namespace {

void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Delivers a drop as the system would, for platforms whose drags end at once (the offscreen one).
void deliverDrop(QWidget* target, const QPoint& to, const QMimeData* data, Qt::DropActions actions,
                 Qt::MouseButton button) {
    QDragEnterEvent enter(to, actions, data, button, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // Each event is sent only when the target accepted the one before, as in a real drop.
    if (!enter.isAccepted())
        return;
    QDragMoveEvent move(to, actions, data, button, Qt::NoModifier);
    // Accepted beforehand, so the drop goes on unless the target's handler ignores the move.
    move.accept();
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return;
    QDropEvent drop(QPointF(to), actions, data, button, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

bool DragAndDrop(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to,
                 Qt::MouseButton button) {
    QPointer<QWidget> guardedTarget(target);
    QWidget* window = source->window();
    // Drags that existed before are remembered, so only a drag started by this gesture counts.
    const QList<QDrag*> before = window->findChildren<QDrag*>();
    const auto newDrag = [&]() -> QDrag* {
        for (QDrag* drag : window->findChildren<QDrag*>())
            if (!before.contains(drag))
                return drag;
        return nullptr;
    };
    bool dropped = false;
    // On a platform with real drags the drag runs its own loop: move over the target and drop from in there.
    QTimer finish;
    finish.setInterval(20);
    // This timer can only fire while a real drag's own event loop runs inside one of the moves
    // below.
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (!newDrag())
            return;
        finish.stop();
        dropped = true;
        QWidget* over = guardedTarget ? guardedTarget.data() : source;
        // Moves 1, 2 and 3 pixels right of the target point and back before releasing there.
        for (int step = 1; step <= 3; ++step)
            sendMouse(over, QEvent::MouseMove, to + QPoint(step, 0), Qt::NoButton, button);
        sendMouse(over, QEvent::MouseMove, to, Qt::NoButton, button);
        sendMouse(over, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    });
    finish.start();
    sendMouse(source, QEvent::MouseButtonPress, from, button, button);
    // Small real steps until past the threshold; the drag starts inside one of these moves.
    QDrag* drag = nullptr;
    // Up to 30 diagonal steps of one pixel; the loop stops on the first move after which a new
    // QDrag exists.
    for (int step = 1; step <= 30 && !drag; ++step) {
        sendMouse(source, QEvent::MouseMove, from + QPoint(step, step), Qt::NoButton, button);
        drag = newDrag();
    }
    finish.stop();
    // No drag started: the press is released where it began and the call gives false.
    if (!drag) {
        sendMouse(source, QEvent::MouseButtonRelease, from, button, Qt::NoButton);
        return false;
    }
    if (!dropped) {
        // The platform ended the drag at once: release the mouse and deliver the drop ourselves.
        sendMouse(source, QEvent::MouseButtonRelease, from + QPoint(30, 30), button, Qt::NoButton);
        // The drop is delivered only when the target still exists and the drag still has its data.
        if (guardedTarget && drag->mimeData())
            deliverDrop(guardedTarget, to, drag->mimeData(), drag->supportedActions(), button);
    }
    return true;
}

// With wobble 0, press and release fall on the same point; otherwise the move and the release are
// wobble pixels to the right.
void PressAndRelease(QWidget* widget, const QPoint& at, int wobble, Qt::MouseButton button) {
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    sendMouse(widget, QEvent::MouseMove, at + QPoint(wobble, 0), Qt::NoButton, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at + QPoint(wobble, 0), button, Qt::NoButton);
}
