#pragma once

#include "controls/ProgramDrag.h"
#include "schedule/ScheduleAccess.h"

#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <functional>

class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QMouseEvent;
class TDM1;
class TScheduleRecovery;

// The schedule: the list of entries in service order under the caption "Schedule", with its drawing,
// reordering by drag, drops from the song grid and the media lists, deleting, and the schedule files.
// The entries are the items' texts; nothing else holds the schedule.
class TScheduleList : public QWidget, public ScheduleAccess {
    Q_OBJECT
public:
    // Item data beside the entry text (the item's display text): the type code (none when the entry has
    // no valid one) and the caption, kept up to date with the text so painting never splits an entry.
    enum Roles { TypeRole = Qt::UserRole + 1, CaptionRole };

    explicit TScheduleList(QWidget* parent = nullptr);

    // Songs are taken from the data module's song list, media addresses from its resources folder.
    void SetDataModule(TDM1* dataModule) { FDataModule = dataModule; }

    // The entries, in list order.
    int Count() const override;
    QString Entry(int row) const override;
    int SelectedRow() const override;
    void Select(int row) override;
    QStringList Entries() const;
    void AppendEntry(const QString& entry);
    // Replaces the entry of a row.
    void SetEntry(int row, const QString& entry);
    // Replaces the whole schedule.
    void SetEntries(const QStringList& entries);

    // Appending: every new entry goes to the end of the list.
    // The song under the song list's current row; nothing when there is none.
    void AppendSong();
    void AppendAudio(const QString& fileName);
    void AppendVideo(const QString& fileName);
    void AppendPowerPoint(const QString& fileName);
    void LoadBibleToSchedule(const QString& heading, const QString& verses);

    // Commands. Save gives whether the schedule was saved; Load first offers to save a changed schedule.
    bool actSaveExecute();
    void actLoadExecute();
    // The schedule has entries and differs from the file last loaded or saved (or none was).
    bool HasUnsavedChanges() const;
    // Before the schedule is replaced or the program ends: a changed schedule asks "Save the schedule before
    // closing?"; Yes saves it (a cancelled or failed save keeps it), No lets it go. False: keep it.
    bool SaveIfWanted();
    // Where the Save and Load dialogs open: the folder of the file last saved or loaded, or the library's
    // Schedules folder (made when missing).
    QString ScheduleFolder() const;
    const QString& CurrentFile() const { return FCurrentFile; }

signals:
    // A schedule file was loaded in place of the schedule; count is its number of entries.
    void Loaded(const QString& fileName, int count);
    // The operator asked to open the entry of the row in the preview.
    void EntryOpened(int row);

public:
    // Handlers.
    void ListBox1MouseDown(QMouseEvent& event);
    bool ListBox1DragOver(const QDropEvent& event) const;
    void ListBox1DragDrop(const QDropEvent& event);
    void ListBox1KeyDown(QKeyEvent& event);
    // Opens the selected entry in the preview: refuses an entry without a valid type code, then tells
    // EntryOpened.
    void ListBox1DblClick();

    // Keeps the schedule in a recovery file of this run in the folder from now on, after every change (see
    // TScheduleRecovery). A failed write is reported once.
    void KeepForRecovery(const QString& folder);
    // When an earlier run ended before its schedule was saved, asks whether to restore it: Yes loads it
    // (with no file name, so "Save" asks for one), No removes it. Then the recovery file follows this run.
    void OfferRecovery();
    // The program ends normally: the recovery file goes.
    void DiscardRecovery();
    TScheduleRecovery* Recovery() const { return FRecovery; }

    QListWidget* ListBox1;
    // Height of every row and side of the square the type icon is drawn in.
    int FRowHeight = 35;
    // Where a mouse button was last pressed on the list, in the list's client coordinates.
    QPoint FSTPoint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString DataLocation() const;
    // The file selected in a media list; empty when nothing is selected.
    static QString SelectedFile(QObject* list);
    void MoveEntry(const QPoint& dropPosition);

    TDM1* FDataModule = nullptr;
    TDragStarter FDragStarter;
    // The schedule file last loaded or saved, and its entries then.
    QString FCurrentFile;
    QStringList FSavedEntries;
    TScheduleRecovery* FRecovery = nullptr;
    bool FRecoveryFailureShown = false;
};
