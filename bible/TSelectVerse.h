#pragma once

#include "controls/TSideMenuWindow.h"

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TDM1;

// The verse selection window: the operator picks a book and a chapter of the opened Bible database,
// copies the verses wanted (or types them) into the passage box and adds the passage to the schedule.
// The window is reused for every opening; only the book list is refilled.
class TSelectVerse : public TSideMenuWindow {
    Q_OBJECT
public:
    // dataModule: the data module whose Bible queries the window reads; none: the program's DM1.
    explicit TSelectVerse(TDM1* dataModule = nullptr, QWidget* parent = nullptr);

signals:
    // The operator added the passage to the schedule; the start-up has the schedule take it.
    void PassageChosen(const QString& heading, const QString& passage);

public:
    // Opens the Bible database (its full path), lists its books and shows the window modally. A file that
    // is no Bible database throws the data layer's error and the window is not shown.
    void OpenBible(const QString& ADB);
    // Fills the book list from the data module's BookQuery.
    void SetupDisplay();

    // Handlers.
    void ListBox1Click();
    void ListBox2Click();
    void Button3Click();

    // Controls.
    QListWidget *ListBox1, *ListBox2;
    QPlainTextEdit *Memo1, *Memo2;
    QLineEdit* Edit1;
    QLabel* Label1;
    QPushButton* Button3;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TDM1& DataModule() const;
    // The book chosen in the book list: moves BookQuery to it; false when none is chosen or found.
    bool LocateChosenBook(int& bookId);

    TDM1* FDataModule;
    bool FPlaced = false;
};

extern TSelectVerse* SelectVerse;
