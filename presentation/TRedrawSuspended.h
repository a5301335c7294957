#pragma once

#include <QPointer>
#include <QVector>
#include <QWidget>
#include <initializer_list>

// Suspends the redrawing of the parts of a window being rebuilt for the lifetime of the guard and resumes it
// at the end, also when the work in between fails. Only those parts are drawn again afterwards, not the
// whole window. Nested guards leave the resuming to the outermost.
class TRedrawSuspended {
public:
    explicit TRedrawSuspended(std::initializer_list<QWidget*> widgets) {
        for (QWidget* widget : widgets)
            if (widget && widget->updatesEnabled()) {
                widget->setUpdatesEnabled(false);
                FWidgets.append(widget);
            }
    }
    ~TRedrawSuspended() {
        for (const QPointer<QWidget>& widget : FWidgets)
            if (widget)
                widget->setUpdatesEnabled(true);
    }
    TRedrawSuspended(const TRedrawSuspended&) = delete;
    TRedrawSuspended& operator=(const TRedrawSuspended&) = delete;

private:
    QVector<QPointer<QWidget>> FWidgets;
};
