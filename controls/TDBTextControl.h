#pragma once

#include "controls/TDBFieldLink.h"
#include "platform/Guarded.h"

#include <QKeyEvent>

// An edit control of Qt's (single-line or multi-line) bound to one field of a data source's current record
// through a field link, with the keyboard commands Escape (cancel), F2 (post), Shift+F2 (delete, after a
// question) and F5 (insert).
template <typename Edit> class TDBTextControl : public Edit {
public:
    void SetDataSource(TDataSource* source) { FLink->SetDataSource(source); }
    void SetDataField(const QString& fieldName) { FLink->SetFieldName(fieldName); }
    TDBFieldLink& Link() { return *FLink; }

protected:
    explicit TDBTextControl(QWidget* parent) : Edit(parent) {}

    void keyPressEvent(QKeyEvent* event) override {
        bool handled = false;
        if (!ReportErrors([&] { handled = FLink->HandleKey(event); }) || handled) {
            event->accept();
            return;
        }
        Edit::keyPressEvent(event);
    }

    // Leaving the control writes its text into the field.
    void focusOutEvent(QFocusEvent* event) override {
        ReportErrors([&] { FLink->UpdateRecord(); });
        Edit::focusOutEvent(event);
    }

    TDBFieldLink* FLink = nullptr; // made by the control, which knows how to read and write its text
};
