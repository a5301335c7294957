#pragma once

#include "controls/TDBTextControl.h"

#include <QPlainTextEdit>

// A multi-line edit bound to one field of a data source's current record.
class TDBMemoEdit : public TDBTextControl<QPlainTextEdit> {
    Q_OBJECT
public:
    explicit TDBMemoEdit(const QString& name, QWidget* parent = nullptr);
};
