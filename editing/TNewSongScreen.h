#pragma once

#include "controls/TSideMenuWindow.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct Song;

// The new-song window: songs typed or pasted from the CCLI song text, added to the song database as new
// songs. Its fields are plain controls and keep their text between openings.
class TNewSongScreen : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TNewSongScreen(QWidget* parent = nullptr);

    // Fills the fields from the song list's current song, the name followed by " - Copy".
    void LoadCurrent();

    // Handlers.
    void FormShow();
    void actCCLIExecute();
    void actPasteExecute();
    void actClearExecute();
    void actSaveExecute();

    // The six fields as they stand, and writing all six at once.
    Song Fields() const;
    void SetFields(const Song& fields);

    QAction* actCCLI;
    QAction* actPaste;
    QAction* actClear;
    QAction* actSave;

    QWidget* Panel2;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QPlainTextEdit *Memo1, *Memo2;
    QLabel* StatusLine; // what the last Save did

protected:
    void showEvent(QShowEvent* event) override;
};

extern TNewSongScreen* NewSongScreen;
