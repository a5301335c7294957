#include "presentation/TLiveColumn.h"

#include "controls/TCategoryPanelGroup.h"
#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TSectionMemo.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/TQuickSetup.h"

#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor Highlight(166, 202, 240); // sky blue
constexpr int SectionHeight = 100;

} // namespace

TLiveColumn::TLiveColumn(BackgroundCatalogue* backgrounds, QWidget* parent)
    : QWidget(parent), FBackgrounds(backgrounds) {
    setObjectName(QStringLiteral("MainDisplayPanel"));
    Splitter3 = upperAndLower(this, QStringLiteral("Splitter3"), 3);

    PageControl5 = named(new QStackedWidget, QStringLiteral("PageControl5"));
    SongViewPage = page(QStringLiteral("SongViewPage"));
    CategoryPanelGroup2 = new TCategoryPanelGroup(QStringLiteral("CategoryPanelGroup2"));
    column(SongViewPage)->addWidget(CategoryPanelGroup2);
    PageControl5->addWidget(SongViewPage);
    Splitter3->addWidget(PageControl5);

    PageControl4 = named(new QTabWidget, QStringLiteral("PageControl4"));
    auto* tab = page(QStringLiteral("TabSheet8"));
    Image2 = new TPictureControl(QStringLiteral("Image2"));
    column(tab)->addWidget(Image2);
    PageControl4->addTab(tab, QStringLiteral("Background"));
    Splitter3->addWidget(PageControl4);
    Splitter3->setSizes({598 - 224, 224});

    CopyrightSize = [] { return QuickSetup ? QuickSetup->GetCopyrightSize() : 0; };
    QuietCopyrightSize = [] { return QuickSetup ? QuickSetup->CurrentCopyrightSize() : 0; };
}

void TLiveColumn::TakeLive(const QString& image, const QString& copyright,
                           const TCategoryPanelGroup& preview) {
    FTransferImage = image;
    FTransferCR = copyright;
    PageControl5->setCurrentWidget(SongViewPage);
    TransferSections(preview);
    // The pictures prepared while these sections were in the preview are kept until the live background
    // is known; opening the next entry in the preview must not drop them.
    if (DisplayScreen) {
        QStringList sections;
        for (const TSectionMemo* memo : LiveMemos())
            sections << memo->Text();
        DisplayScreen->GoingLive(sections, copyright);
    }
}

void TLiveColumn::LoadLiveBackground() {
    if (FBackgrounds) {
        Image2->SetPicture(FBackgrounds->DefaultPicture());
        if (const std::optional<QImage> picture = FBackgrounds->Resolve(FTransferImage))
            Image2->SetPicture(*picture);
    }
    if (DisplayScreen) {
        QStringList sections;
        for (const TSectionMemo* memo : LiveMemos())
            sections << memo->Text();
        DisplayScreen->PrepareSections(sections, FTransferCR, QuietCopyrightSize ? QuietCopyrightSize() : 0);
    }
}

void TLiveColumn::PrepareUpNext(const QStringList& sections, const QString& copyright,
                                const QImage& previewBackground) {
    if (!DisplayScreen)
        return;
    // As LoadLiveBackground composes it: the entry's picture replaces the Default picture as a whole.
    QImage background = previewBackground;
    if (background.isNull() && FBackgrounds)
        background = FBackgrounds->DefaultPicture();
    DisplayScreen->PrepareUpNext(sections, background, copyright,
                                 QuietCopyrightSize ? QuietCopyrightSize() : 0);
}

void TLiveColumn::AddLiveSection(const QString& caption, const QString& text) {
    TSectionMemo* memo = TSectionMemo::AddSection(*CategoryPanelGroup2, caption, SectionHeight);
    CategoryPanelGroup2->CategoryPanels().last()->OnCollapse = [this](TCategoryPanel* collapsed) {
        CategoryPanelCollapse(collapsed);
    };
    memo->SetText(text);
    memo->OnClick = [this](TSectionMemo* clicked) { MemoClick(clicked); };
}

void TLiveColumn::ClearLiveSections() {
    CategoryPanelGroup2->ClearPanels();
}

void TLiveColumn::TransferSections(const TCategoryPanelGroup& preview) {
    FLastMemo = nullptr;
    ClearLiveSections();
    for (const TCategoryPanel* panel : preview.CategoryPanels()) {
        // A panel without a memo is skipped.
        if (const auto* memo = panel->Content()->findChild<TSectionMemo*>())
            AddLiveSection(panel->Caption(), memo->Text());
    }
    CategoryPanelGroup2->ScrollToTop();
}

void TLiveColumn::MemoClick(TSectionMemo* memo) {
    if (FLastMemo)
        FLastMemo->SetColor(Qt::white);
    FMemoString = memo->Text();
    memo->SetColor(Highlight);
    const int size = CopyrightSize ? CopyrightSize() : 0;
    if (DisplayScreen)
        DisplayScreen->TextToScreen(FMemoString, FTransferCR, size);
    FLastMemo = memo;
}

void TLiveColumn::CategoryPanelCollapse(TCategoryPanel* panel) {
    panel->SetCollapsed(false);
}

QVector<TSectionMemo*> TLiveColumn::LiveMemos() const {
    QVector<TSectionMemo*> memos;
    for (const TCategoryPanel* panel : CategoryPanelGroup2->CategoryPanels())
        if (auto* memo = panel->Content()->findChild<TSectionMemo*>())
            memos << memo;
    return memos;
}
