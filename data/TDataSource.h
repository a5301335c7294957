#pragma once

#include "data/TQuery.h"

#include <QObject>
#include <QPointer>

// Links controls to a query: tells every linked control when the query opens or closes, moves to another
// row, changes state or changes data. Controls connect to its signals and read the query through it.
class TDataSource : public QObject {
    Q_OBJECT
public:
    explicit TDataSource(const QString& name, TQuery* dataSet = nullptr, QObject* parent = nullptr);

    void SetDataSet(TQuery* dataSet);
    TQuery* DataSet() const { return FDataSet; }
    TDataSetState State() const { return FDataSet ? FDataSet->State() : TDataSetState::dsInactive; }

signals:
    void dataSetChanged(); // linked to another query
    // The query's row-level changes, passed on (see TQuery).
    void rowsAboutToBeReset();
    void rowsReset();
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int row);
    void activeChanged();
    void stateChanged();
    void recordMoved();
    void dataChanged();
    void fieldChanged(int field);

private:
    QPointer<TQuery> FDataSet;
};
