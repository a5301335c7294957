#pragma once

#include "controls/TDBTextControl.h"

#include <QLineEdit>

// A single-line edit bound to one field of a data source's current record.
class TDBFieldEdit : public TDBTextControl<QLineEdit> {
    Q_OBJECT
public:
    explicit TDBFieldEdit(const QString& name, QWidget* parent = nullptr);
};
