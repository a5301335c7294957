#pragma once

#include "controls/ProgramDrag.h"

#include <QListWidget>
#include <functional>

// Lists the files of one folder: files only, no hidden ones, sorted by name. It shows the working folder
// until it is pointed elsewhere.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(const QString& name, QWidget* parent = nullptr);

    // Throws Exception when the folder does not exist; the list then stays where it was.
    void SetDirectory(const QString& folder);
    const QString& Directory() const { return FDirectory; }
    // Reads the folder again; the selection is lost. Throws Exception, keeping the rows, when the folder
    // has gone away.
    void Update();
    // Full path of the selected file; empty when none is selected.
    QString FileName() const;

    // Starts a drag of the list once the pressed mouse moves the drag threshold (call from a press handler).
    void BeginDrag() { FDrag.Arm(FPressPosition); }
    // Runs after the list has handled a press of any mouse button (and selected the pressed item).
    std::function<void(QObject* sender, Qt::MouseButton button)> OnMouseDown;
    std::function<void(QObject* sender)> OnDblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString FDirectory;
    QPoint FPressPosition;
    TDragStarter FDrag{this};
};
