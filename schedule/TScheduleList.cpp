/*
 * The schedule panel: a captioned list whose rows hold schedule entry texts, appended from the
 * song query, the media file lists and Bible passages, reordered by dragging and removed with
 * Delete. Rows are TScheduleItem, so each text change also stores the type and caption that the
 * delegate draws. Saving and loading go through ScheduleFile, and FSavedEntries keeps the entries
 * last saved or loaded, against which unsaved changes are judged. KeepForRecovery ties the list
 * model's change signals to a TScheduleRecovery; OfferRecovery needs it made first. Key, mouse and
 * drag events of the list and its viewport reach the ListBox1 handlers through eventFilter, inside
 * ReportErrors.
 */
#include "schedule/TScheduleList.h"

#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/ScheduleFile.h"
#include "schedule/ScheduleRecovery.h"
#include "schedule/TScheduleItemDelegate.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// A schedule row: keeps the entry's type and caption beside its text whenever the text changes, so
// drawing the row reads them instead of splitting the entry.
class TScheduleItem : public QListWidgetItem {
public:
    explicit TScheduleItem(const QString& entry) : QListWidgetItem(nullptr, UserType) { setText(entry); }

    // The derived roles are stored through the base setData, so storing them never comes back
    // here; a text without a valid type code stores an invalid type, and the delegate then draws
    // no icon for that row.
    void setData(int role, const QVariant& value) override {
        QListWidgetItem::setData(role, value);
        // Only the display and edit roles carry the entry text; any other role changes nothing
        // derived.
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return;
        const QString entry = value.toString();
        const std::optional<int> type = ScheduleEntry::TryEntryType(entry);
        QListWidgetItem::setData(TScheduleList::TypeRole, type ? QVariant(*type) : QVariant());
        QListWidgetItem::setData(TScheduleList::CaptionRole, ScheduleEntry::Caption(entry));
    }
};

// Suspends the list's redrawing and resumes it when the scope ends, however it ends.
class TUpdatesSuspended {
public:
    // The earlier state is kept rather than assuming true, so a suspension inside another leaves
    // drawing off until the outer one ends.
    explicit TUpdatesSuspended(QWidget* widget) : FWidget(widget), FWas(widget->updatesEnabled()) {
        FWidget->setUpdatesEnabled(false);
    }
    ~TUpdatesSuspended() { FWidget->setUpdatesEnabled(FWas); }
    TUpdatesSuspended(const TUpdatesSuspended&) = delete;
    TUpdatesSuspended& operator=(const TUpdatesSuspended&) = delete;

private:
    QWidget* FWidget;
    bool FWas;
};

// The object names of the widgets whose drags add entries; ListBox1DragDrop picks the entry type
// by the same names.
bool isAcceptedSource(const QString& name) {
    return name == QLatin1String("DBColGrid1") || name == QLatin1String("FileListBox1") ||
           name == QLatin1String("FileListBox2") || name == QLatin1String("FileListBox3");
}

} // namespace

