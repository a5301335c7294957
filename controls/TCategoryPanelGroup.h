#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A scrollable group of titled panels stacked from the top (the preview and live section lists).
class TCategoryPanelGroup : public QScrollArea {
    Q_OBJECT
public:
    explicit TCategoryPanelGroup(const QString& name, QWidget* parent = nullptr);

    // Where the panels go, top to bottom.
    QWidget* Panels() const { return FPanels; }
    QVBoxLayout* PanelLayout() const { return FLayout; }
    // One vertical scroll step of a line per repetition, upwards or downwards.
    void ScrollLines(int lines, bool up);

private:
    QWidget* FPanels;
    QVBoxLayout* FLayout;
};
