#pragma once

#include <QPointer>
#include <QWidget>

// Suspends a window's redrawing for the lifetime of the guard and resumes it at the end, also when the work
// in between fails. Nested guards leave the resuming to the outermost.
class TRedrawSuspended {
public:
    explicit TRedrawSuspended(QWidget* widget)
        : FWidget(widget), FWasEnabled(widget && widget->updatesEnabled()) {
        if (FWasEnabled)
            widget->setUpdatesEnabled(false);
    }
    ~TRedrawSuspended() {
        if (FWidget && FWasEnabled)
            FWidget->setUpdatesEnabled(true);
    }
    TRedrawSuspended(const TRedrawSuspended&) = delete;
    TRedrawSuspended& operator=(const TRedrawSuspended&) = delete;

private:
    QPointer<QWidget> FWidget;
    bool FWasEnabled;
};
