#pragma once

#include "controls/TDBFieldLink.h"

#include <QPlainTextEdit>

// A multi-line edit bound to one field of a data source's current record, with the same keyboard commands
// as the field edit.
class TDBMemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TDBMemoEdit(const QString& name, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { FLink->SetDataSource(source); }
    void SetDataField(const QString& fieldName) { FLink->SetFieldName(fieldName); }
    TDBFieldLink& Link() { return *FLink; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TDBFieldLink* FLink;
};
