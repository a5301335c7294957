/*
 * Collapsible titled panels and the scroll area that stacks them. A panel remembers its expanded
 * height apart from its collapsed state, so collapsing and expanding restore it. The group keeps
 * shown panels and hidden spare ones in one layout, above a closing stretch. It keeps both lists
 * in the same order as the layout, so ClearPanels followed by ReusePanel puts panels back where
 * they were.
 */
#include "controls/TCategoryPanelGroup.h"

#include "platform/Guarded.h"

#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int HeaderHeight = 20;

} // namespace

TCategoryPanel::TCategoryPanel(const QString& caption, QWidget* parent) : QFrame(parent), FCaption(caption) {
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FHeader = new QPushButton(caption, this);
    FHeader->setObjectName(QStringLiteral("Header"));
    FHeader->setFixedHeight(HeaderHeight);
    FHeader->setFocusPolicy(Qt::NoFocus);
    FHeader->setStyleSheet(QStringLiteral("text-align: left; padding-left: 6px; font-family: Tahoma; "
                                          "font-size: 11px; font-weight: bold"));
    FContent = new QWidget(this);
    FContent->setObjectName(QStringLiteral("Content"));
    layout->addWidget(FHeader);
    layout->addWidget(FContent, 1);
    // The panel's height is always fixed; only the layout stretch below the panels takes spare
    // room.
    setFixedHeight(FHeight);
    // The click toggles the state; OnCollapse is called only when the click collapsed the panel,
    // not when it expanded it.
    connect(FHeader, &QPushButton::clicked, this, Guarded([this] {
                SetCollapsed(!FCollapsed);
                if (FCollapsed && OnCollapse)
                    OnCollapse(this);
            }));
}

void TCategoryPanel::SetCaption(const QString& caption) {
    FCaption = caption;
    FHeader->setText(caption);
}

void TCategoryPanel::SetCollapsed(bool collapsed) {
    FCollapsed = collapsed;
    FContent->setVisible(!collapsed);
    // Collapsed, the panel is exactly the header's height; expanded, it takes the stored height
    // again.
    setFixedHeight(collapsed ? HeaderHeight : FHeight);
}

// While collapsed the new height is only stored and applies at the next expand.
void TCategoryPanel::SetPanelHeight(int height) {
    FHeight = height;
    if (!FCollapsed)
        setFixedHeight(height);
}

TCategoryPanelGroup::TCategoryPanelGroup(const QString& name, QWidget* parent) : QScrollArea(parent) {
    setObjectName(name);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FPanels = new QWidget;
    FPanels->setObjectName(name + QStringLiteral("Panels"));
    FLayout = new QVBoxLayout(FPanels);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    // The trailing stretch keeps panels at the top instead of spreading them over the view.
    FLayout->addStretch(1);
    setWidget(FPanels);
    verticalScrollBar()->setTracking(true);
}

void TCategoryPanelGroup::ScrollLines(int lines, bool up) {
    QScrollBar* bar = verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}

void TCategoryPanelGroup::AddPanel(TCategoryPanel* panel) {
    panel->setParent(FPanels);
    // Below the panels already there, above the spare ones and the closing stretch.
    FLayout->insertWidget(FCategoryPanels.size(), panel);
    FCategoryPanels.append(panel);
}

TCategoryPanel* TCategoryPanelGroup::ReusePanel() {
    if (FSparePanels.isEmpty())
        return nullptr;
    // The first spare sits directly below the shown panels in the layout, so appending it to the
    // shown list keeps list and layout order the same.
    TCategoryPanel* panel = FSparePanels.takeFirst();
    FCategoryPanels.append(panel);
    panel->show();
    return panel;
}

void TCategoryPanelGroup::ClearPanels() {
    while (!FCategoryPanels.isEmpty()) {
        // Panels are only hidden, never deleted or removed from the layout, so a panel whose
        // handler cleared the group still exists when the handler returns.
        TCategoryPanel* panel = FCategoryPanels.takeLast();
        panel->hide();
        // Prepending while taking from the end keeps the original order: shown A, B, C become
        // spares A, B, C, and ReusePanel gives back A first.
        FSparePanels.prepend(panel);
    }
}

void TCategoryPanelGroup::ScrollToTop() {
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}
