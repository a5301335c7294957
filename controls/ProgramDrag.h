#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>

class QMimeData;
class QMouseEvent;
class QWidget;

// Drags inside the program carry no data of their own, only the name (objectName) of the control they came
// from; the drop side reads that control's current row or selected item. QDropEvent::source() gives the
// control itself.
namespace ProgramDrag {
inline const QString MimeType = QStringLiteral("application/x-quiremark-source");
QMimeData* MakeMimeData(const QString& sourceName);
// The source control's name, or an empty text for a drag that did not come from this program.
QString SourceName(const QMimeData* data);
} // namespace ProgramDrag

// Starts a drag of a control only once the pressed mouse has moved the system's drag threshold; a release
// before that is an ordinary click. The control arms it at the end of its press handling and hands it every
// mouse move and release.
class TDragStarter {
public:
    explicit TDragStarter(QWidget* source) : FSource(source) {}

    void Arm(const QPoint& pressPosition);
    void Disarm() { FArmed = false; }
    bool Armed() const { return FArmed; }
    // Starts the drag (and runs it to its end) when the move went past the threshold; true when it did.
    bool MouseMoved(const QMouseEvent& event);
    void MouseReleased() { FArmed = false; }

private:
    QPointer<QWidget> FSource;
    QPoint FPressPosition;
    bool FArmed = false;
};
