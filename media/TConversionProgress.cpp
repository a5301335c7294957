#include "media/TConversionProgress.h"

#include "platform/Guarded.h"
#include "platform/Services.h"
#include "platform/WindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TConversionProgress::TConversionProgress(const QString& fileName, std::function<void()> cancel)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), FCancel(std::move(cancel)) {
    setObjectName(QStringLiteral("ConversionProgress"));
    setWindowTitle(QStringLiteral("Slide show"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // It only serves the main window: the program ends with the main window, not with this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    Caption = new QLabel(QStringLiteral("Preparing the slides of \"%1\"...").arg(fileName), this);
    Caption->setObjectName(QStringLiteral("ConversionCaption"));
    layout->addWidget(Caption);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // the converter tells nothing of its progress
    layout->addWidget(bar);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("ConversionCancel"));
    layout->addWidget(CancelButton, 0, Qt::AlignRight);
    connect(CancelButton, &QPushButton::clicked, this, Guarded([this] { FCancel(); }));
    adjustSize();
    // On the operator's monitor, where the command was given.
    const QVector<QRect> monitors = SystemInfo().Monitors();
    if (!monitors.isEmpty())
        move(CentredTopLeft(monitors.first(), frameGeometry().size()));
}

void TConversionProgress::closeEvent(QCloseEvent* event) {
    event->ignore();
    ReportErrors([&] { FCancel(); });
}
