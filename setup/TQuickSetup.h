#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The quick setup of the copyright line, a small window that stays on top. Its two controls are the live
// values the display uses with every section sent; "Make Default" stores them for the next start.
class TQuickSetup : public QDialog {
    Q_OBJECT
public:
    explicit TQuickSetup(QWidget* parent = nullptr);
    // Takes the stored defaults from the data module.
    void FormCreate();

    // The copyright line's size in percent of the display height, 0 when it is not to be shown. A size
    // that is no whole number is reported and gives 0.
    int GetCopyrightSize();
    // The same without reporting anything: for work done ahead of the moment a section is sent.
    int CurrentCopyrightSize() const;
    void BitBtn1Click();
    void BitBtn2Click();

    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Make Default

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TQuickSetup* QuickSetup;
