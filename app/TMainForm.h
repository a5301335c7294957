#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QFrame;
class BackgroundCatalogue;
class LiveSession;
class QLabel;
class QMenu;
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
class TSongInterchange;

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
        *actmSave, *actAbout, *actmAbout, *actQSet, *actSetup, *actAlert, *actUsage;

    // Songs of other programs in, OpenLyrics files out.
    QAction *actImport, *actExport;
    TSongInterchange* Interchange;

    // The frame's own controls, named as the Parts name them, and the panels it composes.
    QMenuBar* ActionMainMenuBar1;
    QFrame* Panel1;
    QPushButton *Button3, *Button4, *Button5;
    QSplitter* Splitter1;
    TScheduleList* ScheduleList; // the schedule list and its files
    TSongListPanel* SongList;    // the library: the song grid, the finders and the file lists
    TPreviewColumn* Preview;     // the preview column, a view of the live session
    TLiveColumn* Live;           // the live column, a view of the live session
    TLiveMedia* LiveMedia;       // the live video and slide-show pages
    const TImageList& MainImages;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCommands();
    void BuildInterchangeCommands(QMenu* menu);
    void BuildHeader();
    QWidget* BuildLibraryColumn();
    QWidget* BuildPreviewColumn();
    QWidget* BuildLiveColumn();
    // The wheel over either section group scrolls that group, whatever has the focus.
    bool FormMouseWheel(QWheelEvent* event);
    void ShowModal(QWidget* window);
    // The file the window's place is kept in, beside the installation configuration.
    QString PlacementFile() const;

    QString FConfigPath;
    BackgroundCatalogue* FBackgrounds;
    LiveSession* FSession = nullptr;
    QString FConnectionString;
    TSideMenuFrame* FFrame;
    bool FShown = false;
};

extern TMainForm* MainForm;
