#include "controls/TDBFieldEdit.h"

TDBFieldEdit::TDBFieldEdit(const QString& name, QWidget* parent) : TDBTextControl<QLineEdit>(parent) {
    setObjectName(name);
    // The field edit tests its read-only switch before it asks the delete question.
    FLink = new TDBFieldLink(
        this, [this] { return text(); },
        [this](const QString& value) {
            setText(value);
            setCursorPosition(0);
        },
        [this] { return isReadOnly(); }, true, ConfirmButtons::YesCancel);
    connect(this, &QLineEdit::textEdited, this, Guarded([this] { FLink->Edited(); }));
}
