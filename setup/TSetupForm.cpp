#include "setup/TSetupForm.h"

#include "data/TDM1.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

TSetupForm* SetupForm = nullptr;

TSetupForm::TSetupForm(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("SetupForm"), QStringLiteral("Setup Form"), QSize(950, 270), parent) {
    auto* layout = new QVBoxLayout(Content());
    auto* heading = new QLabel(QStringLiteral("Theme"), Content());
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* row = new QHBoxLayout;
    StyleSelect = new QComboBox(Content());
    StyleSelect->setObjectName(QStringLiteral("StyleSelect"));
    StyleSelect->setEditable(true);
    StyleSelect->setInsertPolicy(QComboBox::NoInsert);
    StyleSelect->setFixedWidth(193);
    SpeedButton1 = new QPushButton(QStringLiteral("Change"), Content());
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    row->addWidget(StyleSelect);
    row->addWidget(SpeedButton1);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
    connect(StyleSelect, &QComboBox::currentIndexChanged, this, Guarded([this] { StyleSelectChange(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
}

void TSetupForm::SetupStyleSelect() {
    const QSignalBlocker quiet(StyleSelect);
    StyleSelect->clear();
    QStringList names = Styles().StyleNames();
    names.sort(Qt::CaseInsensitive);
    StyleSelect->addItems(names);
    StyleSelect->setCurrentIndex(StyleSelect->findText(Styles().ActiveStyle(), Qt::MatchFixedString));
}

void TSetupForm::StyleSelectChange() {
    const QString name = StyleSelect->currentIndex() < 0 ? QString() : StyleSelect->currentText();
    if (!Styles().TrySetStyle(name))
        Messages().ShowError(QStringLiteral("Style '%1' not found").arg(name));
}

void TSetupForm::SpeedButton1Click() {
    DM1->StoreChangedTheme(StyleSelect->currentIndex() < 0 ? QString() : StyleSelect->currentText());
}
