/*
 * Ties one text control to one field of a data source's current record. Signals from the source
 * call ShowField, which reads the current row's value and passes it to the control's setter while
 * FShowing is set, so the control's change signal reaching Edited is ignored. Typing calls Edited,
 * which starts an edit where CanEdit allows and copies each keystroke into the field through
 * UpdateRecord; otherwise the field's value is shown again. HandleKey turns Escape and the post,
 * delete and insert commands into dataset calls, each command gated by its request event.
 */
#include "controls/TDBFieldLink.h"

#include "data/TDataSource.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QWidget>

// The link is a child of the control, so Qt deletes it with the control.
TDBFieldLink::TDBFieldLink(QWidget* control, std::function<QString()> text,
                           std::function<void(const QString&)> setText, std::function<bool()> readOnly,
                           bool readOnlyBeforeQuestion, ConfirmButtons deleteButtons)
    : QObject(control), FControl(control), FText(std::move(text)), FSetText(std::move(setText)),
      FReadOnly(std::move(readOnly)), FReadOnlyBeforeQuestion(readOnlyBeforeQuestion),
      FDeleteButtons(deleteButtons) {}

TQuery* TDBFieldLink::DataSet() const {
    return FSource ? FSource->DataSet() : nullptr;
}

bool TDBFieldLink::Editing() const {
    const TQuery* query = DataSet();
    return query && (query->State() == TDataSetState::dsEdit || query->State() == TDataSetState::dsInsert);
}

void TDBFieldLink::SetDataSource(TDataSource* source) {
    // Drops every connection from the old source, so its changes no longer reach this link.
    if (FSource)
        disconnect(FSource, nullptr, this, nullptr);
    FSource = source;
    if (source) {
        for (auto signal : {&TDataSource::recordMoved, &TDataSource::activeChanged, &TDataSource::dataChanged,
                            &TDataSource::dataSetChanged, &TDataSource::rowsReset})
            connect(source, signal, this, [this] { ShowField(); });
        connect(source, &TDataSource::fieldChanged, this, [this](int field) {
            const TQuery* query = DataSet();
            // Only a change to the bound field shows the text again.
            if (query && query->FieldIndex(FFieldName) == field)
                ShowField();
        });
    }
    ShowField();
}

void TDBFieldLink::SetFieldName(const QString& name) {
    FFieldName = name;
    ShowField();
}

void TDBFieldLink::ShowField() {
    const TQuery* query = DataSet();
    QString value;
    if (query && query->Active() && !query->IsEmpty()) {
        const int field = query->FieldIndex(FFieldName);
        // RecNo counts from 1, so record 3 is read from row 2.
        value = query->ValueAt(query->RecNo() - 1, field).toString();
    }
    // An unchanged value leaves the control alone.
    if (FText() == value)
        return;
    FShowing = true;
    FSetText(value);
    FShowing = false;
}

bool TDBFieldLink::CanEdit() const {
    const TQuery* query = DataSet();
    return query && query->Active() && query->FieldIndex(FFieldName) >= 0 && !FReadOnly() &&
           (Editing() || (query->CanModify() && query->UpdateOptions().EnableUpdate));
}

void TDBFieldLink::Edited() {
    if (FShowing)
        return;
    TQuery* query = DataSet();
    if (!CanEdit()) {
        ShowField(); // the field cannot change: what was typed goes
        return;
    }
    // The field follows every keystroke, so a move or a post never loses what was typed.
    const QString typed = FText();
    // An edit is started only outside edit and insert states; CanEdit has already made sure the
    // query exists and may be modified.
    if (!Editing())
        query->Edit();
    if (FText() != typed) { // starting the edit showed the record again (a first row appended, say)
        FShowing = true;
        FSetText(typed);
        FShowing = false;
    }
    UpdateRecord();
}

void TDBFieldLink::UpdateRecord() {
    TQuery* query = DataSet();
    if (!Editing() || FReadOnly() || query->FieldIndex(FFieldName) < 0)
        return;
    const QString text = FText();
    // Writes only when the text differs from the field's current string.
    if (query->FieldByName(FFieldName).AsString() != text)
        query->FieldByName(FFieldName).SetAsString(text);
}

bool TDBFieldLink::HandleKey(QKeyEvent* event) {
    TQuery* query = DataSet();
    if (!query)
        return false;
    if (event->key() == Qt::Key_Escape) {
        // Outside editing, Escape is not used here, so the control or its parents may handle it.
        if (!Editing())
            return false;
        query->Cancel();
        ShowField();
        return true;
    }
    switch (DBActions::CommandOf(*event, false)) {
    case DBActions::TKeyCommand::Post:
        if (Editing() && DBActions::Accepted(OnRequestPost, FControl)) {
            // Copies the control's text into the field first, so the post carries it.
            UpdateRecord();
            query->Post();
        }
        // The post key is used up even when nothing is posted.
        return true;
    case DBActions::TKeyCommand::Delete:
        // A field edit stops here when read-only; a memo edit goes on to ask, then hands its
        // read-only state to DeleteRecord.
        if (FReadOnlyBeforeQuestion && FReadOnly())
            return true;
        if (ConfirmDelete && !Messages().Confirm(QStringLiteral("Delete Record?"), FDeleteButtons))
            return true;
        if (DBActions::Accepted(OnRequestDelete, FControl))
            DBActions::DeleteRecord(*query, FReadOnly());
        return true;
    case DBActions::TKeyCommand::Insert:
        if (DBActions::Accepted(OnRequestInsert, FControl))
            DBActions::AppendRecord(*query, FReadOnly());
        return true;
    case DBActions::TKeyCommand::None:
        return false;
    }
    return false;
}
