#include "data/TDataSource.h"

TDataSource::TDataSource(const QString& name, TQuery* dataSet, QObject* parent) : QObject(parent) {
    setObjectName(name);
    SetDataSet(dataSet);
}

void TDataSource::SetDataSet(TQuery* dataSet) {
    if (FDataSet == dataSet)
        return;
    if (FDataSet)
        disconnect(FDataSet, nullptr, this, nullptr);
    FDataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &TQuery::activeChanged, this, &TDataSource::activeChanged);
        connect(dataSet, &TQuery::stateChanged, this, &TDataSource::stateChanged);
        connect(dataSet, &TQuery::recordMoved, this, &TDataSource::recordMoved);
        connect(dataSet, &TQuery::dataChanged, this, &TDataSource::dataChanged);
        connect(dataSet, &TQuery::fieldChanged, this, &TDataSource::fieldChanged);
    }
    emit dataSetChanged();
}
