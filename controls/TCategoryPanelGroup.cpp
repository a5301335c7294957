#include "controls/TCategoryPanelGroup.h"

#include <QScrollBar>
#include <QVBoxLayout>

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
    FLayout->addStretch(1);
    setWidget(FPanels);
    verticalScrollBar()->setTracking(true);
}

void TCategoryPanelGroup::ScrollLines(int lines, bool up) {
    QScrollBar* bar = verticalScrollBar();
    for (int i = 0; i < lines; ++i)
        bar->triggerAction(up ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd);
}
