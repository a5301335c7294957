#include "controls/TDBFieldEdit.h"

#include "platform/Guarded.h"

#include <QKeyEvent>

TDBFieldEdit::TDBFieldEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    FLink = new TDBFieldLink(
        this, [this] { return text(); },
        [this](const QString& value) {
            setText(value);
            setCursorPosition(0);
        },
        [this] { return isReadOnly(); }, true, ConfirmButtons::YesCancel);
    connect(this, &QLineEdit::textEdited, this, Guarded([this] { FLink->Edited(); }));
}

void TDBFieldEdit::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    if (!ReportErrors([&] { handled = FLink->HandleKey(event); }) || handled) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDBFieldEdit::focusOutEvent(QFocusEvent* event) {
    ReportErrors([&] { FLink->UpdateRecord(); });
    QLineEdit::focusOutEvent(event);
}
