/*
 * Builds a dialog whose only child is an animated side menu frame with a 37 px header. Commands
 * are added to the frame as actions whose hints split at a bar into tool tip and status text. The
 * first command, actExit, closes the dialog, and FormCreate switches the frame to the compact
 * closed style.
 */
#include "controls/TSideMenuWindow.h"

#include "controls/TImageList.h"
#include "controls/TSideMenuFrame.h"

#include <QAction>
#include <QVBoxLayout>

void SetHint(QAction* action, const QString& hint) {
    const auto bar = hint.indexOf(u'|');
    // The part before the first '|' is the tool tip and the part after it the status tip, so
    // "Exit|Exit Application" gives "Exit" and "Exit Application"; a hint without a bar fills
    // both.
    action->setToolTip(bar < 0 ? hint : hint.left(bar));
    action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

TSideMenuWindow::TSideMenuWindow(const QString& name, const QString& caption, QSize clientSize,
                                 QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    resize(clientSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Frame = new TSideMenuFrame(37, true, this);
    layout->addWidget(Frame);
    // Added first, with image 0, so Exit is always the top button of the menu.
    actExit = AddCommand(QStringLiteral("actExit"), QStringLiteral("&Exit"),
                         QStringLiteral("Exit|Exit Application"), 0);
    connect(actExit, &QAction::triggered, this, &QDialog::close);
}

void TSideMenuWindow::FormCreate() {
    Frame->SetCloseStyleCompact(true);
}

QAction* TSideMenuWindow::AddCommand(const QString& name, const QString& caption, const QString& hint,
                                     int imageIndex) {
    // An index outside the main list's 17 pictures gives an empty icon, because Pixmap returns a
    // null pixmap for it.
    auto* action = new QAction(MainImageList().Icon(imageIndex), caption, this);
    action->setObjectName(name);
    SetHint(action, hint);
    Frame->AddButton(action);
    return action;
}

QWidget* TSideMenuWindow::Content() const {
    return Frame->Content();
}
