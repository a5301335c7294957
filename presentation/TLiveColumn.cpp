/*
 * Builds the live column (a small picture of the congregation's screen on top, then a vertical
 * splitter with a stack of live pages over a Background tab) and keeps it in step with a
 * LiveSession. AttachSession must follow construction: it inserts the alert band and connects the
 * session's signals, which rebuild the section memos, switch pages, repaint the background and
 * recolour the shown section. Memo clicks and navigation keys go back to the session, which
 * answers with SectionShown. FLastMemo holds the marked memo across these round trips so it can be
 * set back to plain.
 */
#include "presentation/TLiveColumn.h"

#include "controls/TCategoryPanelGroup.h"
#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"
#include "presentation/LiveSession.h"
#include "presentation/TAlertBand.h"
#include "presentation/TLivePicture.h"
#include "presentation/TRedrawSuspended.h"
#include "presentation/TSectionMemo.h"

#include <QKeyEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QColor Highlight(166, 202, 240); // sky blue
const QColor OffScreen(214, 214, 214); // the section shown while the screen is black or hidden
// Pixel height given to every live section panel.
constexpr int SectionHeight = 100;

} // namespace

TLiveColumn::TLiveColumn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("MainDisplayPanel"));
    auto* layout = column(this);
    LivePicture = new TLivePicture(this);
    layout->addWidget(LivePicture);
    Splitter3 = named(new QSplitter(Qt::Vertical), QStringLiteral("Splitter3"));
    Splitter3->setHandleWidth(3);
    layout->addWidget(Splitter3);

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
    // The sections get 374 pixels and the background tab 224; the splitter shares out any other
    // real height in that ratio.
    Splitter3->setSizes({598 - 224, 224});
}

void TLiveColumn::AttachSession(LiveSession& session) {
    FSession = &session;
    // The operator sees the alert the congregation sees, above the live sections.
    AlertBand = new TAlertBand(session, nullptr, this);
    // Index 1 puts the band between the live picture at index 0 and the splitter. The cast relies
    // on column() having given this widget a vertical box layout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, AlertBand);
    // The sections page comes forward first, so a media page left showing does not hide the
    // rebuilt sections.
    connect(&session, &LiveSession::LiveChanged, this, Guarded([this] {
        PageControl5->setCurrentWidget(SongViewPage);
        TransferSections();
    }));
    connect(&session, &LiveSession::LiveBackgroundChanged, this,
            Guarded([this] { Image2->SetPicture(FSession->LiveBackground()); }));
    connect(&session, &LiveSession::WentLive, this, Guarded([this] {
        CategoryPanelGroup2->update();
        // Index 0 is SongViewPage, the first page added to the stack.
        PageControl5->setCurrentIndex(0);
    }));
    connect(&session, &LiveSession::MediaWentLive, this, Guarded([this] {
        // value() returns null for a type with no registered page, and then the shown page stays
        // as it is.
        if (QWidget* page = FMediaPages.value(FSession->LiveMedia().Type))
            PageControl5->setCurrentWidget(page);
    }));
    connect(&session, &LiveSession::SectionShown, this, Guarded([this](int index) { SectionShown(index); }));
    // Black or Hidden recolours the current section without changing which one is marked.
    connect(&session, &LiveSession::ScreenChanged, this, Guarded([this] { MarkShownSection(); }));
    // StrongFocus lets the column take keys in keyPressEvent. The filter on the group, and on each
    // memo in AddLiveSection, brings their key presses to SectionKey as well.
    setFocusPolicy(Qt::StrongFocus);
    CategoryPanelGroup2->installEventFilter(this);
}

