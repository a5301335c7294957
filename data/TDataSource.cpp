/*
 * Links a data source to one query at a time and passes each of the query's row, state and data
 * signals on as its own. Controls therefore connect to the source once and keep working when
 * SetDataSet puts another query, or none, behind it; dataSetChanged tells them to read the query
 * again.
 */
#include "data/TDataSource.h"

TDataSource::TDataSource(const QString& name, TQuery* dataSet, QObject* parent) : QObject(parent) {
    setObjectName(name);
    SetDataSet(dataSet);
}

void TDataSource::SetDataSet(TQuery* dataSet) {
    // Linking the same query again returns here, so no signal is connected twice and no
    // dataSetChanged is sent.
    if (FDataSet == dataSet)
        return;
    // Every connection from the old query to this source goes first; otherwise its signals would
    // still reach controls that now read another query.
    if (FDataSet)
        disconnect(FDataSet, nullptr, this, nullptr);
    FDataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &TQuery::rowsAboutToBeReset, this, &TDataSource::rowsAboutToBeReset);
        connect(dataSet, &TQuery::rowsReset, this, &TDataSource::rowsReset);
        connect(dataSet, &TQuery::rowAboutToBeInserted, this, &TDataSource::rowAboutToBeInserted);
        connect(dataSet, &TQuery::rowInserted, this, &TDataSource::rowInserted);
        connect(dataSet, &TQuery::rowAboutToBeRemoved, this, &TDataSource::rowAboutToBeRemoved);
        connect(dataSet, &TQuery::rowRemoved, this, &TDataSource::rowRemoved);
        connect(dataSet, &TQuery::rowAboutToBeMoved, this, &TDataSource::rowAboutToBeMoved);
        connect(dataSet, &TQuery::rowMoved, this, &TDataSource::rowMoved);
        connect(dataSet, &TQuery::rowChanged, this, &TDataSource::rowChanged);
        connect(dataSet, &TQuery::activeChanged, this, &TDataSource::activeChanged);
        connect(dataSet, &TQuery::stateChanged, this, &TDataSource::stateChanged);
        connect(dataSet, &TQuery::recordMoved, this, &TDataSource::recordMoved);
        connect(dataSet, &TQuery::dataChanged, this, &TDataSource::dataChanged);
        connect(dataSet, &TQuery::fieldChanged, this, &TDataSource::fieldChanged);
    }
    // Sent on unlinking too, when dataSet is null.
    emit dataSetChanged();
}
