#include "setup/TBackgroundEdit.h"

#include "controls/TPictureControl.h"
#include "data/TDM1.h"
#include "setup/BackgroundNames.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QtConcurrent/QtConcurrentMap>

TBackgroundEdit* BackgroundEdit = nullptr;

TBackgroundEdit::TBackgroundEdit(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("BackgroundEdit"), QStringLiteral("Load and Edit Backgrounds"),
                      QSize(835, 274), parent) {
    actLoadImage = AddCommand(QStringLiteral("actLoadImage"), QStringLiteral("Load Image"),
                              QStringLiteral("Load Image|Load a picture file"), 6);
    actSave =
        AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"), QStringLiteral("Save|Use Image"), 16);
    actSetDefault = AddCommand(QStringLiteral("actSetDefault"), QStringLiteral("Set Default"),
                               QStringLiteral("Set Default|Make the selected picture the default"), 4);
    auto* layout = new QHBoxLayout(Content());
    auto* thumbnails = new QGridLayout;
    TPictureControl** builtIns[] = {&Image1, &Image2, &Image3, &Image4, &Image5,
                                    &Image6, &Image7, &Image8, &Image9};
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << QStringLiteral("Image%1").arg(i);
    // Built into the program and held in memory for the whole run; decoded side by side to start faster.
    const QList<QImage> pictures = QtConcurrent::blockingMapped(
        names, [](const QString& name) { return QImage(QStringLiteral(":/backgrounds/%1.jpg").arg(name)); });
    for (int i = 0; i < 9; ++i) {
        const QString& name = names[i];
        auto* picture = new TPictureControl(name, Content());
        picture->SetPicture(pictures[i]);
        picture->setMinimumSize(64, 36);
        thumbnails->addWidget(picture, i / 3, i % 3);
        *builtIns[i] = picture;
    }
    layout->addLayout(thumbnails, 44);
    auto* chosen = new QHBoxLayout;
    Image10 = new TPictureControl(QStringLiteral("Image10"), Content());
    Image11 = new TPictureControl(QStringLiteral("Image11"), Content());
    chosen->addWidget(Image10);
    chosen->addWidget(Image11);
    layout->addLayout(chosen, 56);
}

void TBackgroundEdit::FormCreate() {
    TSideMenuWindow::FormCreate();
    FIsFile = false;
    FIsSys = false;
    if (DM1)
        GetImage(DM1->DefaultBackground(), Image11);
}

TPictureControl* TBackgroundEdit::BuiltIn(int index) const {
    TPictureControl* const builtIns[] = {Image1, Image2, Image3, Image4, Image5,
                                         Image6, Image7, Image8, Image9};
    return index >= 1 && index <= 9 ? builtIns[index - 1] : nullptr;
}

void TBackgroundEdit::GetImage(const QString& anImage, TPictureControl* destImage) {
    if (BackgroundNames::IsBuiltInName(anImage)) {
        FIsFile = false;
        FIsSys = true;
        FCurrentSysImage = anImage;
        if (TPictureControl* builtIn = BuiltIn(BackgroundNames::BuiltInIndex(anImage)))
            destImage->SetPicture(builtIn->Picture()); // shared until either changes
        return;
    }
    if (!BackgroundNames::IsExistingFile(anImage))
        return;
    destImage->SetPicture(BackgroundNames::LoadPictureFile(anImage));
    FIsFile = true;
    FIsSys = false;
    FCurrentFileImage = anImage;
}

void TBackgroundEdit::SetUseImage(const QString& name) {
    if (!BackgroundNames::IsBuiltInName(name) && !BackgroundNames::IsExistingFile(name))
        return;
    GetImage(name, Image10);
    FUseImage = name;
}
