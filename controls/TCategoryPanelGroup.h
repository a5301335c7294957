#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QVector>
#include <functional>

class QPushButton;
class QVBoxLayout;

// A titled panel of a category panel group: a header with the caption, which collapses the panel when
// clicked, over the panel's content.
class TCategoryPanel : public QFrame {
    Q_OBJECT
public:
    explicit TCategoryPanel(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // Where the panel's content goes, below the header.
    QWidget* Content() const { return FContent; }
    QPushButton* Header() const { return FHeader; }
    bool Collapsed() const { return FCollapsed; }
    void SetCollapsed(bool collapsed);
    // Height of the whole panel, header included, while it is expanded.
    void SetPanelHeight(int height);

    // Called after the panel was collapsed by its header.
    std::function<void(TCategoryPanel*)> OnCollapse;

private:
    QString FCaption;
    QPushButton* FHeader;
    QWidget* FContent;
    bool FCollapsed = false;
    int FHeight = 100;
};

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

    // The group's category panels, top to bottom.
    const QVector<TCategoryPanel*>& CategoryPanels() const { return FCategoryPanels; }
    // Adds a panel below the ones already there; the group owns it.
    void AddPanel(TCategoryPanel* panel);
    // Puts back, below the panels already there, the first of the panels removed by ClearPanels, with its
    // content as it was; nullptr when there is none left. The caller gives it its new caption and content.
    TCategoryPanel* ReusePanel();
    // Removes every panel, from the last to the first. They are kept, hidden, for ReusePanel: building
    // panels costs far more than filling them again. A panel may clear its own group from inside one of its
    // handlers.
    void ClearPanels();
    void ScrollToTop();

private:
    QWidget* FPanels;
    QVBoxLayout* FLayout;
    QVector<TCategoryPanel*> FCategoryPanels;
    // Removed panels, hidden, in the layout below the ones shown, in their order.
    QVector<TCategoryPanel*> FSparePanels;
};
