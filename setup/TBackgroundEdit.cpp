#include "setup/TBackgroundEdit.h"

#include "controls/TPictureControl.h"

#include <QHBoxLayout>

TBackgroundEdit* BackgroundEdit = nullptr;

TBackgroundEdit::TBackgroundEdit(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("BackgroundEdit"), QStringLiteral("Load and Edit Backgrounds"), QSize(835, 274),
                      parent) {
    actLoadImage = AddCommand(QStringLiteral("actLoadImage"), QStringLiteral("Load Image"),
                              QStringLiteral("Load Image|Load a picture file"), 6);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"), QStringLiteral("Save|Use the selected picture"), 16);
    actSetDefault = AddCommand(QStringLiteral("actSetDefault"), QStringLiteral("Set Default"),
                               QStringLiteral("Set Default|Make the selected picture the default"), 4);
    auto* layout = new QHBoxLayout(Content());
    Image10 = new TPictureControl(QStringLiteral("Image10"), Content());
    Image11 = new TPictureControl(QStringLiteral("Image11"), Content());
    layout->addWidget(Image10);
    layout->addWidget(Image11);
}
