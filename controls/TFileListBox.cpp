/*
 * Fills the list with the names of one folder's plain files, sorted by name. The folder is read
 * again on construction and after each accepted folder change. Mouse handling is shared with a
 * drag starter: a press disarms it, a press handler may arm it again through BeginDrag, and later
 * moves can start the drag. Owner callbacks run inside ReportErrors, after the list's own
 * handling.
 */
#include "controls/TFileListBox.h"

#include "platform/Exception.h"
#include "platform/Guarded.h"

#include <QDir>
#include <QMouseEvent>

TFileListBox::TFileListBox(const QString& name, QWidget* parent)
    : QListWidget(parent), FDirectory(QDir::currentPath()) {
    setObjectName(name);
    Update();
}

void TFileListBox::SetDirectory(const QString& folder) {
    // The check comes before FDirectory changes, so a missing folder leaves both the folder and
    // the rows as they were.
    if (!QDir(folder).exists())
        throw Exception(QStringLiteral("The folder %1 does not exist.").arg(folder));
    FDirectory = folder;
    Update();
}

void TFileListBox::Update() {
    const QDir dir(FDirectory);
    if (!dir.exists())
        throw Exception(QStringLiteral("The folder %1 cannot be read: it does not exist.").arg(FDirectory));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // The rows are cleared only after the folder has been read, so a folder that has vanished
    // throws above with the old rows still shown.
    clear();
    addItems(files);
}

void TFileListBox::mousePressEvent(QMouseEvent* event) {
    FPressPosition = event->position().toPoint();
    // A new press forgets any drag armed by an earlier press, so only a press handler's own
    // BeginDrag arms one, at this press's position.
    FDrag.Disarm();
    QListWidget::mousePressEvent(event);
    // The list has selected the pressed item; now the owner may act on it.
    if (OnMouseDown)
        ReportErrors([&] { OnMouseDown(this, event->button()); });
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event) {
    bool dragged = false;
    ReportErrors([&] { dragged = FDrag.MouseMoved(*event); });
    // While a drag is armed, the list's own move handling is skipped, whether or not the drag has
    // started yet.
    if (!dragged && !FDrag.Armed())
        QListWidget::mouseMoveEvent(event);
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* event) {
    FDrag.MouseReleased();
    QListWidget::mouseReleaseEvent(event);
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    // Only a double click on an item reaches the owner; a double click on empty space does not.
    if (OnDblClick && itemAt(event->position().toPoint()))
        ReportErrors([&] { OnDblClick(this); });
}

QString TFileListBox::FileName() const {
    const QListWidgetItem* item = currentItem();
    return item ? FDirectory + u'/' + item->text() : QString();
}
