#pragma once

#include "controls/DBActions.h"
#include "data/TDataSource.h"
#include "platform/Interfaces.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;
class TDataSource;
class TQuery;

// What a field edit and a memo edit share: the link to one field of a data source's current record,
// showing it, starting an edit when the operator types, writing the text back when the control is left,
// and the keyboard commands with their request events.
class TDBFieldLink : public QObject {
    Q_OBJECT
public:
    // The control reads and writes its text through the two functions. A field edit tests its read-only
    // switch before asking the delete question; a memo edit asks first.
    TDBFieldLink(QWidget* control, std::function<QString()> text, std::function<void(const QString&)> setText,
                 std::function<bool()> readOnly, bool readOnlyBeforeQuestion, ConfirmButtons deleteButtons);

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return FSource; }
    void SetFieldName(const QString& name);
    const QString& FieldName() const { return FFieldName; }

    // The operator changed the text: the record goes into editing where the dataset allows it.
    void Edited();
    // The control lost the focus: write the text into the field.
    void UpdateRecord();
    // True when the key was one of the commands and is used up.
    bool HandleKey(QKeyEvent* event);
    // Shows the field of the current record.
    void ShowField();
    // Whether typing may change the field now.
    bool CanEdit() const;

    bool ConfirmDelete = true;
    TDBActionEvent OnRequestInsert, OnRequestPost, OnRequestDelete;

private:
    TQuery* DataSet() const;
    bool Editing() const;

    QWidget* FControl;
    std::function<QString()> FText;
    std::function<void(const QString&)> FSetText;
    std::function<bool()> FReadOnly;
    bool FReadOnlyBeforeQuestion;
    ConfirmButtons FDeleteButtons;
    QPointer<TDataSource> FSource;
    QString FFieldName;
    bool FShowing = false;
};
