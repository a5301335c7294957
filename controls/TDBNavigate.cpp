/*
 * Builds a row of ten drawn buttons that move through and edit a dataset. Move buttons act on the
 * main data source's query; edit buttons act on the edit source's query when separate editing is
 * on and an edit source is set, otherwise on the same query. Signals from either source release
 * held moves and recompute which buttons are enabled; a click goes through BtnClick, which asks
 * the request events before changing data. The navigator keeps the keyboard focus itself: Left and
 * Right move a focus frame drawn by one button, and Space clicks that button.
 */
#include "controls/TDBNavigate.h"

#include "data/TDataSource.h"
#include "platform/Guarded.h"
#include "platform/Services.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

// One button per TNavigateBtn value, in the order of the two tables below; the constructor casts 0
// to 9 straight to kinds.
constexpr int ButtonCount = 10;
constexpr int GlyphSize = 16;

// Tooltips used when no hint, or an empty one, is given.
const char* const DefaultHints[ButtonCount] = {"First record",  "Prior record",  "Next record", "Last record",
                                               "Insert record", "Delete record", "Edit record", "Post edit",
                                               "Cancel edit",   "Refresh data"};
const char* const ButtonNames[ButtonCount] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                              "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};

bool isMove(TNavigateBtn button) {
    return button == TNavigateBtn::nbFirst || button == TNavigateBtn::nbPrior ||
           button == TNavigateBtn::nbNext || button == TNavigateBtn::nbLast;
}

