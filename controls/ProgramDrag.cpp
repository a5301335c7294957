/*
 * The program's drag-and-drop glue. The MIME data carries only the source control's objectName
 * under a private type. TDragStarter waits for the pressed mouse to pass the system threshold and
 * then builds that data and runs the drag.
 */
#include "controls/ProgramDrag.h"

#include "platform/Services.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

QMimeData* ProgramDrag::MakeMimeData(const QString& sourceName) {
    // Returned without a parent; QDrag::setMimeData takes ownership of it.
    auto* data = new QMimeData;
    data->setData(MimeType, sourceName.toUtf8());
    return data;
}

QString ProgramDrag::SourceName(const QMimeData* data) {
    if (!data || !data->hasFormat(MimeType))
        return {};
    return QString::fromUtf8(data->data(MimeType));
}

void TDragStarter::Arm(const QPoint& pressPosition) {
    FPressPosition = pressPosition;
    FArmed = true;
}

bool TDragStarter::MouseMoved(const QMouseEvent& event) {
    // The QPointer is null once the source widget is destroyed, so a move after that starts
    // nothing.
    if (!FArmed || !FSource || event.buttons() == Qt::NoButton)
        return false;
    const QPoint moved = event.position().toPoint() - FPressPosition;
    // Measured as the Manhattan distance from the press: a move of (3, 2) counts as 5.
    if (moved.manhattanLength() < SystemInfo().DragThreshold())
        return false;
    // Disarmed before exec, so moves delivered after the drag do not start a second one.
    FArmed = false;
    auto* drag = new QDrag(FSource);
    drag->setMimeData(ProgramDrag::MakeMimeData(FSource->objectName()));
    // exec blocks until the drop or cancel; copy is the default when the target does not choose.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    return true;
}
