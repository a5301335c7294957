/*
 * Builds the preview column, a stack of three pages (sections, video player, slide-show name),
 * each over a Show bar, above tabs for verses, background, default background and audio, and ties
 * it to a LiveSession. After AttachSession, PreviewChanged fills the part for the opened entry's
 * type and may switch pages. WentLive switches pages, and another client's go-live presses the
 * Show bar of the page in front. The Show bars and memo double-clicks call the session to put the
 * preview live. FVideo and FPresentation keep the entries opened last, so their bars can hand them
 * on later.
 */
#include "presentation/TPreviewColumn.h"

#include "controls/TCategoryPanelGroup.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TImageList.h"
#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"
#include "platform/TMediaPlayer.h"
#include "presentation/LiveSession.h"
#include "presentation/SongSections.h"
#include "presentation/TRedrawSuspended.h"
#include "presentation/TSectionMemo.h"
#include "presentation/TShowBar.h"
#include "schedule/ScheduleEntry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int SectionHeight = 100;

// A green arrow that lights up while the mouse is over it.
class TArrowButton : public QPushButton {
public:
    // Icon 1 is the resting arrow; the enter and leave handlers swap to icon 0 and back.
    TArrowButton(const QString& name, QWidget* parent) : QPushButton(parent) {
        setObjectName(name);
        setFixedSize(51, 24);
        setIconSize(QSize(44, 23));
        setFlat(true);
        setIcon(ArrowImageList().Icon(1));
    }

protected:
    void enterEvent(QEnterEvent* event) override {
        setIcon(ArrowImageList().Icon(0));
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        setIcon(ArrowImageList().Icon(1));
        QPushButton::leaveEvent(event);
    }
};

} // namespace

TPreviewColumn::TPreviewColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PreviewPanel"));
    // The preview pages go in the upper part and the tabs below, in the order they are added to
    // Splitter2 later.
    Splitter2 = upperAndLower(this, QStringLiteral("Splitter2"), 3);

    PageControl3 = named(new QStackedWidget, QStringLiteral("PageControl3"));
    // Each page shows its content over a "Show" bar.
    const auto addPage = [this](const QString& name, QWidget* content, QFrame* bar) {
        QWidget* preview = page(name);
        auto* layout = column(preview);
        layout->addWidget(content, 1);
        layout->addWidget(bar);
        PageControl3->addWidget(preview);
        return preview;
    };
    CategoryPanelGroup1 = new TCategoryPanelGroup(QStringLiteral("CategoryPanelGroup1"));
    // MakeShowBar fills Button8 and Button11 through its reference parameters.
    Panel16 = MakeShowBar(QStringLiteral("Panel16"), Button8, QStringLiteral("Button8"), Button11,
                          QStringLiteral("Button11"));
    SongPreviewPage = addPage(QStringLiteral("SongPreviewPage"), CategoryPanelGroup1, Panel16);

    WindowsMediaPlayer2 = new TMediaPlayer(QStringLiteral("WindowsMediaPlayer2"));
    Panel6 = MakeShowBar(QStringLiteral("Panel6"), Button9, QStringLiteral("Button9"), Button12,
                         QStringLiteral("Button12"));
    VideoPreviewPage = addPage(QStringLiteral("VideoPreviewPage"), WindowsMediaPlayer2, Panel6);

    // Panel9 holds only the presentation's name label, placed by hand at 10,10 rather than in a
    // layout.
    QWidget* panel9 = page(QStringLiteral("Panel9"));
    Label4 = named(new QLabel(QStringLiteral("PowerPoint"), panel9), QStringLiteral("Label4"));
    Label4->move(10, 10);
    Panel8 = MakeShowBar(QStringLiteral("Panel8"), Button10, QStringLiteral("Button10"), Button13,
                         QStringLiteral("Button13"));
    PPTPreviewPage = addPage(QStringLiteral("PPTPreviewPage"), panel9, Panel8);
    Splitter2->addWidget(PageControl3);

    PageControl2 = named(new QTabWidget, QStringLiteral("PageControl2"));
    QWidget* verses = page(QStringLiteral("TabSheet4"));
    DBMemoEdit1 = new TDBMemoEdit(QStringLiteral("DBMemoEdit1"));
    DBMemoEdit1->SetDataField(QStringLiteral("Verses"));
    DBMemoEdit1->setReadOnly(true);
    DBMemoEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column(verses)->addWidget(DBMemoEdit1);
    PageControl2->addTab(verses, QStringLiteral("Verses"));
    const auto pictureTab = [this](const QString& tabName, const QString& caption, const QString& name) {
        QWidget* tab = page(tabName);
        auto* picture = new TPictureControl(name);
        column(tab)->addWidget(picture);
        PageControl2->addTab(tab, caption);
        return picture;
    };
    Image1 = pictureTab(QStringLiteral("TabSheet5"), QStringLiteral("Background"), QStringLiteral("Image1"));
    Image3 = pictureTab(QStringLiteral("TabSheet6"), QStringLiteral("Default"), QStringLiteral("Image3"));
    QWidget* audio = page(QStringLiteral("TabSheet10"));
    WindowsMediaPlayer1 = new TMediaPlayer(QStringLiteral("WindowsMediaPlayer1"));
    column(audio)->addWidget(WindowsMediaPlayer1);
    PageControl2->addTab(audio, QStringLiteral("Audio"));
    Splitter2->addWidget(PageControl2);
    // The pages get 375 pixels and the tabs 223; the splitter shares out any other real height in
    // that ratio.
    Splitter2->setSizes({598 - 223, 223});

    // The left arrow of each bar reopens the selected entry, whatever page the bar sits on.
    for (QPushButton* reopen : {Button8, Button9, Button10})
        connect(reopen, &QPushButton::clicked, this, Guarded([this] { Button8Click(); }));
    // TShowBar ties each bar and its right arrow to that page's go-live handler: song, video or
    // slide show.
    new TShowBar(
        Panel16, Button11, [this] { Panel16DblClick(); }, this);
    new TShowBar(
        Panel6, Button12, [this] { Panel6DblClick(); }, this);
    new TShowBar(
        Panel8, Button13, [this] { Panel8DblClick(); }, this);
}

