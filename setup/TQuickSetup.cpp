#include "setup/TQuickSetup.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TQuickSetup* QuickSetup = nullptr;

TQuickSetup::TQuickSetup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QuickSetup"));
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(237, 161);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Panel1"));
    band->setFixedHeight(31);
    band->setAutoFillBackground(true);
    band->setBackgroundRole(QPalette::Highlight);
    auto* title = new QLabel(QStringLiteral("Quick Setup"), band);
    title->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: white"));
    title->move(8, 5);
    layout->addWidget(band);
    layout->addStretch(1);
}
