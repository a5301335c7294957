#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

// A small window that says which presentation is being prepared while the converter works, with a way to
// cancel it. It does not block the operator's other windows.
class TConversionProgress : public QWidget {
    Q_OBJECT
public:
    TConversionProgress(const QString& fileName, std::function<void()> cancel);

    QLabel* Caption;
    QPushButton* CancelButton;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<void()> FCancel;
};