void TPreviewColumn::AttachSession(LiveSession& session) {
    FSession = &session;
    connect(&session, &LiveSession::PreviewChanged, this,
            Guarded([this](int type, bool switchPages) { PreviewChanged(type, switchPages); }));
    connect(&session, &LiveSession::WentLive, this, Guarded([this] { WentLive(); }));
    // Another client's "go live" is a double-click on the Show bar of the page shown.
    connect(&session, &LiveSession::PreviewGoLiveRequested, this, Guarded([this] {
        // Any page other than video or slide show, the song page included, is handled by
        // Panel16DblClick.
        QWidget* shown = PageControl3->currentWidget();
        if (shown == VideoPreviewPage)
            Panel6DblClick();
        else if (shown == PPTPreviewPage)
            Panel8DblClick();
        else
            Panel16DblClick();
    }));
}

QFrame* TPreviewColumn::MakeShowBar(const QString& name, QPushButton*& left, const QString& leftName,
                                    QPushButton*& right, const QString& rightName) {
    // The bar has no parent until addPage puts it in a layout; the arrows and caption are parented
    // to the bar at once.
    auto* bar = new QFrame;
    bar->setObjectName(name);
    bar->setFixedHeight(26);
    bar->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(1, 1, 1, 1);
    left = new TArrowButton(leftName, bar);
    right = new TArrowButton(rightName, bar);
    auto* caption = new QLabel(QStringLiteral("Show"), bar);
    caption->setObjectName(name + QStringLiteral("Caption"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPointSize(10);
    bold.setBold(true);
    caption->setFont(bold);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(left);
    layout->addWidget(caption, 1);
    layout->addWidget(right);
    return bar;
}

void TPreviewColumn::ListBox1DblClick(QObject* Sender) {
    // The flag is true only for a sender named ListBox1; a null sender counts as false.
    FSession->OpenSelected(Sender && Sender->objectName() == QLatin1String("ListBox1"));
}

void TPreviewColumn::PreviewChanged(int type, bool switchPages) {
    // Copied into FVideo or FPresentation below, so the Show bars can hand the entry on after the
    // session opens another.
    const ScheduleEntry::Entry& entry = FSession->PreviewEntry();
    switch (type) {
    case ScheduleEntry::Song:
    case ScheduleEntry::Bible:
        SongToPreview();
        break;
    case ScheduleEntry::Audio:
        // Loaded but silent until the operator plays it.
        WindowsMediaPlayer1->setURL(entry.Address);
        WindowsMediaPlayer1->controls.stop();
        break;
    case ScheduleEntry::Video:
        FVideo = entry;
        // The player's URL is read back by Panel6DblClick, so the loaded address is the one that
        // goes live.
        WindowsMediaPlayer2->setURL(entry.Address);
        WindowsMediaPlayer2->controls.stop();
        break;
    case ScheduleEntry::PowerPoint:
        FPresentation = entry;
        // Panel8DblClick reads this label back as the name sent live.
        Label4->setText(entry.Name);
        break;
    default:
        break;
    }
    // Without switchPages only the content changes and the page in front stays; the lower tab
    // moves only for audio entries.
    if (switchPages) {
        PageControl3->setCurrentIndex(FSession->WantedPage());
        if (type == ScheduleEntry::Audio)
            PageControl2->setCurrentIndex(FSession->WantedMediaTab());
    }
}

void TPreviewColumn::SongToPreview() {
    {
        // Redraws pause only inside this block, so the update() after it repaints the group once
        // the guard has resumed them.
        TRedrawSuspended suspended({PageControl3});
        ClearPreviewSections();
        PageControl3->setCurrentWidget(SongPreviewPage);
        for (const LiveSession::Section& section : FSession->PreviewSections())
            AddPreviewSection(section.Caption)->SetText(section.Text);
        CategoryPanelGroup1->ScrollToTop();
    }
    CategoryPanelGroup1->update();
    Image1->SetPicture(FSession->PreviewBackground());
}

TSectionMemo* TPreviewColumn::AddPreviewSection(const QString& caption) {
    // Unlike live memos, preview memos get no click handler or key filter; a double-click puts the
    // preview live.
    TSectionMemo* memo = TSectionMemo::AddSection(*CategoryPanelGroup1, caption, SectionHeight);
    CategoryPanelGroup1->CategoryPanels().last()->OnCollapse = [this](TCategoryPanel* collapsed) {
        CategoryPanelCollapse(collapsed);
    };
    memo->OnDblClick = [this](TSectionMemo* clicked) { MemoDblClick(clicked); };
    return memo;
}

void TPreviewColumn::ClearPreviewSections() {
    CategoryPanelGroup1->ClearPanels();
}

void TPreviewColumn::MemoDblClick(QObject*) {
    // The sender is ignored: each memo double-click and Panel16DblClick lead to the same GoLive.
    FSession->GoLive();
}

void TPreviewColumn::WentLive() {
    PageControl3->setCurrentIndex(FSession->WantedPage());
    // The lower tab moves only for a positive index, so index 0 or less leaves the tab the
    // operator chose.
    if (FSession->WantedMediaTab() > 0)
        PageControl2->setCurrentIndex(FSession->WantedMediaTab());
}

void TPreviewColumn::PreviewNextUp(bool switchPages) {
    FSession->OpenNextUp(switchPages);
}

void TPreviewColumn::CategoryPanelCollapse(TCategoryPanel* panel) {
    // The panel reopens at once, so a preview section cannot stay folded.
    panel->SetCollapsed(false);
}

void TPreviewColumn::Button8Click() {
    // Opens the selected entry again, as a double-click in the schedule does.
    FSession->OpenSelected(true);
}

void TPreviewColumn::Panel16DblClick() {
    // Live media stops even with nothing selected; only the go-live waits on a selection.
    FSession->StopLiveMedia();
    if (FSession->HasSelection())
        MemoDblClick(Panel16);
}

void TPreviewColumn::Panel6DblClick() {
    FSession->StopLiveMedia();
    // Pausing keeps the preview player's position, which is read below as the starting point of
    // the live video.
    WindowsMediaPlayer2->controls.pause();
    // Nothing previewed yet hands on an empty name; the player's own address and position go with it.
    ScheduleEntry::Entry video = FVideo;
    video.Type = ScheduleEntry::Video;
    // The address the player loaded replaces the stored one.
    video.Address = WindowsMediaPlayer2->URL();
    FSession->GoLiveWithMedia(video, WindowsMediaPlayer2->controls.currentPosition());
}

void TPreviewColumn::Panel8DblClick() {
    FSession->StopLiveMedia();
    ScheduleEntry::Entry presentation = FPresentation;
    presentation.Type = ScheduleEntry::PowerPoint;
    presentation.Name = Label4->text();
    FSession->GoLiveWithMedia(presentation);
}

QVector<TSectionMemo*> TPreviewColumn::PreviewMemos() const {
    QVector<TSectionMemo*> memos;
    // Panels whose content has no TSectionMemo are skipped, so positions here can differ from
    // panel positions.
    for (const TCategoryPanel* panel : CategoryPanelGroup1->CategoryPanels())
        if (auto* memo = panel->Content()->findChild<TSectionMemo*>())
            memos << memo;
    return memos;
}

void TPreviewColumn::ShowDefault(const std::optional<QImage>& picture) {
    // An empty optional leaves the Default tab's picture as it was.
    if (picture)
        Image3->SetPicture(*picture);
}

void TPreviewColumn::ShowFirstPages() {
    // Index 0 of each is the first added: the Verses tab and the song page.
    PageControl2->setCurrentIndex(0);
    PageControl3->setCurrentIndex(0);
}
