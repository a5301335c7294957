#include "editing/TEditSongScreen.h"

TEditSongScreen* EditSongScreen = nullptr;

TEditSongScreen::TEditSongScreen(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("EditSongScreen"), QStringLiteral("Edit Song Screen"), QSize(913, 481),
                      parent) {}
