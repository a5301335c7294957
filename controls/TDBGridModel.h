#pragma once

#include "data/TDataSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <QVector>

class TDataSource;
class TQuery;

// One column of a data grid: the field it shows, its title and its width in pixels.
struct TGridColumn {
    QString FieldName;
    QString Title;
    int Width = 64;
};

// The rows of a data source's query as a table: one model row per query row, read from the query when a
// view asks, so nothing is kept per row. The query's row-level signals keep views in place across posts,
// inserts, deletes and moves.
class TDBGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TDBGridModel(QObject* parent = nullptr);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FSource; }
    TQuery* DataSet() const;
    void SetColumns(const QVector<TGridColumn>& columns);
    const QVector<TGridColumn>& Columns() const { return FColumns; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // True between the start and the end of a change of the rows; a view's own reaction to it (moving its
    // current index) is no move of the operator's.
    bool Changing() const { return FChanging; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    void Connect();
    void Reset();
    void EndReset();
    void IndicatorChanged();
    int FieldOf(int column) const;

    QPointer<TDataSource> FSource;
    QVector<TGridColumn> FColumns;
    int FRowCount = 0; // follows the query's rows between the begin and end of each change
    int FIndicatorRow = -1;
    bool FReadOnly = false;
    bool FChanging = false;
};
