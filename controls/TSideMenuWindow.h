#pragma once

#include <QDialog>

class QAction;
class TSideMenuFrame;

// A secondary window: shown modally, only hidden when closed, framed by the header bar and the side menu
// whose first command, "&Exit", closes it.
class TSideMenuWindow : public QDialog {
    Q_OBJECT
public:
    TSideMenuWindow(const QString& name, const QString& caption, QSize clientSize, QWidget* parent = nullptr);

    // The creation handler, run by the start-up right after construction.
    virtual void FormCreate();

    // Adds a command to the side menu, with its icon from the main image list.
    QAction* AddCommand(const QString& name, const QString& caption, const QString& hint, int imageIndex);
    QWidget* Content() const;

    TSideMenuFrame* Frame;
    QAction* actExit;
};

// "Short|Long" hints: the short part is the tool tip, the long part the status text.
void SetHint(QAction* action, const QString& hint);
