/*
 * A table view over a TDataSource's query, kept in step with the dataset's current record in both
 * directions. Data-source signals call FollowDataSet to move the view to the record. A
 * current-cell change made by the user sets the record, and FFollowing keeps the two from feeding
 * back into each other. F2, Shift+F2, Ctrl+Delete, F5 and Tab become post, delete, insert and
 * column moves. Horizontal scrollbar actions move the current column instead of scrolling. Errors
 * thrown from inside Qt's event handling are caught and reported through ReportErrors.
 */
#include "controls/TDBColGrid.h"

#include "data/TDataSource.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

TDBColGrid::TDBColGrid(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    setModel(&FModel);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false); // Tab is one of the grid's own commands
    // Rows of one fixed height: the view never measures its contents, however many rows there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Four pixels of room above the font height in each row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setWordWrap(false);
    SetOptions(DefaultOptions);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            Guarded([this](int action) { HorizontalScrollAction(action); }));
    connect(horizontalScrollBar(), &QScrollBar::sliderReleased, this,
            Guarded([this] { HorizontalThumbReleased(); }));
}

void TDBColGrid::SetDataSource(TDataSource* source) {
    // Only connections from the old source to this grid are cut; other receivers of that source
    // keep theirs.
    if (FModel.DataSource())
        disconnect(FModel.DataSource(), nullptr, this, nullptr);
    FModel.SetDataSource(source);
    if (source) {
        // Each of these signals only makes the view follow the dataset's current record again.
        for (auto signal : {&TDataSource::recordMoved, &TDataSource::rowsReset, &TDataSource::activeChanged})
            connect(source, signal, this, [this] { FollowDataSet(); });
        for (auto signal : {&TDataSource::rowInserted, &TDataSource::rowRemoved})
            connect(source, signal, this, [this] { FollowDataSet(); });
        connect(source, &TDataSource::rowMoved, this, [this] { FollowDataSet(); });
    }
    // Called even for a null source; FollowDataSet returns at once when there is no active query.
    FollowDataSet();
}

void TDBColGrid::SetColumns(const QVector<TGridColumn>& columns) {
    FModel.SetColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        setColumnWidth(i, columns[i].Width);
    FollowDataSet();
}

void TDBColGrid::SetOptions(Options options) {
    FOptions = options;
    horizontalHeader()->setVisible(options & dgTitles);
    verticalHeader()->setVisible(options & dgIndicator);
    horizontalHeader()->setSectionResizeMode((options & dgColumnResize) ? QHeaderView::Interactive
                                                                        : QHeaderView::Fixed);
    setShowGrid(options & (dgColLines | dgRowLines));
    setSelectionBehavior((options & dgRowSelect) ? QAbstractItemView::SelectRows
                                                 : QAbstractItemView::SelectItems);
    // Editability depends on dgEditing as well as the read-only flag, so it is recomputed whenever
    // the options change.
    SetReadOnly(FReadOnly);
}

void TDBColGrid::SetReadOnly(bool readOnly) {
    FReadOnly = readOnly;
    // Editable only when the grid is not read-only and dgEditing is set.
    const bool editable = !readOnly && (FOptions & dgEditing);
    FModel.SetReadOnly(!editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

// The dataset moved (or its rows changed): show its current row.
void TDBColGrid::FollowDataSet() {
    const TQuery* query = DataSet();
    if (!query || !query->Active() || query->IsEmpty() || FModel.columnCount() == 0)
        return;
    // RecNo counts from 1, rows from 0: record 3 is row 2.
    const int row = query->RecNo() - 1;
    // The current column is kept; with no current cell column() is -1, so the first column is
    // used.
    const int column = std::max(0, currentIndex().column());
    if (currentIndex().row() == row && currentIndex().isValid())
        return;
    // Marks the change as the dataset's own, so currentChanged does not try to move the record
    // back.
    FFollowing = true;
    setCurrentIndex(FModel.index(row, column));
    FFollowing = false;
}

void TDBColGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    TQuery* query = DataSet();
    // Skipped when the change came from FollowDataSet, while the model is changing, or when the
    // record already matches the row.
    if (FFollowing || FModel.Changing() || !current.isValid() || !query || !query->Active() ||
        current.row() == query->RecNo() - 1)
        return;
    // Runs inside the view's own key and mouse handling; an error (a post the database refuses when the
    // row is left) is reported here and the view goes back to the dataset's row.
    if (!ReportErrors([&] { query->SetRecNo(current.row() + 1); }))
        FollowDataSet();
}

void TDBColGrid::commitData(QWidget* editor) {
    // A post refused while the editor's value is written is reported here instead of leaving Qt's
    // handler.
    ReportErrors([&] { QTableView::commitData(editor); });
}

void TDBColGrid::keyPressEvent(QKeyEvent* event) {
    // ReportErrors returns false after an error. The key is then accepted so it does not travel on
    // to the parent.
    if (!ReportErrors([&] { HandleKey(event); }))
        event->accept();
}

void TDBColGrid::HandleKey(QKeyEvent* event) {
    TQuery* query = DataSet();
    if (!query) {
        QTableView::keyPressEvent(event);
        return;
    }
    // true: Ctrl+Delete deletes in the grid.
    switch (DBActions::CommandOf(*event, true)) {
    case DBActions::TKeyCommand::Post:
        event->accept();
        // F2 posts only while the dataset is being edited or inserted, and only if OnRequestPost
        // does not refuse.
        if ((query->State() == TDataSetState::dsEdit || query->State() == TDataSetState::dsInsert) &&
            DBActions::Accepted(OnRequestPost, this))
            query->Post();
        return;
    case DBActions::TKeyCommand::Delete:
        event->accept();
        // Declining the confirmation stops the delete before OnRequestDelete is asked.
        if ((FOptions & dgConfirmDelete) &&
            !Messages().Confirm(QStringLiteral("Delete Record?"), ConfirmButtons::OkCancel))
            return;
        if (DBActions::Accepted(OnRequestDelete, this))
            DBActions::DeleteRecord(*query, FReadOnly);
        return;
    case DBActions::TKeyCommand::Insert:
        event->accept();
        if (DBActions::Accepted(OnRequestInsert, this))
            DBActions::AppendRecord(*query, FReadOnly);
        return;
    case DBActions::TKeyCommand::None:
        break;
    }
    // Ctrl+Tab still counts as plain here; only Shift and Alt rule it out.
    const bool plainTab =
        event->key() == Qt::Key_Tab && !(event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier));
    if (plainTab && (FOptions & dgTabs) && !(FOptions & dgRowSelect)) {
        event->accept();
        // An open cell editor is committed before the cell changes, so its value is not lost.
        if (QWidget* editor = indexWidget(currentIndex()))
            commitData(editor);
        MoveColumn(+1);
        return;
    }
    QTableView::keyPressEvent(event);
}

