#pragma once

#include "controls/TSideMenuWindow.h"

class TPictureControl;

// The background chooser window, which also holds the background picture catalogue: the nine built-in
// pictures, the Selected and Default pictures and the state of the current choice. GetImage is the only
// place where a background name becomes a picture.
class TBackgroundEdit : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TBackgroundEdit(QWidget* parent = nullptr);

    void FormCreate() override;

    // Resolves the name; when it resolves, the picture goes into the destination (a copy of its own).
    // Throws Exception for a picture file that cannot be loaded; nothing changes then.
    void GetImage(const QString& anImage, TPictureControl* destImage);
    const QString& UseImage() const { return FUseImage; }
    // Selects a resolvable name into the Selected picture; any other name changes nothing.
    void SetUseImage(const QString& name);

    // The built-in picture 1 ... 9.
    TPictureControl* BuiltIn(int index) const;

    const QString& CurrentSysImage() const { return FCurrentSysImage; }
    const QString& CurrentFileImage() const { return FCurrentFileImage; }
    bool IsFile() const { return FIsFile; }
    bool IsSys() const { return FIsSys; }

    QAction* actLoadImage;
    QAction* actSave;
    QAction* actSetDefault;
    TPictureControl *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7, *Image8, *Image9;
    TPictureControl* Image10; // the Selected picture
    TPictureControl* Image11; // the Default picture

private:
    QString FUseImage;
    QString FCurrentSysImage;
    QString FCurrentFileImage;
    bool FIsFile = false;
    bool FIsSys = false;
};

extern TBackgroundEdit* BackgroundEdit;