// The button's picture, drawn in one colour: black for the normal image, grey for the disabled one.
QPixmap glyph(TNavigateBtn kind, const QColor& colour) {
    // The coordinates below lie in this 16 by 16 pixel square.
    QPixmap pixmap(GlyphSize, GlyphSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const auto triangle = [&p](QPointF a, QPointF b, QPointF c) { p.drawPolygon(QPolygonF{a, b, c}); };
    switch (kind) {
    case TNavigateBtn::nbFirst:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle({12, 3}, {12, 13}, {6, 8});
        break;
    case TNavigateBtn::nbPrior:
        triangle({11, 3}, {11, 13}, {5, 8});
        break;
    case TNavigateBtn::nbNext:
        triangle({5, 3}, {5, 13}, {11, 8});
        break;
    case TNavigateBtn::nbLast:
        triangle({4, 3}, {4, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case TNavigateBtn::nbInsert:
        p.drawRect(QRectF(3, 7, 10, 2));
        p.drawRect(QRectF(7, 3, 2, 10));
        break;
    case TNavigateBtn::nbDelete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case TNavigateBtn::nbEdit:
        triangle({3, 11}, {13, 11}, {8, 4});
        break;
    case TNavigateBtn::nbPost:
    case TNavigateBtn::nbCancel:
    case TNavigateBtn::nbRefresh: {
        p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        if (kind == TNavigateBtn::nbPost) {
            p.drawPolyline(QPolygonF{QPointF(3, 8), QPointF(6.5, 12), QPointF(13, 4)});
        } else if (kind == TNavigateBtn::nbCancel) {
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
        } else {
            // Qt counts arc angles in sixteenths of a degree: the arc starts at twelve o'clock and
            // runs 270 degrees anticlockwise, leaving the top-right quarter open for the arrowhead
            // drawn next.
            p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            triangle({8, 0.5}, {8, 5.5}, {11.5, 3});
        }
        break;
    }
    }
    return pixmap;
}

} // namespace

TNavButton::TNavButton(TNavigateBtn kind, QWidget* parent) : QPushButton(parent), FKind(kind) {
    const int index = static_cast<int>(kind);
    setObjectName(QString::fromLatin1(ButtonNames[index]));
    setFocusPolicy(Qt::NoFocus); // the navigator holds the focus and moves it between its buttons
    QIcon icon;
    icon.addPixmap(glyph(kind, Qt::black), QIcon::Normal);
    // The grey picture is what Qt shows while the button is disabled.
    icon.addPixmap(glyph(kind, QColor(160, 160, 160)), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(GlyphSize, GlyphSize));
    // Matches the smallest size Layout gives a button.
    setMinimumSize(20, 18);
    if (kind == TNavigateBtn::nbPrior || kind == TNavigateBtn::nbNext) {
        // Held down, they go on moving: the first repeat after 400 ms, then every 100 ms.
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(100);
    }
}

void TNavButton::enterEvent(QEnterEvent* event) {
    // FHot tracks the pointer for the raised edge drawn in paintEvent.
    FHot = true;
    update();
    QPushButton::enterEvent(event);
}

void TNavButton::leaveEvent(QEvent* event) {
    FHot = false;
    update();
    QPushButton::leaveEvent(event);
}

void TNavButton::paintEvent(QPaintEvent* event) {
    // The extra edge and the focus frame are painted over the standard button.
    QPushButton::paintEvent(event);
    QPainter painter(this);
    if (isFlat() && DarkBackground) {
        // A flat button on a dark background still shows its edge: raised under the pointer, sunken when
        // pressed; otherwise a plain one-pixel frame.
        const QRect edge = rect();
        if (isDown())
            qDrawShadeRect(&painter, edge, palette(), true, 1);
        else if (FHot)
            qDrawShadeRect(&painter, edge, palette(), false, 1);
        else {
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(edge.adjusted(0, 0, -1, -1));
        }
    }
    if (ShowsFocus) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // Inset by 3 pixels, and shifted one pixel while pressed so the frame moves with the
        // pressed look.
        option.rect = rect().adjusted(3, 3, -3, -3);
        if (isDown())
            option.rect.translate(1, 1);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

TDBNavigate::TDBNavigate(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    // With all ten buttons shown, 241 pixels give 25 to the first button and 24 to each of the
    // others.
    resize(241, 25);
    for (int i = 0; i < ButtonCount; ++i) {
        const auto kind = static_cast<TNavigateBtn>(i);
        auto* button = new TNavButton(kind, this);
        button->setToolTip(QString::fromLatin1(DefaultHints[i]));
        FButtons[i] = button;
        // Every button starts visible.
        FVisible.insert(kind);
        // Pressing moves the focus frame to the button before its click is handled.
        connect(button, &QPushButton::pressed, this, [this, kind] { SetFocusedButton(kind); });
        connect(button, &QPushButton::clicked, this, Guarded([this, kind] { BtnClick(kind); }));
    }
    // With no source yet, UpdateEnabling turns every button off.
    Layout();
    UpdateEnabling();
}

TQuery* TDBNavigate::MoveDataSet() const {
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

TQuery* TDBNavigate::EditDataSet() const {
    // The edit source is used only when separate editing is on and one is set; otherwise edits go
    // to the moving query.
    if (FSeperateEdit && FDataSourceEdit)
        return FDataSourceEdit->DataSet();
    return MoveDataSet();
}

void TDBNavigate::Link(TDataSource* source) {
    if (!source)
        return;
    for (auto signal : {&TDataSource::activeChanged, &TDataSource::dataChanged, &TDataSource::stateChanged,
                        &TDataSource::recordMoved, &TDataSource::dataSetChanged})
        connect(source, signal, this, [this] {
            // Any change from a source releases moves held since SetDataControl.
            FMovesHeld = false;
            UpdateEnabling();
        });
}

void TDBNavigate::SetDataSource(TDataSource* source) {
    // When the old source is also the edit source, its connections stay, since the edit source
    // still needs them.
    if (FDataSource && FDataSource != FDataSourceEdit)
        disconnect(FDataSource, nullptr, this, nullptr);
    FDataSource = source;
    Link(source);
    UpdateEnabling();
}

void TDBNavigate::SetDataSourceEdit(TDataSource* source) {
    if (FDataSourceEdit && FDataSourceEdit != FDataSource)
        disconnect(FDataSourceEdit, nullptr, this, nullptr);
    FDataSourceEdit = source;
    Link(source);
    UpdateEnabling();
}

void TDBNavigate::SetSeperateEdit(bool separate) {
    FSeperateEdit = separate;
    UpdateEnabling();
}

void TDBNavigate::SetVisibleButtons(const QSet<TNavigateBtn>& buttons) {
    FVisible = buttons;
    // A hidden focused button hands the focus frame to the lowest-numbered visible one; with no
    // buttons visible, the focus stays where it was.
    if (!FVisible.contains(FFocused) && !FVisible.isEmpty())
        for (int i = 0; i < ButtonCount; ++i)
            if (FVisible.contains(static_cast<TNavigateBtn>(i))) {
                SetFocusedButton(static_cast<TNavigateBtn>(i));
                break;
            }
    Layout();
}

void TDBNavigate::SetFlat(bool flat) {
    FFlat = flat;
    for (TNavButton* button : FButtons)
        button->setFlat(flat);
}

void TDBNavigate::SetDarkBackground(bool dark) {
    FDarkBackground = dark;
    for (TNavButton* button : FButtons) {
        button->DarkBackground = dark;
        button->update();
    }
}

void TDBNavigate::SetEnableEdit(bool enable) {
    FEnableEdit = enable;
    UpdateEnabling();
}

void TDBNavigate::SetEditOnly(bool editOnly) {
    FEditOnly = editOnly;
    UpdateEnabling();
}

void TDBNavigate::SetRefreshEnable(bool enable) {
    FRefreshEnable = enable;
    UpdateEnabling();
}

void TDBNavigate::SetHints(const QStringList& hints) {
    for (int i = 0; i < ButtonCount; ++i) {
        // Missing or empty entries fall back to the default: three hints, for example, leave
        // buttons 3 to 9 with their default tooltips.
        const QString hint = i < hints.size() ? hints[i] : QString();
        FButtons[i]->setToolTip(hint.isEmpty() ? QString::fromLatin1(DefaultHints[i]) : hint);
    }
}

void TDBNavigate::SetDataControl(QObject* control) {
    FDataControl = control;
    // A set data control holds the move buttons disabled until a source signal releases them, and
    // BtnClick leaves the dataset alone while the control is set.
    FMovesHeld = control != nullptr;
    UpdateEnabling();
}

void TDBNavigate::UpdateEnabling() {
    const TQuery* moves = MoveDataSet();
    const TQuery* edits = EditDataSet();
    // Everything is off while the navigator is disabled or the moving query is missing or
    // inactive.
    const bool active = isEnabled() && moves && moves->Active();
    const auto enable = [this](TNavigateBtn button, bool on) { Button(button)->setEnabled(on); };
    if (!active) {
        for (TNavButton* button : FButtons)
            button->setEnabled(false);
        return;
    }
    const bool editActive = edits && edits->Active();
    const bool canModify = editActive && edits->CanModify();
    const bool editing =
        editActive && (edits->State() == TDataSetState::dsEdit || edits->State() == TDataSetState::dsInsert);
    // A query at both Bof and Eof has no record to delete; neither has a missing or inactive edit
    // query.
    const bool empty = !editActive || (edits->Bof() && edits->Eof());
    // Move buttons follow the moving query's position: at Bof, First and Prior go off; at Eof,
    // Next and Last.
    enable(TNavigateBtn::nbFirst, !FMovesHeld && !moves->Bof());
    enable(TNavigateBtn::nbPrior, !FMovesHeld && !moves->Bof());
    enable(TNavigateBtn::nbNext, !FMovesHeld && !moves->Eof());
    enable(TNavigateBtn::nbLast, !FMovesHeld && !moves->Eof());
    enable(TNavigateBtn::nbDelete, canModify && FEnableEdit && !FEditOnly && !empty);
    enable(TNavigateBtn::nbInsert, canModify && FEnableEdit && !FEditOnly);
    // Edit is offered only outside edit and insert states, Post and Cancel only inside them;
    // edit-only mode keeps Insert and Delete off.
    enable(TNavigateBtn::nbEdit, canModify && FEnableEdit && !editing);
    enable(TNavigateBtn::nbPost, canModify && editing);
    enable(TNavigateBtn::nbCancel, canModify && editing);
    // Refresh depends only on its own switch once the moving query is active.
    enable(TNavigateBtn::nbRefresh, FRefreshEnable);
}

bool TDBNavigate::Request(const TDBActionEvent& handler) {
    // With requests off, every action goes ahead without asking.
    return !EnableRequests || DBActions::Accepted(handler, this);
}

void TDBNavigate::BtnClick(TNavigateBtn button) {
    TQuery* moves = MoveDataSet();
    // With no active moving query, or while a data control is set, only OnClick runs.
    if (moves && moves->Active() && !FDataControl) {
        TQuery* edits = EditDataSet();
        const auto editing = [edits] {
            return edits &&
                   (edits->State() == TDataSetState::dsEdit || edits->State() == TDataSetState::dsInsert);
        };
        if (isMove(button)) {
            // With requests on, a pending edit is settled first: posted if the owner lets it, else cancelled.
            if (EnableRequests && editing()) {
                if (Request(OnRequestPost))
                    edits->Post();
                if (editing())
                    edits->Cancel();
            }
            switch (button) {
            case TNavigateBtn::nbFirst:
                moves->First();
                break;
            case TNavigateBtn::nbPrior:
                moves->Prior();
                break;
            case TNavigateBtn::nbNext:
                moves->Next();
                break;
            default:
                moves->Last();
                break;
            }
            // The move buttons' enabling is recomputed at once from the new position.
            UpdateEnabling();
        } else if (edits) {
            switch (button) {
            case TNavigateBtn::nbInsert:
                if (Request(OnRequestInsert))
                    edits->Insert();
                break;
            case TNavigateBtn::nbDelete:
                // The question comes before the request event; a refusal stops both.
                if (ConfirmDelete &&
                    !Messages().Confirm(QStringLiteral("Delete record?"), ConfirmButtons::OkCancel))
                    break;
                if (Request(OnRequestDelete))
                    edits->Delete();
                break;
            case TNavigateBtn::nbEdit:
                // Edit asks no request event.
                edits->Edit();
                break;
            case TNavigateBtn::nbPost:
                if (Request(OnRequestPost))
                    edits->Post();
                break;
            case TNavigateBtn::nbCancel:
                if (Request(OnRequestCancel))
                    edits->Cancel();
                break;
            case TNavigateBtn::nbRefresh:
                if (Request(OnRequestRefresh))
                    edits->Refresh();
                break;
            default:
                break;
            }
        }
        // OnAfterFind reports only moves, and only when the dataset branch ran.
        if (isMove(button) && OnAfterFind)
            OnAfterFind(this, button);
    }
    // OnClick runs for every click, even when nothing was done to the data.
    if (OnClick)
        OnClick(this, button);
}

// Visible buttons share the width; the spare pixels go one each to the first buttons; hidden buttons take
// no room.
void TDBNavigate::Layout() {
    QVector<TNavButton*> visible;
    for (TNavButton* button : FButtons) {
        const bool shown = FVisible.contains(button->Kind());
        // Hidden buttons are also parked outside the widget.
        button->setVisible(shown);
        if (shown)
            visible << button;
        else
            button->setGeometry(-100, -100, 20, 18);
    }
    if (visible.isEmpty())
        return;
    const int count = static_cast<int>(visible.size());
    // Each button is at least 20 pixels wide: with 10 buttons and 241 pixels, each gets 24 and the
    // one spare pixel widens the first; with 10 buttons below 200 pixels, they keep 20 each and
    // reach past the right edge.
    const int each = std::max(20, width() / count);
    int spare = std::max(0, width() - each * count);
    // Buttons take the full height, at least 18 pixels.
    const int height = std::max(18, this->height());
    int x = 0;
    for (TNavButton* button : visible) {
        const int w = each + (spare > 0 ? 1 : 0);
        spare = std::max(0, spare - 1);
        button->setGeometry(x, 0, w, height);
        x += w;
    }
}

void TDBNavigate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Layout();
}

void TDBNavigate::SetFocusedButton(TNavigateBtn button) {
    FFocused = button;
    for (TNavButton* each : FButtons) {
        // The frame shows only while the navigator has the keyboard focus, so focus-in and
        // focus-out run this again with the same button.
        each->ShowsFocus = hasFocus() && each->Kind() == FFocused;
        each->update();
    }
}

void TDBNavigate::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    SetFocusedButton(FFocused);
}

void TDBNavigate::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    SetFocusedButton(FFocused);
}

void TDBNavigate::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // UpdateEnabling reads isEnabled, so enabling the navigator again turns the right buttons back
    // on.
    if (event->type() == QEvent::EnabledChange)
        UpdateEnabling();
}

void TDBNavigate::keyPressEvent(QKeyEvent* event) {
    const int current = static_cast<int>(FFocused);
    const auto step = [&](int direction) {
        // Steps skip hidden buttons and stop at either end without wrapping.
        for (int i = current + direction; i >= 0 && i < ButtonCount; i += direction)
            if (FVisible.contains(static_cast<TNavigateBtn>(i))) {
                SetFocusedButton(static_cast<TNavigateBtn>(i));
                return;
            }
    };
    switch (event->key()) {
    case Qt::Key_Left:
        step(-1);
        break;
    case Qt::Key_Right:
        step(+1);
        break;
    case Qt::Key_Space:
        // Space clicks the focused button only when it is enabled.
        if (Button(FFocused)->isEnabled())
            ReportErrors([&] { BtnClick(FFocused); });
        break;
    default:
        // Other keys go to QWidget's handler and skip the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}
