#pragma once

#include "bible/BibleReference.h"
#include "bible/VerseSearch.h"
#include "controls/TSideMenuWindow.h"

#include <QFuture>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class TDM1;

// The verse selection window: the operator picks a book and a chapter of the opened Bible database,
// copies the verses wanted (or types them) into the passage box and adds the passage to the schedule.
// A reference typed in the reference box ("John 3:16-18") does all of that at once, with the passage in
// sections that fit the display; in search mode the box finds verses by their words.
// The window is reused for every opening; only the book list is refilled.
class TSelectVerse : public TSideMenuWindow {
    Q_OBJECT
public:
    // dataModule: the data module whose Bible queries the window reads; none: the program's DM1.
    explicit TSelectVerse(TDM1* dataModule = nullptr, QWidget* parent = nullptr);
    ~TSelectVerse() override;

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
    // Enter in the reference box: shows the reference, or in search mode lists the verses found.
    void RefEditReturn();
    // Shows a typed reference: the book and chapter lists move to it, the heading takes its normal form
    // and the passage its verses in sections. A reference that is wrong changes nothing but the status line.
    // Gives whether the reference was shown.
    bool ShowReference(const QString& reference);
    // Lists in the verse list the verses holding all the words, best first.
    void SearchWords(const QString& words);

    // Controls.
    QListWidget *ListBox1, *ListBox2;
    QPlainTextEdit *Memo1, *Memo2;
    QLineEdit* Edit1;
    QLabel* Label1;
    QPushButton* Button3;
    QLineEdit* RefEdit;
    QCheckBox* SearchCheck;
    QLabel* RefStatus; // one line: what was wrong with the reference, or what the search found

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM1& DataModule() const;
    // The book chosen in the book list: moves BookQuery to it; false when none is chosen or found.
    bool LocateChosenBook(int& bookId);

    // The opened Bible's books for reading references, made on the first reference after an opening.
    const BibleReference::Reader& References();
    QString BibleName();
    void ShowPassage(int book, const QVector<BibleReference::Span>& spans);
    void SelectRow(QListWidget* list, int row);
    // Starts reading the opened Bible's verses for searching on a worker thread, so that they are there by
    // the time the words are typed.
    void PrepareSearch();
    void ResultDoubleClicked(int line);

    TDM1* FDataModule;
    bool FPlaced = false;
    std::optional<BibleReference::Reader> FReferences;
    std::optional<VerseSearch> FSearch;
    // The verses being read for searching: the search, or the sentence saying why they cannot be read.
    struct LoadedSearch {
        VerseSearch Search;
        QString Error;
    };
    std::optional<QFuture<LoadedSearch>> FSearchLoad;
    // The references of the search results the verse list shows, one per line; empty when it shows a
    // chapter.
    QVector<BibleReference::Reference> FResults;
};

extern TSelectVerse* SelectVerse;
