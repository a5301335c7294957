#include "presentation/TPreviewColumn.h"

#include "controls/TCategoryPanelGroup.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TImageList.h"
#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"
#include "platform/TMediaPlayer.h"
#include "presentation/SongSections.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TRedrawSuspended.h"
#include "presentation/TSectionMemo.h"
#include "presentation/TShowBar.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "setup/BackgroundCatalogue.h"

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

TPreviewColumn::TPreviewColumn(TScheduleList* schedule, TLiveColumn* live, BackgroundCatalogue* backgrounds,
                               QWidget* parent)
    : QWidget(parent), FSchedule(schedule), FLive(live), FBackgrounds(backgrounds) {
    setObjectName(QStringLiteral("PreviewPanel"));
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
    Panel16 = MakeShowBar(QStringLiteral("Panel16"), Button8, QStringLiteral("Button8"), Button11,
                          QStringLiteral("Button11"));
    SongPreviewPage = addPage(QStringLiteral("SongPreviewPage"), CategoryPanelGroup1, Panel16);

    WindowsMediaPlayer2 = new TMediaPlayer(QStringLiteral("WindowsMediaPlayer2"));
    Panel6 = MakeShowBar(QStringLiteral("Panel6"), Button9, QStringLiteral("Button9"), Button12,
                         QStringLiteral("Button12"));
    VideoPreviewPage = addPage(QStringLiteral("VideoPreviewPage"), WindowsMediaPlayer2, Panel6);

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
    Splitter2->setSizes({598 - 223, 223});

    for (QPushButton* reopen : {Button8, Button9, Button10})
        connect(reopen, &QPushButton::clicked, this, Guarded([this] { Button8Click(); }));
    new TShowBar(
        Panel16, Button11, [this] { Panel16DblClick(); }, this);
}

QFrame* TPreviewColumn::MakeShowBar(const QString& name, QPushButton*& left, const QString& leftName,
                                    QPushButton*& right, const QString& rightName) {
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

bool TPreviewColumn::HasSelection() const {
    return FSchedule && !FSchedule->ListBox1->selectedItems().isEmpty();
}

void TPreviewColumn::ListBox1DblClick(QObject* Sender) {
    QListWidget* list = FSchedule->ListBox1;
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (list->count() == 0 || selected.isEmpty())
        return;
    const int i = list->row(selected.first());
    // The last entry stays next up.
    FListNextUp = i == list->count() - 1 ? i : i + 1;
    const QString entry = selected.first()->text();
    const int type = ScheduleEntry::GetEntryType(entry);
    switch (type) {
    case ScheduleEntry::Song:
    case ScheduleEntry::Bible:
        FSongArray = ScheduleEntry::SplitSongEntry(entry);
        FPreviewImage = FSongArray[2];
        FPreviewCR = FSongArray[5];
        SongToPreview();
        FWantedPageIndex = 0;
        break;
    case ScheduleEntry::Audio:
        FWantedPageIndex = 0;
        FAudioArray = ScheduleEntry::SplitAudioEntry(entry);
        // Loaded but silent until the operator plays it.
        WindowsMediaPlayer1->setURL(FAudioArray[2]);
        WindowsMediaPlayer1->controls.stop();
        FWantedMediaPage = 3;
        break;
    case ScheduleEntry::Video:
        FVideoArray = ScheduleEntry::SplitVideoEntry(entry);
        WindowsMediaPlayer2->setURL(FVideoArray[2]);
        WindowsMediaPlayer2->controls.stop();
        FWantedPageIndex = 1;
        break;
    case ScheduleEntry::PowerPoint:
        FPPTArray = ScheduleEntry::SplitPPTEntry(entry);
        Label4->setText(FPPTArray[1]);
        FWantedPageIndex = 2;
        break;
    default:
        break;
    }
    if (Sender == list) {
        PageControl3->setCurrentIndex(FWantedPageIndex);
        if (type == ScheduleEntry::Audio)
            PageControl2->setCurrentIndex(FWantedMediaPage);
    }
}

void TPreviewColumn::SongToPreview() {
    QStringList texts;
    {
        TRedrawSuspended suspended({PageControl3});
        ClearPreviewSections();
        PageControl3->setCurrentWidget(SongPreviewPage);
        for (const SongSections::Section& section : SongSections::Split(FSongArray[4])) {
            TSectionMemo* memo = AddPreviewSection(section.Caption);
            memo->SetText(section.Text());
            texts << memo->Text();
        }
        CategoryPanelGroup1->ScrollToTop();
    }
    CategoryPanelGroup1->update();
    Image1->Clear();
    if (FBackgrounds)
        if (const std::optional<QImage> picture = FBackgrounds->Resolve(FSongArray[2]))
            Image1->SetPicture(*picture);
    // In a service the entry goes live minutes later: its pictures are painted by then.
    if (FLive)
        FLive->PrepareUpNext(texts, FPreviewCR, Image1->Picture());
}

TSectionMemo* TPreviewColumn::AddPreviewSection(const QString& caption) {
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
    {
        TRedrawSuspended suspended({FLive->PageControl5, PageControl3, FSchedule->ListBox1});
        FLive->TakeLive(FPreviewImage, FPreviewCR, *CategoryPanelGroup1);
        PreviewNextUp(false);
    }
    FLive->CategoryPanelGroup2->update();
    FSchedule->ListBox1->viewport()->update();
    FLive->LoadLiveBackground();
    FLive->PageControl5->setCurrentIndex(0);
    PageControl3->setCurrentIndex(FWantedPageIndex);
    if (FWantedMediaPage > 0) {
        PageControl2->setCurrentIndex(FWantedMediaPage);
        FWantedMediaPage = 0;
    }
}

void TPreviewColumn::PreviewNextUp(bool switchPages) {
    QListWidget* list = FSchedule->ListBox1;
    // A list that has shrunk since leaves nothing selected, so nothing is opened.
    if (FListNextUp >= 0 && FListNextUp < list->count())
        list->setCurrentRow(FListNextUp, QItemSelectionModel::ClearAndSelect);
    else
        list->clearSelection();
    ListBox1DblClick(switchPages ? static_cast<QObject*>(list) : this);
}

void TPreviewColumn::CategoryPanelCollapse(TCategoryPanel* panel) {
    panel->SetCollapsed(false);
}

void TPreviewColumn::Button8Click() {
    if (HasSelection())
        ListBox1DblClick(FSchedule->ListBox1);
}

void TPreviewColumn::Panel16DblClick() {
    if (StopLiveMedia)
        StopLiveMedia();
    if (HasSelection())
        MemoDblClick(Panel16);
}

QVector<TSectionMemo*> TPreviewColumn::PreviewMemos() const {
    QVector<TSectionMemo*> memos;
    for (const TCategoryPanel* panel : CategoryPanelGroup1->CategoryPanels())
        if (auto* memo = panel->Content()->findChild<TSectionMemo*>())
            memos << memo;
    return memos;
}

void TPreviewColumn::ShowDefault(const std::optional<QImage>& picture) {
    if (picture)
        Image3->SetPicture(*picture);
}
