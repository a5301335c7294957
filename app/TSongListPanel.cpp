/*
 * Builds the library column as a tab widget with five tabs. The Songs tab holds a title finder, a
 * read-only grid of song names, and a search box with a "Words" check whose hits drop into a list.
 * The other tabs are Bibles, Audio, Video and PowerPoint, each a file list with an "Update List"
 * button. Finding and searching go through the data module given to SetDataModule and do nothing
 * while it is null. Double-clicks only emit signals (SongChosen, AudioChosen and the rest) for the
 * owner to act on, and SetResourcesFolder points the four file lists at their subfolders.
 */
#include "app/TSongListPanel.h"

#include "bible/TBibleImportButton.h"
#include "controls/TDBColGrid.h"
#include "controls/TFileListBox.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Guarded.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A tab of files: the list over a bar with its "Update List" button at x 106.
QWidget* fileTab(const QString& tabName, TFileListBox*& list, const QString& listName, QPushButton*& button,
                 const QString& buttonName) {
    // Fills the caller's list and button through the reference parameters. The list takes all
    // spare height, and the bar keeps a fixed 29 px with the button placed by absolute geometry.
    auto* tab = named(new QWidget, tabName);
    auto* layout = column(tab);
    list = new TFileListBox(listName, tab);
    layout->addWidget(list, 1);
    auto* bar = new QWidget;
    bar->setFixedHeight(29);
    button = named(new QPushButton(QStringLiteral("Update List"), bar), buttonName);
    button->setGeometry(106, 2, 75, 25);
    layout->addWidget(bar);
    return tab;
}

// Key releases of the title box, for the finder that follows every key.
class KeyUpFilter : public QObject {
public:
    KeyUpFilter(QObject* parent, std::function<void()> onKeyUp)
        : QObject(parent), FOnKeyUp(std::move(onKeyUp)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Auto-repeats are skipped, so a held key runs the finder once, on its release. Errors
        // from the callback are reported here rather than propagated out of the event filter.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ReportErrors(FOnKeyUp);
        // The event is never consumed, so the line edit still handles it.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnKeyUp;
};

} // namespace

