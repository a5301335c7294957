#include "editing/TNewSongScreen.h"

TNewSongScreen* NewSongScreen = nullptr;

TNewSongScreen::TNewSongScreen(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("NewSongScreen"), QStringLiteral("New Song Screen"), QSize(904, 347),
                      parent) {
    actCCLI = AddCommand(QStringLiteral("actCCLI"), QStringLiteral("CCLI"),
                         QStringLiteral("CCLI|Open the CCLI song service"), 10);
    actPaste = AddCommand(QStringLiteral("actPaste"), QStringLiteral("Paste CCLI"),
                          QStringLiteral("Paste CCLI|Paste a song copied from the CCLI song service"), 11);
    actClear = AddCommand(QStringLiteral("actClear"), QStringLiteral("Clear"),
                          QStringLiteral("Clear|Clear the fields"), 12);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"),
                         QStringLiteral("Save|Save the new song"), 16);
}