// Left and Right between columns; past the last column the next row's first column.
void TDBColGrid::MoveColumn(int step) {
    const int columns = FModel.columnCount();
    if (columns == 0)
        return;
    QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = (current.isValid() ? current.column() : 0) + step;
    // Past the last column the view goes to the first column of its row and the dataset to its
    // next record, when it is active.
    if (column >= columns) {
        TQuery* query = DataSet();
        setCurrentIndex(FModel.index(row, 0));
        if (query && query->Active())
            query->Next();
        return;
    }
    // A step left from the first column stays on column 0.
    setCurrentIndex(FModel.index(row, std::max(0, column)));
}

void TDBColGrid::HorizontalScrollAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
    case QAbstractSlider::SliderToMinimum:
        MoveColumn(-1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderToMaximum:
        // Moves right only when a column is left on the right; MoveColumn would otherwise go on to
        // the next record.
        if (currentIndex().column() + 1 < FModel.columnCount())
            MoveColumn(+1);
        break;
    default:
        break;
    }
}

void TDBColGrid::HorizontalThumbReleased() {
    // The scrollbar's value is compared with half the widget's width: below it moves one column
    // left, otherwise one right unless the last column is current.
    const bool left = horizontalScrollBar()->value() < width() / 2;
    if (left)
        MoveColumn(-1);
    else if (currentIndex().column() + 1 < FModel.columnCount())
        MoveColumn(+1);
}

void TDBColGrid::mousePressEvent(QMouseEvent* event) {
    FPressPosition = event->position().toPoint();
    // Each press starts unarmed; arming is left to the owner after the press.
    FDrag.Disarm();
    QTableView::mousePressEvent(event);
    // Only a left press outside a double click reaches OnDoneMouseDown.
    if (event->button() != Qt::LeftButton || FDoubleClick)
        return;
    // The grid has moved to the pressed row; now the owner may act on it (start a drag, say).
    if (OnDoneMouseDown)
        ReportErrors([&] { OnDoneMouseDown(this); });
}

void TDBColGrid::mouseMoveEvent(QMouseEvent* event) {
    bool dragged = false;
    ReportErrors([&] { dragged = FDrag.MouseMoved(*event); });
    // While armed, Qt's own move handling is held back, so it does not change the selection before
    // the drag starts.
    if (!dragged && !FDrag.Armed())
        QTableView::mouseMoveEvent(event);
}

void TDBColGrid::mouseReleaseEvent(QMouseEvent* event) {
    FDrag.MouseReleased();
    QTableView::mouseReleaseEvent(event);
}

void TDBColGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The flag is set only while Qt handles the double click, so a press handled during it does
    // not call OnDoneMouseDown.
    FDoubleClick = true;
    QTableView::mouseDoubleClickEvent(event);
    FDoubleClick = false;
    // OnDblClick runs only for the left button over a cell, not over empty space below the rows.
    if (event->button() == Qt::LeftButton && OnDblClick && indexAt(event->position().toPoint()).isValid())
        ReportErrors([&] { OnDblClick(this); });
}
