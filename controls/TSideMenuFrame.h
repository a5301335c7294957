#pragma once

#include <QFrame>
#include <QList>

class QAction;
class QLabel;
class QPropertyAnimation;
class QToolButton;
class QVBoxLayout;

// The frame every window with a side menu shares: the header bar Panel1 with the menu picture imgMenu,
// and under it the collapsible side menu SV with its button column CategoryButtons1 beside the window's
// own content. Open, the column shows captions at 115 px (wider when a caption needs it, so none is cut);
// closed with the compact style, icons at 55 px.
class TSideMenuFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int OpenedWidth = 115;
    static constexpr int CompactWidth = 55;

    TSideMenuFrame(int headerHeight, bool animated, QWidget* parent = nullptr);

    // One button per action, top to bottom; the button shows the action's caption and icon and runs it.
    QToolButton* AddButton(QAction* action);
    QWidget* Content() const { return FContent; }

    void SetCloseStyleCompact(bool compact) { FCompact = compact; }
    bool Opened() const { return FOpened; }
    int ButtonColumnWidth() const;
    // The open column's width: 115 px, or what the widest caption needs.
    int OpenWidth() const { return FOpenWidth; }
    bool CaptionsShown() const { return FCaptions; }

    // Handlers of the pattern.
    void imgMenuClick();
    void SVOpening();
    void SVOpened();
    void SVClosed();

    QFrame* Panel1;
    QLabel* imgMenu;
    QWidget* SV;
    QWidget* CategoryButtons1;

signals:
    void opened();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetColumnWidth(int width);
    void ShowCaptions(bool show);

    QWidget* FContent;
    QVBoxLayout* FButtonLayout;
    QList<QToolButton*> FButtons;
    QPropertyAnimation* FAnimation = nullptr;
    bool FOpened = true;
    bool FCompact = false;
    bool FCaptions = true;
    int FOpenWidth = OpenedWidth;
};
