#pragma once

#include "controls/DBActions.h"
#include "controls/ProgramDrag.h"
#include "controls/TDBGridModel.h"

#include <QTableView>
#include <functional>

class TDataSource;

// A grid of column objects over a data source: a title row, a record indicator column, row and column
// lines and resizable columns. Its current row is the dataset's current row, both ways. Adds keyboard
// commands to post (F2), delete (Shift+F2, Ctrl+Delete, with a question) and insert (F5), request events
// that may refuse them, and an event after the whole handling of a left-button press.
class TDBColGrid : public QTableView {
    Q_OBJECT
public:
    enum Option {
        dgEditing = 0x1,
        dgTitles = 0x2,
        dgIndicator = 0x4,
        dgColumnResize = 0x8,
        dgColLines = 0x10,
        dgRowLines = 0x20,
        dgTabs = 0x40,
        dgConfirmDelete = 0x80,
        dgRowSelect = 0x100,
    };
    Q_DECLARE_FLAGS(Options, Option)
    static constexpr Options DefaultOptions{dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines |
                                            dgRowLines | dgTabs | dgConfirmDelete};

    explicit TDBColGrid(const QString& name, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FModel.DataSource(); }
    void SetColumns(const QVector<TGridColumn>& columns);
    void SetOptions(Options options);
    Options GridOptions() const { return FOptions; }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FReadOnly; }
    TDBGridModel& Model() { return FModel; }

    // Starts a drag of the grid once the pressed mouse moves the drag threshold (call from a press handler).
    void BeginDrag() { FDrag.Arm(FPressPosition); }

    std::function<void(QObject* sender)> OnDoneMouseDown;
    std::function<void(QObject* sender)> OnDblClick;
    TDBActionEvent OnRequestInsert, OnRequestPost, OnRequestDelete;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void commitData(QWidget* editor) override;

private:
    TQuery* DataSet() const { return FModel.DataSet(); }
    void FollowDataSet();
    void HandleKey(QKeyEvent* event);
    void MoveColumn(int step);
    void HorizontalScrollAction(int action);
    void HorizontalThumbReleased();

    TDBGridModel FModel;
    Options FOptions = DefaultOptions;
    bool FReadOnly = false;
    bool FFollowing = false;   // moving the view to the dataset's row: do not move the dataset back
    bool FDoubleClick = false; // the press inside a double-click is not a press of its own
    QPoint FPressPosition;
    TDragStarter FDrag{this};
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TDBColGrid::Options)