bool TLiveColumn::SectionKey(const QKeyEvent& key) {
    // Keys with Control, Alt or Meta are left for shortcuts; Shift is not excluded. Without a
    // session, no key is handled.
    if (!FSession || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (key.key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        FSession->NextSection();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        FSession->PreviousSection();
        return true;
    case Qt::Key_B:
        // B toggles: from Black it shows the screen, and from Shown or Hidden it goes black.
        if (FSession->ScreenMode() == LiveSession::Screen::Black)
            FSession->Show();
        else
            FSession->Black();
        return true;
    default:
        return false;
    }
}

bool TLiveColumn::eventFilter(QObject* watched, QEvent* event) {
    // The live sections are read-only boxes: their keys drive the screen, never a text cursor.
    if (event->type() == QEvent::KeyPress) {
        // handled starts false, so a key that SectionKey does not claim goes on to the default
        // filter unchanged.
        bool handled = false;
        ReportErrors([&] { handled = SectionKey(*static_cast<QKeyEvent*>(event)); });
        if (handled)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TLiveColumn::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    ReportErrors([&] { handled = SectionKey(*event); });
    // Unclaimed keys go to QWidget's handler, which ignores them so they propagate to the parent.
    if (!handled)
        QWidget::keyPressEvent(event);
}

void TLiveColumn::AddMediaPage(int type, QWidget* page) {
    // A second page for the same type replaces the map entry, but the earlier page stays in the
    // stack.
    FMediaPages.insert(type, page);
    PageControl5->addWidget(page);
}

void TLiveColumn::AddLiveSection(const QString& caption, const QString& text) {
    // AddSection may reuse a panel, so the collapse handler, the click handler and the key filter
    // are set again on each call.
    TSectionMemo* memo = TSectionMemo::AddSection(*CategoryPanelGroup2, caption, SectionHeight);
    CategoryPanelGroup2->CategoryPanels().last()->OnCollapse = [this](TCategoryPanel* collapsed) {
        CategoryPanelCollapse(collapsed);
    };
    memo->SetText(text);
    memo->OnClick = [this](TSectionMemo* clicked) { MemoClick(clicked); };
    memo->installEventFilter(this);
}

void TLiveColumn::ClearLiveSections() {
    CategoryPanelGroup2->ClearPanels();
}

void TLiveColumn::TransferSections() {
    // Cleared so no old mark carries over to rebuilt or reused memos; the next SectionShown
    // chooses the memo again.
    FLastMemo = nullptr;
    // Redraws of the stacked pages stay off while panels are cleared and refilled, and resume when
    // the guard goes out of scope.
    TRedrawSuspended suspended({PageControl5});
    ClearLiveSections();
    for (const LiveSession::Section& section : FSession->LiveSections())
        AddLiveSection(section.Caption, section.Text);
    CategoryPanelGroup2->ScrollToTop();
}

void TLiveColumn::MemoClick(TSectionMemo* memo) {
    // indexOf gives -1 for a memo no longer in the group, and the session receives that value as
    // it is.
    FSession->ShowSection(static_cast<int>(LiveMemos().indexOf(memo)));
}

void TLiveColumn::SectionShown(int index) {
    if (FLastMemo)
        FLastMemo->SetPlain();
    const QVector<TSectionMemo*> memos = LiveMemos();
    // value() gives null for an out-of-range index, for example 5 with three memos, and then no
    // memo is marked.
    FLastMemo = memos.value(index);
    MarkShownSection();
}

void TLiveColumn::MarkShownSection() {
    if (FLastMemo)
        FLastMemo->SetColor(FSession && FSession->ScreenMode() != LiveSession::Screen::Shown ? OffScreen
                                                                                             : Highlight);
}

void TLiveColumn::CategoryPanelCollapse(TCategoryPanel* panel) {
    // The panel reopens at once, so a live section cannot stay folded.
    panel->SetCollapsed(false);
}

QVector<TSectionMemo*> TLiveColumn::LiveMemos() const {
    QVector<TSectionMemo*> memos;
    // Panels whose content has no TSectionMemo are skipped, so positions here can differ from
    // panel positions.
    for (const TCategoryPanel* panel : CategoryPanelGroup2->CategoryPanels())
        if (auto* memo = panel->Content()->findChild<TSectionMemo*>())
            memos << memo;
    return memos;
}

void TLiveColumn::ShowFirstPages() {
    // Index 0 of each is the first page added in the constructor: the Background tab and the
    // sections page.
    PageControl4->setCurrentIndex(0);
    PageControl5->setCurrentIndex(0);
}
