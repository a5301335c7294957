/*
 * Builds a header bar holding a menu picture, above a row made of the black button column SV and
 * the window's content; clicking the picture opens or closes the column. imgMenuClick flips
 * FOpened and sends SV's width to FOpenWidth, CompactWidth or 0. It does this either at once or
 * through an animation of SV's maximum width, whose end runs SVOpened or SVClosed. Captions are
 * shown while the column opens and hidden once it has closed, and AddButton widens FOpenWidth when
 * a caption needs more room. SetColumnWidth keeps SV's fixed width in step with FOpened unless the
 * animation is running.
 */
#include "controls/TSideMenuFrame.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QToolButton>
#include <QVBoxLayout>

TSideMenuFrame::TSideMenuFrame(int headerHeight, bool animated, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SideMenuFrame"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(headerHeight);
    Panel1->setAutoFillBackground(true);
    Panel1->setBackgroundRole(QPalette::Highlight);
    imgMenu = new QLabel(Panel1);
    imgMenu->setObjectName(QStringLiteral("imgMenu"));
    imgMenu->setPixmap(QPixmap(QStringLiteral(":/icons/menu.png")));
    // Placed by hand, because Panel1 has no layout; the event filter turns a left-button release
    // on it into imgMenuClick.
    imgMenu->setGeometry(22, 3, 32, 32);
    imgMenu->setCursor(Qt::PointingHandCursor);
    imgMenu->setToolTip(tr("Show or hide the captions of the side menu"));
    imgMenu->installEventFilter(this);
    outer->addWidget(Panel1);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    SV = new QWidget(this);
    SV->setObjectName(QStringLiteral("SV"));
    SV->setAutoFillBackground(true);
    QPalette black = SV->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::Button, Qt::black);
    black.setColor(QPalette::ButtonText, Qt::white);
    SV->setPalette(black);
    auto* svLayout = new QVBoxLayout(SV);
    svLayout->setContentsMargins(0, 0, 0, 0);
    CategoryButtons1 = new QWidget(SV);
    CategoryButtons1->setObjectName(QStringLiteral("CategoryButtons1"));
    FButtonLayout = new QVBoxLayout(CategoryButtons1);
    FButtonLayout->setContentsMargins(0, 0, 0, 0);
    FButtonLayout->setSpacing(0);
    // The stretch stays last, and each button is inserted before it, so the buttons stack from the
    // top.
    FButtonLayout->addStretch(1);
    svLayout->addWidget(CategoryButtons1);
    body->addWidget(SV);

    FContent = new QWidget(this);
    FContent->setObjectName(QStringLiteral("SideMenuContent"));
    body->addWidget(FContent, 1);
    outer->addLayout(body, 1);
    // FOpenWidth is 115 here and FOpened starts true, so the column begins open with captions.
    SetColumnWidth(FOpenWidth);

    if (animated) {
        FAnimation = new QPropertyAnimation(SV, "maximumWidth", this);
        FAnimation->setDuration(150);
        // The animation drives only the maximum width. Copying each value into the minimum width
        // as well lets SV actually shrink or grow, because a fixed width set earlier would
        // otherwise hold its minimum at the old width.
        connect(FAnimation, &QPropertyAnimation::valueChanged, this,
                [this](const QVariant& value) { SV->setMinimumWidth(value.toInt()); });
        // When the animation ends, the handler for the direction just taken completes the column's
        // state.
        connect(FAnimation, &QPropertyAnimation::finished, this, [this] {
            if (FOpened)
                SVOpened();
            else
                SVClosed();
        });
    }
}

QToolButton* TSideMenuFrame::AddButton(QAction* action) {
    auto* button = new QToolButton(CategoryButtons1);
    button->setObjectName(action->objectName() + QStringLiteral("Button"));
    button->setDefaultAction(action);
    button->setFixedHeight(50);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(true);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: white; background: black; border: none; "
                                         "text-align: left; padding-left: 8px; }"
                                         "QToolButton:hover { background: #303030; }"));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The caption in full: the column grows rather than cutting it ("Loa...age").
    const int needed = button->sizeHint().width();
    button->setToolButtonStyle(FCaptions ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    // count() - 1 is the index of the trailing stretch, so the new button goes just above it.
    FButtonLayout->insertWidget(FButtonLayout->count() - 1, button);
    FButtons << button;
    if (needed > FOpenWidth) {
        FOpenWidth = needed;
        // While the column is closed, the new width waits for the next opening, whose SVOpening
        // applies FOpenWidth.
        if (FOpened)
            SetColumnWidth(FOpenWidth);
    }
    return button;
}

int TSideMenuFrame::ButtonColumnWidth() const {
    return CategoryButtons1->width();
}

bool TSideMenuFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgMenu && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        imgMenuClick();
        // Returning true keeps the release from reaching the label itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TSideMenuFrame::imgMenuClick() {
    // The target is taken from the state before the flip. Closing goes to 55 px with the compact
    // style and to 0 without it; opening goes to FOpenWidth.
    const int target = FOpened ? (FCompact ? CompactWidth : 0) : FOpenWidth;
    FOpened = !FOpened;
    if (FOpened)
        SVOpening();
    if (FAnimation) {
        FAnimation->stop();
        // Starting from SV's current width lets a click during a running animation turn it around
        // from where it stands.
        FAnimation->setStartValue(SV->width());
        FAnimation->setEndValue(target);
        FAnimation->start();
        return;
    }
    SV->setFixedWidth(target);
    // Without animation, the new width and the completing handler both take effect at once.
    layout()->activate();
    if (FOpened)
        SVOpened();
    else
        SVClosed();
}

void TSideMenuFrame::SVOpening() {
    ShowCaptions(true);
    SetColumnWidth(FOpenWidth);
}

void TSideMenuFrame::SVOpened() {
    ShowCaptions(true);
    SetColumnWidth(FOpenWidth);
    emit opened();
}

void TSideMenuFrame::SVClosed() {
    ShowCaptions(false);
    // Without the compact style, the button column keeps its open width inside the zero-width SV.
    if (FCompact)
        SetColumnWidth(CompactWidth);
    emit closed();
}

void TSideMenuFrame::SetColumnWidth(int width) {
    CategoryButtons1->setFixedWidth(width);
    // During an animation, SV's width is left to the animation; only the button column's width is
    // set.
    if (!FAnimation || FAnimation->state() != QAbstractAnimation::Running) {
        // SV's width follows FOpened rather than the argument. For example, a closed compact menu
        // gets 55 even while the button column is given FOpenWidth.
        SV->setFixedWidth(FOpened ? FOpenWidth : (FCompact ? CompactWidth : 0));
        layout()->activate(); // the new width holds at once, not at the next layout pass
    }
}

void TSideMenuFrame::ShowCaptions(bool show) {
    FCaptions = show;
    for (QToolButton* button : FButtons)
        button->setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}
