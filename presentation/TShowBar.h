#pragma once

#include <QObject>
#include <functional>

class QFrame;
class QPushButton;

// Watches one of the preview's "Show" bars: a double-click on the bar (its caption included) or a click on
// its right-hand button runs the "Show" command that puts the previewed entry live.
class TShowBar : public QObject {
    Q_OBJECT
public:
    TShowBar(QFrame* bar, QPushButton* button, std::function<void()> show, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFrame* FBar;
    std::function<void()> FShow;
};
