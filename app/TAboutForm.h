#pragma once

#include <QDialog>

class QPushButton;

// The About window: the logo, the version and a Close button.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    void FormCreate() {}

    QPushButton* Button1;
};

extern TAboutForm* AboutForm;
