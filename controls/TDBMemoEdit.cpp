#include "controls/TDBMemoEdit.h"

#include "platform/Guarded.h"

#include <QKeyEvent>

TDBMemoEdit::TDBMemoEdit(const QString& name, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(name);
    FLink = new TDBFieldLink(
        this, [this] { return toPlainText(); }, [this](const QString& value) { setPlainText(value); },
        [this] { return isReadOnly(); }, false, ConfirmButtons::YesCancel);
    // Showing a record changes the text too; the link tells that apart from typing.
    connect(this, &QPlainTextEdit::textChanged, this, Guarded([this] { FLink->Edited(); }));
}

void TDBMemoEdit::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    if (!ReportErrors([&] { handled = FLink->HandleKey(event); }) || handled) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TDBMemoEdit::focusOutEvent(QFocusEvent* event) {
    ReportErrors([&] { FLink->UpdateRecord(); });
    QPlainTextEdit::focusOutEvent(event);
}