TSongListPanel::TSongListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel4"));
    PageControl1 = named(new QTabWidget, QStringLiteral("PageControl1"));
    column(this)->addWidget(PageControl1);

    auto* songs = named(new QWidget, QStringLiteral("TabSheet1"));
    auto* songLayout = column(songs);
    auto* panel10 = named(new QWidget, QStringLiteral("Panel10"));
    panel10->setFixedHeight(29);
    named(new QLabel(QStringLiteral("Title"), panel10), QStringLiteral("Label1"))->move(20, 6);
    DBFind = named(new QLineEdit(panel10), QStringLiteral("DBFind"));
    DBFind->setGeometry(60, 2, 225, 23);
    songLayout->addWidget(panel10);
    DBColGrid1 = new TDBColGrid(QStringLiteral("DBColGrid1"));
    // A single column showing the Name field, 242 px wide.
    DBColGrid1->SetColumns({{QStringLiteral("Name"), QStringLiteral("Name"), 242}});
    DBColGrid1->SetReadOnly(true);
    DBColGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBColGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    songLayout->addWidget(DBColGrid1, 1);
    auto* panel11 = named(new QWidget, QStringLiteral("Panel11"));
    panel11->setFixedHeight(33);
    DBSearch = named(new QLineEdit(panel11), QStringLiteral("DBSearch"));
    DBSearch->setGeometry(10, 6, 225, 22);
    SpeedButton1 = named(new QPushButton(QStringLiteral("Find"), panel11), QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(246, 6, 41, 22);
    WordsCheck = named(new QCheckBox(QStringLiteral("Words"), panel11), QStringLiteral("WordsCheck"));
    WordsCheck->setGeometry(292, 8, 60, 18);
    songLayout->addWidget(panel11);
    WordsList = named(new QListWidget, QStringLiteral("WordsList"));
    WordsList->setFixedHeight(160);
    // Hidden until a words search has hits.
    WordsList->hide();
    songLayout->addWidget(WordsList);
    PageControl1->addTab(songs, QStringLiteral("Songs"));
    // The Bibles tab holds FileListBox4 and Button7, although it is the second tab.
    PageControl1->addTab(fileTab(QStringLiteral("TabSheet2"), FileListBox4, QStringLiteral("FileListBox4"),
                                 Button7, QStringLiteral("Button7")),
                         QStringLiteral("Bibles"));
    PageControl1->addTab(fileTab(QStringLiteral("TabSheet3"), FileListBox1, QStringLiteral("FileListBox1"),
                                 Button1, QStringLiteral("Button1")),
                         QStringLiteral("Audio"));
    PageControl1->addTab(fileTab(QStringLiteral("TabSheet12"), FileListBox2, QStringLiteral("FileListBox2"),
                                 Button2, QStringLiteral("Button2")),
                         QStringLiteral("Video"));
    PageControl1->addTab(fileTab(QStringLiteral("TabSheet7"), FileListBox3, QStringLiteral("FileListBox3"),
                                 Button6, QStringLiteral("Button6")),
                         QStringLiteral("PowerPoint"));

    // The filter is owned by this panel.
    DBFind->installEventFilter(new KeyUpFilter(this, [this] { DBFindKeyUp(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    DBColGrid1->OnDoneMouseDown = [this](QObject*) { DBColGrid1DoneMouseDown(); };
    DBColGrid1->OnDblClick = [this](QObject*) { DBColGrid1DblClick(); };
    // The media lists start a drag for a press of any button; the Bibles list takes no drag.
    for (TFileListBox* list : {FileListBox1, FileListBox2, FileListBox3})
        list->OnMouseDown = [list](QObject*, Qt::MouseButton) { list->BeginDrag(); };
    // Unlike the grid, the file lists have no callback beyond the drag; their double-clicks turn
    // into chosen signals.
    FileListBox1->OnDblClick = [this](QObject*) { FileListBox1DblClick(); };
    FileListBox2->OnDblClick = [this](QObject*) { FileListBox2DblClick(); };
    FileListBox3->OnDblClick = [this](QObject*) { FileListBox3DblClick(); };
    FileListBox4->OnDblClick = [this](QObject*) { FileListBox4DblClick(); };
    // textEdited fires only for user edits, so setting the text from code does not search.
    connect(DBSearch, &QLineEdit::textEdited, this, Guarded([this] { DBSearchTextEdited(); }));
    // Toggling the check reruns the same handler, so unchecking closes the hit list.
    connect(WordsCheck, &QCheckBox::toggled, this, Guarded([this] { DBSearchTextEdited(); }));
    connect(WordsList, &QListWidget::itemActivated, this, Guarded([this] { WordsListChoose(); }));
    // The panel's own eventFilter gives the search box and hit list their keyboard handling while
    // hits are shown.
    DBSearch->installEventFilter(this);
    WordsList->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
    connect(Button6, &QPushButton::clicked, this, Guarded([this] { Button6Click(); }));
    connect(Button7, &QPushButton::clicked, this, Guarded([this] { Button7Click(); }));

    // Beside "Update List" on the Bibles tab; a Bible imported shows in the list at once.
    BibleImportBtn =
        new TBibleImportButton([this] { return FileListBox4->Directory(); }, Button7->parentWidget());
    // QRect::right() is left + width - 1, so with the button at 106 and 75 wide this lands at x
    // 186.
    BibleImportBtn->setGeometry(Button7->geometry().right() + 6, 2, 100, 25);
    connect(BibleImportBtn, &TBibleImportButton::BibleImported, this,
            Guarded([this] { FileListBox4->Update(); }));
}

void TSongListPanel::SetDataModule(TDM1* dataModule) {
    FDataModule = dataModule;
    // A null module leaves the grid with no data source.
    DBColGrid1->SetDataSource(dataModule ? dataModule->SongData : nullptr);
}

void TSongListPanel::DBFindKeyUp() {
    if (!FDataModule)
        return;
    FDataModule->SongQuery->RequireActive(); // no song database: the data layer's error says so
    // Passes the box's whole text as a prefix on the Name field.
    FDataModule->SongQuery->LocatePrefix(QStringLiteral("Name"), DBFind->text());
}

void TSongListPanel::SpeedButton1Click() {
    if (!FDataModule)
        return;
    FDataModule->SongQuery->RequireActive();
    // Without Words, Find runs the data module's plain song search.
    if (!WordsCheck->isChecked()) {
        FDataModule->FindSongs(DBSearch->text());
        return;
    }
    // Searching by the words, "Find" takes the best match.
    FillWordsList();
    // FillWordsList makes row 0 current when there are hits, so this locates the first hit.
    if (WordsList->count() > 0)
        WordsListChoose();
}

void TSongListPanel::DBSearchTextEdited() {
    if (!WordsCheck->isChecked()) {
        WordsListClose();
        return;
    }
    FillWordsList();
}

void TSongListPanel::FillWordsList() {
    // The list is cleared first. With no data module it ends empty, hidden and with no current
    // row.
    WordsList->clear();
    const std::vector<SongWordsIndex::Hit> hits =
        FDataModule ? FDataModule->FindWords(DBSearch->text()) : std::vector<SongWordsIndex::Hit>{};
    for (const SongWordsIndex::Hit& hit : hits) {
        // The item reads "Name — Line", or just the name when the hit has no line.
        auto* item = new QListWidgetItem(
            hit.Line.isEmpty() ? hit.Name : QStringLiteral("%1 \u2014 %2").arg(hit.Name, hit.Line),
            WordsList);
        // The song's ID is kept on the item and read back as a 64-bit key by WordsListChoose.
        item->setData(Qt::UserRole, hit.ID);
        item->setToolTip(hit.Line);
    }
    WordsList->setCurrentRow(hits.empty() ? -1 : 0);
    WordsList->setVisible(!hits.empty());
}

void TSongListPanel::WordsListChoose() {
    const QListWidgetItem* item = WordsList->currentItem();
    // Nothing happens when no row is current or no data module is set.
    if (!item || !FDataModule)
        return;
    FDataModule->LocateSong(item->data(Qt::UserRole).toLongLong());
}

void TSongListPanel::WordsListClose() {
    WordsList->hide();
    WordsList->clear();
}

bool TSongListPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses while hits are shown are intercepted; everything else goes to the default
    // handling.
    if (event->type() != QEvent::KeyPress || !WordsList->isVisible())
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Return, Enter and Escape are consumed from either widget, while other keys fall through.
    bool handled = true;
    ReportErrors([&] {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            WordsListChoose();
            break;
        case Qt::Key_Escape:
            WordsListClose();
            DBSearch->setFocus();
            break;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Up and Down typed in the search box move the current hit, clamped to the list. With
            // 3 hits, Down from row 2 gives 3, clamped to 2. From the list itself they are left to
            // the list's own navigation.
            if (watched == DBSearch) {
                const int row = WordsList->currentRow() + (key == Qt::Key_Down ? 1 : -1);
                WordsList->setCurrentRow(std::clamp(row, 0, WordsList->count() - 1));
            } else {
                handled = false;
            }
            break;
        default:
            handled = false;
        }
    });
    // Returning true stops the event reaching the watched widget.
    return handled || QWidget::eventFilter(watched, event);
}

void TSongListPanel::DBColGrid1DoneMouseDown() {
    // Any press on the grid starts a drag.
    DBColGrid1->BeginDrag();
}

void TSongListPanel::DBColGrid1DblClick() {
    emit SongChosen();
}

namespace {
// The selected file's name (without folder); empty when no file is selected.
QString selectedName(const TFileListBox* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}
} // namespace

void TSongListPanel::FileListBox1DblClick() {
    if (const QString name = selectedName(FileListBox1); !name.isEmpty())
        emit AudioChosen(name);
}

void TSongListPanel::FileListBox2DblClick() {
    if (const QString name = selectedName(FileListBox2); !name.isEmpty())
        emit VideoChosen(name);
}

void TSongListPanel::FileListBox3DblClick() {
    if (const QString name = selectedName(FileListBox3); !name.isEmpty())
        emit PowerPointChosen(name);
}

void TSongListPanel::FileListBox4DblClick() {
    // The Bibles list reports FileListBox4->FileName() rather than the item text the other lists
    // use.
    if (!FileListBox4->FileName().isEmpty())
        emit BibleChosen(FileListBox4->FileName());
}

void TSongListPanel::Button1Click() {
    FileListBox1->Update();
}

void TSongListPanel::Button2Click() {
    FileListBox2->Update();
}

void TSongListPanel::Button6Click() {
    FileListBox3->Update();
}

void TSongListPanel::Button7Click() {
    FileListBox4->Update();
}

void TSongListPanel::SetResourcesFolder(const QString& location) {
    // Each list gets a fixed subfolder of the location, such as location + "/Audio".
    FileListBox1->SetDirectory(location + QStringLiteral("/Audio"));
    FileListBox2->SetDirectory(location + QStringLiteral("/Video"));
    FileListBox3->SetDirectory(location + QStringLiteral("/PowerPoint"));
    FileListBox4->SetDirectory(location + QStringLiteral("/Bibles"));
}
