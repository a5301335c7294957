#include "controls/TDBMemoEdit.h"

TDBMemoEdit::TDBMemoEdit(const QString& name, QWidget* parent) : TDBTextControl<QPlainTextEdit>(parent) {
    setObjectName(name);
    // The memo edit asks the delete question first; a read-only one then deletes nothing.
    FLink = new TDBFieldLink(
        this, [this] { return toPlainText(); }, [this](const QString& value) { setPlainText(value); },
        [this] { return isReadOnly(); }, false, ConfirmButtons::YesCancel);
    // Showing a record changes the text too; the link tells that apart from typing.
    connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] { FLink->Edited(); }));
}
