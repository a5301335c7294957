#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class TBibleImportButton;
class TDBColGrid;
class TDM1;
class TFileListBox;

// The operator's library in the lower left of the main window: the songs with the title and word finders,
// and the file lists of the resources folder's Bibles, Audio, Video and PowerPoint subfolders. Drags start
// here; double-clicks tell of the chosen song or file by the signals below.
class TSongListPanel : public QWidget {
    Q_OBJECT
public:
    explicit TSongListPanel(QWidget* parent = nullptr);

    // Binds the grid and the finders to the data module's song list (none: an empty grid).
    void SetDataModule(TDM1* dataModule);
    // Points the file lists at the resources folder's Audio, Video, PowerPoint and Bibles subfolders.
    void SetResourcesFolder(const QString& location);

signals:
    // The current song, or a file of a media list (its name without folder), was chosen for the schedule; a
    // Bible database (its full path) was chosen for the verse selection.
    void SongChosen();
    void AudioChosen(const QString& fileName);
    void VideoChosen(const QString& fileName);
    void PowerPointChosen(const QString& fileName);
    void BibleChosen(const QString& path);

public:
    // Handlers.
    void DBFindKeyUp();
    void SpeedButton1Click();
    void DBColGrid1DoneMouseDown();
    void DBColGrid1DblClick();
    void FileListBox1DblClick();
    void FileListBox2DblClick();
    void FileListBox3DblClick();
    void FileListBox4DblClick();
    void Button1Click();
    void Button2Click();
    void Button6Click();
    void Button7Click();
    // The words search: while WordsCheck is checked, typing in DBSearch lists the songs whose title or words
    // hold the typed words in WordsList; choosing a row moves the song grid to that song.
    void DBSearchTextEdited();
    void WordsListChoose();
    void WordsListClose();

    // Controls.
    QTabWidget* PageControl1;
    QLineEdit *DBFind, *DBSearch;
    TDBColGrid* DBColGrid1;
    QPushButton* SpeedButton1;
    TFileListBox *FileListBox1, *FileListBox2, *FileListBox3, *FileListBox4;
    QPushButton *Button1, *Button2, *Button6, *Button7;
    TBibleImportButton* BibleImportBtn;
    QCheckBox* WordsCheck;
    QListWidget* WordsList;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void FillWordsList();

    TDM1* FDataModule = nullptr;
};
