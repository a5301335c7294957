#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QFrame;
class BackgroundCatalogue;
class LiveSession;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class TCategoryPanelGroup;
class TDBColGrid;
class TDBMemoEdit;
class TSongListPanel;
class TFileListBox;
class TImageList;
class TLiveColumn;
class TLiveMedia;
class TMediaPlayer;
class TPreviewColumn;
class TPictureControl;
class TScheduleList;
class TSideMenuFrame;

// The main window: menu bar, header bar, side menu and the three columns (library and schedule, preview,
// live). It is a frame: the panels of the columns bring their own behaviour.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // configPath: the installation configuration the creation reads the connection string from; backgrounds:
    // the catalogue the columns take their pictures from.
    TMainForm(const QString& configPath, BackgroundCatalogue* backgrounds, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The creation handler: reads the connection string and sets the initial state.
    void FormCreate();
    // The show handler, run when the window is first shown.
    void FormShow();
    // The header buttons that drive the display window: "Black", "Show", "Hide".
    void Button3Click();
    void Button4Click();
    void Button5Click();
    const QString& ConnectionString() const { return FConnectionString; }
    // The live session the columns, the media pages and the header buttons show and drive; set once by the
    // start-up, which makes it over this window's schedule.
    void AttachSession(LiveSession& session);

    // Handlers of the side-menu pattern live in the frame.
    TSideMenuFrame* SideMenu() const { return FFrame; }

    // Commands.
    QAction *actExit, *actmExit, *actEdit, *actClone, *actNew, *actEdsch, *actLoad, *actmLoad, *actSave,
        *actmSave, *actAbout, *actmAbout, *actQSet, *actSetup;

    // Controls, named as the Parts name them.
    QMenuBar* ActionMainMenuBar1;
    QFrame* Panel1;
    QPushButton *Button3, *Button4, *Button5;
    TScheduleList* ScheduleList; // owns the schedule list and its files
    QListWidget* ListBox1;
    QSplitter *Splitter1, *Splitter2, *Splitter3;
    QTabWidget *PageControl1, *PageControl2, *PageControl4;
    QStackedWidget *PageControl3, *PageControl5;
    QWidget *SongPreviewPage, *VideoPreviewPage, *PPTPreviewPage, *SongViewPage, *VideoViewPage, *PPTView;
    TSongListPanel* SongList; // owns the library's controls; the pointers below are its
    QLineEdit *DBFind, *DBSearch, *Edit1;
    TDBColGrid* DBColGrid1;
    QPushButton* SpeedButton1;
    TFileListBox *FileListBox1, *FileListBox2, *FileListBox3, *FileListBox4;
    QPushButton *Button1, *Button2, *Button6, *Button7;
    TCategoryPanelGroup *CategoryPanelGroup1, *CategoryPanelGroup2;
    QFrame *Panel16, *Panel6, *Panel8;
    QPushButton *Button8, *Button9, *Button10, *Button11, *Button12, *Button13;
    QLabel *Label2, *Label4, *Label5, *Label6, *Label7;
    TDBMemoEdit* DBMemoEdit1;
    TPictureControl *Image1, *Image2, *Image3;
    TMediaPlayer *WindowsMediaPlayer1, *WindowsMediaPlayer2;
    TPreviewColumn* Preview; // owns the preview column, its entry fields and its controls above
    TLiveColumn* Live;       // owns the live column and its controls above
    TLiveMedia* LiveMedia;   // owns the live video and slide-show pages and their controls below
    QPushButton *PlayBtn, *PauseBtn, *ResumeBtn, *StopBtn, *ShowBtn, *HideBtn, *RestartBtn;
    QPushButton *PPTOpenBtn, *PPTNextBtn, *PPTPreviousBtn, *PPTCloseBtn, *PPTGotoBtn;
    const TImageList& MainImages;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void BuildHeader();
    QWidget* BuildLibraryColumn();
    QWidget* BuildPreviewColumn();
    QWidget* BuildLiveColumn();
    // The wheel over either section group scrolls that group, whatever has the focus.
    bool FormMouseWheel(QWheelEvent* event);
    void ShowModal(QWidget* window);

    QString FConfigPath;
    BackgroundCatalogue* FBackgrounds;
    LiveSession* FSession = nullptr;
    QString FConnectionString;
    TSideMenuFrame* FFrame;
    bool FShown = false;
};

extern TMainForm* MainForm;
