#pragma once

#include <QDialog>

// The quick setup of the copyright line: a small window that stays on top.
class TQuickSetup : public QDialog {
    Q_OBJECT
public:
    explicit TQuickSetup(QWidget* parent = nullptr);
    void FormCreate() {}
};

extern TQuickSetup* QuickSetup;
