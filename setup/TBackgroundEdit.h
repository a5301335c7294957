#pragma once

#include "controls/TSideMenuWindow.h"

class BackgroundCatalogue;
class QLabel;
class QTabWidget;
class TPictureControl;

// The background chooser window over the background picture catalogue: it shows the nine built-in
// pictures, the Selected picture and the catalogue's Default picture, and makes picks and choices.
class TBackgroundEdit : public TSideMenuWindow {
    Q_OBJECT
public:
    // Without a catalogue the window keeps one of its own.
    explicit TBackgroundEdit(BackgroundCatalogue* catalogue = nullptr, QWidget* parent = nullptr);

    void FormCreate() override;
    BackgroundCatalogue& Catalogue() const { return *FCatalogue; }

    // Resolves the name through the catalogue; when it resolves, the picture goes into the destination (a
    // copy of its own). Throws Exception for a picture file that cannot be loaded; nothing changes then.
    void GetImage(const QString& anImage, TPictureControl* destImage);
    // The picture of the name, when it resolves, becomes the Default picture.
    void LoadDefault(const QString& name);
    const QString& UseImage() const { return FUseImage; }
    // Selects a resolvable name into the Selected picture; any other name changes nothing.
    void SetUseImage(const QString& name);
    // The calling pattern of every window that opens the chooser: selects the name to start from, shows
    // the window modally and gives back the chosen name, however the window was closed.
    QString ChooseFrom(const QString& startName);

    // The built-in picture 1 ... 9.
    TPictureControl* BuiltIn(int index) const;

    const QString& CurrentSysImage() const;
    const QString& CurrentFileImage() const;
    bool IsFile() const;
    bool IsSys() const;

    // Handlers.
    // A built-in picture was clicked: it becomes the pick, not yet the chosen name.
    void ImageClick(TPictureControl* sender);
    // "Load Image": a picture file becomes the pick; cancelling brings back the current picture file.
    void actImageExecute();
    // "Save" (Use Image): the pick becomes the chosen name.
    void actSaveExecute();
    // "Set Default": the Selected picture becomes the Default picture for the rest of the run.
    void actDefaultExecute();

    QAction* actImage;
    QAction* actSave;
    QAction* actDefault;
    QWidget* Panel2; // the black left column
    QLabel* Label1;  // its title "Image"
    QTabWidget* PageControl1;
    QWidget *TabSheet1, *TabSheet2; // "Selected" and "Default"
    TPictureControl *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7, *Image8, *Image9;
    TPictureControl* Image10; // the Selected picture
    TPictureControl* Image11; // the Default picture, as the catalogue holds it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    BackgroundCatalogue* FCatalogue;
    QString FUseImage;
};

extern TBackgroundEdit* BackgroundEdit;
