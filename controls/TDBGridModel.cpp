/*
 * Presents a data source's query as a flat table whose row count follows the query and whose cells
 * are read from the query on each request. Connect turns the source's row signals into Qt's begin
 * and end pairs, keeping FRowCount and FChanging in step between them; a change of the whole
 * dataset resets the model through Reset and EndReset. The vertical header carries the record
 * indicator on the query's current row, and setData writes only to that row, starting an edit when
 * needed.
 */
#include "controls/TDBGridModel.h"

#include "data/TDataSource.h"

namespace {

// The record indicator: the current row, and whether it is being edited or inserted.
QString indicatorText(TDataSetState state) {
    // Edit and insert states get their own markers; any other state gets the plain current-row
    // marker.
    switch (state) {
    case TDataSetState::dsEdit:
        return QStringLiteral("I");
    case TDataSetState::dsInsert:
        return QStringLiteral("*");
    default:
        return QStringLiteral("\u25B6");
    }
}

} // namespace

TDBGridModel::TDBGridModel(QObject* parent) : QAbstractTableModel(parent) {}

TQuery* TDBGridModel::DataSet() const {
    return FSource ? FSource->DataSet() : nullptr;
}

void TDBGridModel::SetDataSource(TDataSource* source) {
    // Setting the same source again does nothing, so there is no needless reset.
    if (FSource == source)
        return;
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = source;
    Connect();
    Reset();
}

void TDBGridModel::Connect() {
    if (!FSource)
        return;
    TDataSource* source = FSource;
    // The matching end comes with rowsReset, handled by EndReset, which reads the new row count.
    connect(source, &TDataSource::rowsAboutToBeReset, this, [this] {
        FChanging = true;
        beginResetModel();
    });
    connect(source, &TDataSource::rowsReset, this, [this] { EndReset(); });
    connect(source, &TDataSource::rowAboutToBeInserted, this, [this](int row) {
        FChanging = true;
        beginInsertRows({}, row, row);
    });
    connect(source, &TDataSource::rowInserted, this, [this] {
        // The count rises before endInsertRows, when Qt expects the model to hold the new row
        // already.
        ++FRowCount;
        endInsertRows();
        FChanging = false;
    });
    connect(source, &TDataSource::rowAboutToBeRemoved, this, [this](int row) {
        FChanging = true;
        beginRemoveRows({}, row, row);
    });
    connect(source, &TDataSource::rowRemoved, this, [this] {
        --FRowCount;
        endRemoveRows();
        FChanging = false;
    });
    connect(source, &TDataSource::rowAboutToBeMoved, this, [this](int from, int to) {
        // Qt names the row the moved one goes before, counted before the move.
        FChanging = true;
        // For example, moving row 2 down to row 5 passes 6; moving row 5 up to row 2 passes 2.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    });
    connect(source, &TDataSource::rowMoved, this, [this] {
        endMoveRows();
        FChanging = false;
    });
    connect(source, &TDataSource::rowChanged, this, [this](int row) {
        // With no columns there is no cell to name, so nothing is emitted.
        if (row < FRowCount && !FColumns.isEmpty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(source, &TDataSource::dataSetChanged, this, [this] { Reset(); });
    // A move, a state change or new data may change which row shows the indicator and which marker
    // it shows.
    for (auto signal : {&TDataSource::recordMoved, &TDataSource::stateChanged, &TDataSource::dataChanged})
        connect(source, signal, this, [this] { IndicatorChanged(); });
}

void TDBGridModel::Reset() {
    beginResetModel();
    EndReset();
}

// Takes the row count from the query as it is now and ends the reset begun before.
void TDBGridModel::EndReset() {
    const TQuery* query = DataSet();
    FRowCount = query && query->Active() ? query->RecordCount() : 0;
    // The old row may not exist after the reset, so only the new current row's header is
    // announced.
    FIndicatorRow = -1;
    endResetModel();
    FChanging = false;
    IndicatorChanged();
}

// The indicator column shows the current row; repaint the rows it left and reached.
void TDBGridModel::IndicatorChanged() {
    const TQuery* query = DataSet();
    // -1 when there is no current row; RecNo 1 is row 0.
    const int row = query && query->Active() && !query->IsEmpty() ? query->RecNo() - 1 : -1;
    const int previous = FIndicatorRow;
    FIndicatorRow = row;
    for (int changed : {previous, row})
        if (changed >= 0 && changed < FRowCount)
            emit headerDataChanged(Qt::Vertical, changed, changed);
}

void TDBGridModel::SetColumns(const QVector<TGridColumn>& columns) {
    // New columns reset the whole model, since every cell's field may change.
    beginResetModel();
    FColumns = columns;
    endResetModel();
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FRowCount;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

int TDBGridModel::FieldOf(int column) const {
    const TQuery* query = DataSet();
    if (!query || column < 0 || column >= FColumns.size())
        return -1;
    return query->FieldIndex(FColumns[column].FieldName);
}

QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
    // Display and edit roles both give the value as text, so an editor starts from what the cell
    // shows.
    if (!index.isValid() || index.row() >= FRowCount || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TQuery* query = DataSet();
    if (!query)
        return {};
    return query->ValueAt(index.row(), FieldOf(index.column())).toString();
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < FColumns.size() ? QVariant(FColumns[section].Title) : QVariant();
    // Vertical headers are empty except on the indicator row.
    if (section != FIndicatorRow || !DataSet())
        return QString();
    return indicatorText(DataSet()->State());
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TQuery* query = DataSet();
    // Cells become editable only when the grid is not read-only and the query can be modified and
    // has updates enabled; setData tests this too.
    if (!FReadOnly && query && query->CanModify() && query->UpdateOptions().EnableUpdate)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Writing a cell puts the record into editing, as typing into a data-aware control does.
bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TQuery* query = DataSet();
    // Only the query's current row can be written: with RecNo 4, only row 3 is accepted.
    if (role != Qt::EditRole || !query || !(flags(index) & Qt::ItemIsEditable) ||
        index.row() != query->RecNo() - 1)
        return false;
    const int field = FieldOf(index.column());
    if (field < 0)
        return false;
    // An unchanged value reports success without starting an edit, so leaving a cell untouched
    // keeps the record in browse state.
    if (query->ValueAt(index.row(), field).toString() == value.toString())
        return true;
    // In edit or insert state the value goes straight into the field.
    if (query->State() == TDataSetState::dsBrowse)
        query->Edit();
    query->FieldByName(FColumns[index.column()].FieldName).SetAsString(value.toString());
    return true;
}
