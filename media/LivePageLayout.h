#pragma once

#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <functional>

// The layout both live media pages share: a fixed title, the name of what was handed on centred below it,
// and the commands in two columns.
class LivePageLayout {
public:
    LivePageLayout(QWidget* panel, QLabel* title, QLabel* name) : FPanel(panel) {
        auto* layout = FColumn = new QVBoxLayout(panel);
        layout->setContentsMargins(16, 10, 16, 10);
        layout->addWidget(title);
        name->setAlignment(Qt::AlignCenter);
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        layout->addWidget(name);
        FGrid = new QGridLayout;
        FGrid->setHorizontalSpacing(16);
        FGrid->setVerticalSpacing(7);
        layout->addLayout(FGrid);
        layout->addStretch(1);
    }

    // A command button; its failures go to the general error report.
    QPushButton* Button(const QString& name, const QString& caption, int row, int column,
                        std::function<void()> command) {
        auto* button = named(new QPushButton(caption, FPanel), name);
        button->setFixedSize(75, 25);
        Place(button, row, column);
        QObject::connect(button, &QPushButton::clicked, button, Guarded(std::move(command)));
        return button;
    }
    void Place(QWidget* control, int row, int column) {
        FGrid->addWidget(control, row, column, Qt::AlignLeft);
        FGrid->setColumnStretch(2, 1);
    }
    // Below the commands; a stretch takes the room left over.
    void AddBelow(QWidget* control, int stretch = 0) {
        FColumn->insertWidget(FColumn->count() - 1, control, stretch);
        if (stretch > 0)
            FColumn->setStretch(FColumn->count() - 1, 0);
    }

private:
    QWidget* FPanel;
    QVBoxLayout* FColumn;
    QGridLayout* FGrid;
};