TScheduleList::TScheduleList(QWidget* parent)
    : QWidget(parent), ListBox1(new QListWidget(this)), FDragStarter(ListBox1) {
    setObjectName(QStringLiteral("Panel5"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* caption = new QLabel(QStringLiteral("Schedule"), this);
    caption->setObjectName(QStringLiteral("Panel12"));
    caption->setFixedHeight(22);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Button);
    layout->addWidget(caption);

    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    // The delegate reads FRowHeight from this list for every row; ListBox1 owns the delegate.
    ListBox1->setItemDelegate(new TScheduleItemDelegate(*this, ListBox1));
    // The list starts its own drags and takes drops itself (see eventFilter), not through the item model.
    ListBox1->setDragDropMode(QAbstractItemView::NoDragDrop);
    ListBox1->setAcceptDrops(true);
    ListBox1->viewport()->setAcceptDrops(true);
    // Key presses reach the list itself, while mouse and drag events reach its viewport;
    // eventFilter tells them apart by the watched object.
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
    layout->addWidget(ListBox1, 1);
}

int TScheduleList::Count() const {
    return ListBox1->count();
}

QString TScheduleList::Entry(int row) const {
    const QListWidgetItem* item = ListBox1->item(row);
    return item ? item->text() : QString();
}

int TScheduleList::SelectedRow() const {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // With single selection there is at most one selected item, so the first is the selected row.
    return selected.isEmpty() ? -1 : ListBox1->row(selected.first());
}

void TScheduleList::Select(int row) {
    // A row out of range, such as -1, clears the selection instead of selecting.
    if (row >= 0 && row < ListBox1->count())
        ListBox1->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        ListBox1->clearSelection();
}

QStringList TScheduleList::Entries() const {
    QStringList entries;
    entries.reserve(ListBox1->count());
    for (int row = 0; row < ListBox1->count(); ++row)
        entries << ListBox1->item(row)->text();
    return entries;
}

void TScheduleList::AppendEntry(const QString& entry) {
    auto* item = new TScheduleItem(entry);
    ListBox1->addItem(item);
    // The new entry is scrolled into view, since new entries always go to the end.
    ListBox1->scrollToItem(item);
}

void TScheduleList::SetEntry(int row, const QString& entry) {
    if (QListWidgetItem* item = ListBox1->item(row))
        item->setText(entry);
}

void TScheduleList::SetEntries(const QStringList& entries) {
    TUpdatesSuspended suspended(ListBox1);
    // Clearing deletes the old items; each row then added emits its own insertion, which the
    // recovery folds into one write.
    ListBox1->clear();
    for (const QString& entry : entries)
        ListBox1->addItem(new TScheduleItem(entry));
}

QString TScheduleList::DataLocation() const {
    return FDataModule ? FDataModule->DataLocation() : QString();
}

void TScheduleList::AppendSong() {
    if (!FDataModule || !FDataModule->SongQuery->Active() || FDataModule->SongQuery->IsEmpty())
        return;
    AppendEntry(ScheduleEntry::MakeSongEntry(*FDataModule->SongQuery));
}

void TScheduleList::AppendAudio(const QString& fileName) {
    AppendEntry(ScheduleEntry::MakeAudioEntry(fileName, DataLocation()));
}

void TScheduleList::AppendVideo(const QString& fileName) {
    AppendEntry(ScheduleEntry::MakeVideoEntry(fileName, DataLocation()));
}

void TScheduleList::AppendPowerPoint(const QString& fileName) {
    AppendEntry(ScheduleEntry::MakePowerPointEntry(fileName, DataLocation()));
}

void TScheduleList::LoadBibleToSchedule(const QString& heading, const QString& verses) {
    AppendEntry(ScheduleEntry::MakeBibleEntry(heading, verses));
}

QString TScheduleList::ScheduleFolder() const {
    if (!FCurrentFile.isEmpty())
        return QFileInfo(FCurrentFile).absolutePath();
    // The dialog folder is, in order: the current file's folder, the library's "Schedules" folder,
    // the library itself, then the home folder.
    const QString library = DataLocation();
    if (library.isEmpty())
        return QDir::homePath();
    const QString folder = QDir(library).filePath(QStringLiteral("Schedules"));
    // A library that cannot hold the folder still lets the dialog open there.
    QDir().mkpath(folder);
    return QFileInfo(folder).isDir() ? folder : library;
}

bool TScheduleList::HasUnsavedChanges() const {
    // An empty list never counts as unsaved: clearing every row of a loaded schedule closes
    // without asking.
    return Count() > 0 && Entries() != FSavedEntries;
}

bool TScheduleList::SaveIfWanted() {
    if (!HasUnsavedChanges())
        return true;
    // Yes gives the save's own result, so cancelling the save dialog or the overwrite question
    // also cancels the closing.
    switch (Messages().Ask(QStringLiteral("Save the schedule before closing?"))) {
    case Answer::Yes:
        return actSaveExecute();
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

bool TScheduleList::actSaveExecute() {
    const QString chosen = Dialogs().SaveFile(QStringLiteral("Save As"), ScheduleFolder(), QString());
    if (chosen.isEmpty())
        return false;
    const QString fileName = ScheduleFile::WithDefaultExtension(chosen);
    // Declining the overwrite returns false, which SaveIfWanted passes on as a cancel.
    if (QFileInfo::exists(fileName) &&
        !Messages().Confirm(QStringLiteral("OK to overwrite %1").arg(fileName), ConfirmButtons::YesNoCancel))
        return false;
    // A failed write leaves the old file, and the name of the schedule, as they were.
    const QStringList entries = Entries();
    ScheduleFile::Write(fileName, entries);
    FCurrentFile = fileName;
    FSavedEntries = entries;
    return true;
}

void TScheduleList::actLoadExecute() {
    if (!SaveIfWanted())
        return;
    const QString fileName = Dialogs().OpenFile(QStringLiteral("Open"), ScheduleFolder(), QString());
    if (fileName.isEmpty())
        return;
    // Let the window repaint where the dialog was before the file is read.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The whole file is read first: a file that cannot be read leaves the schedule the operator had.
    const QStringList entries = ScheduleFile::Read(fileName);
    FCurrentFile = fileName;
    SetEntries(entries);
    FSavedEntries = Entries();
    // The count is that of the entries read, which is also the number of rows now in the list.
    emit Loaded(fileName, static_cast<int>(entries.size()));
}

void TScheduleList::KeepForRecovery(const QString& folder) {
    // Deleting an earlier recovery waits for its write under way and gives up its lock, leaving
    // its file.
    delete FRecovery;
    FRecovery = new TScheduleRecovery(
        folder, [this] { return Entries(); }, this);
    // Every change of the list (append, move, delete, load, an entry's new text) passes through its model.
    QAbstractItemModel* model = ListBox1->model();
    // Holds the recovery itself, not this list: the list's rows go while the list is being destroyed.
    const auto changed = [recovery = FRecovery] { recovery->Changed(); };
    // Each signal only marks the schedule changed; the recovery's timer turns a burst, such as
    // SetEntries adding one row at a time, into one write.
    connect(model, &QAbstractItemModel::rowsInserted, FRecovery, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, FRecovery, changed);
    connect(model, &QAbstractItemModel::rowsMoved, FRecovery, changed);
    connect(model, &QAbstractItemModel::dataChanged, FRecovery, changed);
    connect(model, &QAbstractItemModel::modelReset, FRecovery, changed);
    connect(model, &QAbstractItemModel::layoutChanged, FRecovery, changed);
    connect(FRecovery, &TScheduleRecovery::WriteFailed, this, [this](const QString& message) {
        // Only the first failure is shown, so a write failing after every change does not bring up
        // a message each time.
        if (FRecoveryFailureShown)
            return;
        FRecoveryFailureShown = true;
        Messages().ShowMessage(
            QStringLiteral("The schedule cannot be kept for recovery after a crash: %1").arg(message));
    });
}

void TScheduleList::OfferRecovery() {
    if (!FRecovery)
        return;
    // However the question ends, this run's schedule follows in the recovery file afterwards.
    struct Release {
        TScheduleRecovery* Recovery;
        ~Release() { Recovery->Release(); }
    } release{FRecovery};
    // A leftover that cannot be read throws out of here without removing the file, while the guard
    // still releases writes.
    const QStringList entries = FRecovery->Leftover();
    // An empty leftover, such as an empty file, is removed without a question.
    if (entries.isEmpty()) {
        QFile::remove(FRecovery->FileName());
        return;
    }
    const QString question =
        entries.size() == 1
            ? QStringLiteral(
                  "The program ended before the schedule was saved. Restore the schedule of 1 entry?")
            : QStringLiteral("The program ended before the schedule was saved. Restore the schedule of %1 "
                             "entries?")
                  .arg(entries.size());
    // A restored schedule sets neither FCurrentFile nor FSavedEntries, so it counts as unsaved.
    if (Messages().Confirm(question, ConfirmButtons::YesNo))
        SetEntries(entries);
    else
        QFile::remove(FRecovery->FileName());
}

void TScheduleList::DiscardRecovery() {
    if (FRecovery)
        FRecovery->Discard();
}

void TScheduleList::ListBox1MouseDown(QMouseEvent& event) {
    // Every press records its point, of any button and on or off a row; MoveEntry finds the
    // dragged row there.
    FSTPoint = event.position().toPoint();
    if (event.button() == Qt::LeftButton && ListBox1->itemAt(FSTPoint))
        FDragStarter.Arm(FSTPoint);
}

bool TScheduleList::ListBox1DragOver(const QDropEvent& event) const {
    QObject* source = event.source();
    // The source name carried in the drag data must match the source object's name, so data from
    // another widget's drag is refused.
    if (!source || ProgramDrag::SourceName(event.mimeData()) != source->objectName())
        return false;
    return source == ListBox1 || isAcceptedSource(source->objectName());
}

QString TScheduleList::SelectedFile(QObject* list) {
    const auto* files = qobject_cast<QListWidget*>(list);
    if (!files)
        return {};
    const QList<QListWidgetItem*> selected = files->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TScheduleList::ListBox1DragDrop(const QDropEvent& event) {
    QObject* source = event.source();
    if (!source)
        return;
    if (source == ListBox1) {
        MoveEntry(event.position().toPoint());
        return;
    }
    // New entries go to the end, wherever they were dropped.
    const QString name = source->objectName();
    if (name == QLatin1String("DBColGrid1")) {
        AppendSong();
        return;
    }
    const QString file = SelectedFile(source);
    if (file.isEmpty())
        return;
    if (name == QLatin1String("FileListBox1"))
        AppendAudio(file);
    else if (name == QLatin1String("FileListBox2"))
        AppendVideo(file);
    else if (name == QLatin1String("FileListBox3"))
        AppendPowerPoint(file);
}

void TScheduleList::MoveEntry(const QPoint& dropPosition) {
    // Only a drag that began on a row moves anything.
    const QListWidgetItem* dragged = ListBox1->itemAt(FSTPoint);
    if (!dragged)
        return;
    const int from = ListBox1->row(dragged);
    const QListWidgetItem* target = ListBox1->itemAt(dropPosition);
    // A drop below the last row moves to the end; with 3 rows, dragging row 0 there gives to 2,
    // and taking row 0 then inserting at 2 puts it last.
    const int to = target ? ListBox1->row(target) : ListBox1->count() - 1;
    // Dragging row 0 onto row 2 removes it first, shifting the others up, so inserting at 2 places
    // it after the former row 2.
    if (from == to)
        return;
    TUpdatesSuspended suspended(ListBox1);
    QListWidgetItem* item = ListBox1->takeItem(from);
    ListBox1->insertItem(to, item);
    ListBox1->clearSelection();
}

void TScheduleList::ListBox1KeyDown(QKeyEvent& event) {
    if (event.key() != Qt::Key_Delete)
        return;
    event.accept();
    TUpdatesSuspended suspended(ListBox1);
    // Rows are checked from the end, so removing one never shifts a row still to be checked.
    for (int row = ListBox1->count() - 1; row >= 0; --row)
        if (ListBox1->item(row)->isSelected())
            delete ListBox1->takeItem(row);
    ListBox1->clearSelection();
}

void TScheduleList::ListBox1DblClick() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty())
        return;
    // An entry without a type cannot be shown; its type code is the error.
    ScheduleEntry::GetEntryType(selected.first()->text());
    emit EntryOpened(ListBox1->row(selected.first()));
}

bool TScheduleList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (key.key() == Qt::Key_Delete) {
            ReportErrors([&] { ListBox1KeyDown(key); });
            // Delete is taken from the list even with nothing selected; every other key goes on to
            // the list.
            return true;
        }
        return false;
    }
    if (watched != ListBox1->viewport())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The list goes on to select the pressed row.
        ReportErrors([&] { ListBox1MouseDown(static_cast<QMouseEvent&>(*event)); });
        return false;
    case QEvent::MouseButtonDblClick:
        // Recorded here as well as on press, keeping the last pointer position current for a drag
        // that may follow.
        FSTPoint = static_cast<QMouseEvent*>(event)->position().toPoint();
        ReportErrors([&] { ListBox1DblClick(); });
        return false;
    case QEvent::MouseMove: {
        bool dragged = false;
        if (FDragStarter.Armed())
            ReportErrors([&] { dragged = FDragStarter.MouseMoved(static_cast<QMouseEvent&>(*event)); });
        // A move that starts a drag is kept from the list; any other move still reaches it.
        return dragged;
    }
    case QEvent::MouseButtonRelease:
        FDragStarter.MouseReleased();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (ListBox1DragOver(*drag))
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events are always consumed, so the list's own drop handling never sees them.
        return true;
    }
    case QEvent::DragLeave:
        // Nothing is drawn for a drag over the list, so its leaving needs no work.
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!ListBox1DragOver(*drop)) {
            drop->ignore();
            return true;
        }
        // Accepted before the entries change, so the drag source sees the action taken even if
        // adding the entry fails.
        drop->acceptProposedAction();
        ReportErrors([&] { ListBox1DragDrop(*drop); });
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}
