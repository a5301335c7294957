#pragma once

#include "controls/TSideMenuWindow.h"

class QLabel;
class QPushButton;
class TDBFieldEdit;
class TDBMemoEdit;
class TDBNavigate;
class TDataSource;
class TPictureControl;
enum class TNavigateBtn;

// The edit-song window: stored songs browsed, changed, deleted and given a background picture. Every
// field is bound to the song list's data source, so the window shows the song that is current in the main
// window and leaves current whatever song it moved to.
class TEditSongScreen : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TEditSongScreen(QWidget* parent = nullptr);

    // Binds the controls to the data module's song list.
    void FormCreate() override;
    void SetDataSource(TDataSource* source);

    // Handlers.
    // Shows the current song's background.
    void FormShow();
    void DBNavigate1AfterFind(QObject* sender, TNavigateBtn button);
    // "Background": the chooser's new pick is stored with the song at once.
    void Button3Click();

    TDBNavigate* DBNavigate1;
    QWidget* Panel2; // the left panel with the fields
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    TDBFieldEdit *DBFieldEdit1, *DBFieldEdit2, *DBFieldEdit3, *DBFieldEdit4;
    TDBMemoEdit *DBMemoEdit1, *DBMemoEdit2;
    TPictureControl* Image1;
    QPushButton* Button3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowBackground();

    TDataSource* FSource = nullptr;
};

extern TEditSongScreen* EditSongScreen;
