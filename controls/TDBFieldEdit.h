#pragma once

#include "controls/TDBFieldLink.h"

#include <QLineEdit>

// A single-line edit bound to one field of a data source's current record, with the keyboard commands
// Escape (cancel), F2 (post), Shift+F2 (delete, after a question) and F5 (insert).
class TDBFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBFieldEdit(const QString& name, QWidget* parent = nullptr);

    void SetDataSource(TDataSource* source) { FLink->SetDataSource(source); }
    void SetDataField(const QString& fieldName) { FLink->SetFieldName(fieldName); }
    TDBFieldLink& Link() { return *FLink; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TDBFieldLink* FLink;
};
