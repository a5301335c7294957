#pragma once

#include "controls/TSideMenuWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPictureControl;
class TScheduleList;

// The schedule entry editor: the name, words, copyright line and background of one song or passage entry,
// changed in place in the schedule. The song database is not touched. What the schedule gets back is the
// entry as it came, changed by each "Save" and each change of background; unsaved typing is dropped.
class TEditScheduleSong : public TSideMenuWindow {
    Q_OBJECT
public:
    explicit TEditScheduleSong(QWidget* parent = nullptr);

    // Takes the entry to edit.
    void SetSource(const QString& aSong);
    // The entry text, edited or not.
    const QString& GetSource() const { return FSourceString; }
    // The entry's fields: type code, key, background name, name, words, copyright line, "EOF".
    const QStringList& SongArray() const { return FSongArray; }

    // The main window's "Shd Song": edits the schedule's selected song or passage entry in place; any
    // other entry, or none, is left alone.
    void EditSelectedEntry(TScheduleList& schedule);

    // Handlers.
    void FormShow();
    void actSaveExecute();
    void actClearExecute();
    void Button3Click();

    QAction* actClear;
    QAction* actSave;
    QLabel *Label1, *Label2;
    QLineEdit* Edit1;
    QPlainTextEdit *Memo1, *Memo2;
    QWidget *Panel2, *Panel3;
    TPictureControl* Image1;
    QPushButton* Button3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void RebuildSource();

    QString FSourceString;
    QStringList FSongArray;
};

extern TEditScheduleSong* EditScheduleSong;
