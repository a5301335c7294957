/*
 * Sends both gestures on a preview bar to one stored show function: the button's click through
 * Guarded, and a double-click on the bar or any direct child caption through this object's event
 * filter.
 */
#include "presentation/TShowBar.h"

#include "platform/Guarded.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

TShowBar::TShowBar(QFrame* bar, QPushButton* button, std::function<void()> show, QObject* parent)
    : QObject(parent), FBar(bar), FShow(std::move(show)) {
    connect(button, &QPushButton::clicked, this, Guarded([this] { FShow(); }));
    bar->installEventFilter(this);
    // Only direct child labels are watched, which matches the parent test in eventFilter.
    for (QLabel* caption : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        caption->installEventFilter(this);
}

bool TShowBar::eventFilter(QObject* watched, QEvent* event) {
    // The double-click is consumed, so neither the bar nor its caption also handles it.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == FBar || watched->parent() == FBar)) {
        ReportErrors([this] { FShow(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}
