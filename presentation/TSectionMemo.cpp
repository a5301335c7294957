/*
 * A read-only plain-text box for one section, created or recycled inside a category panel by
 * AddSection, with a marking colour and click callbacks. Text is converted between CR-LF or lone
 * CR and the single newlines the editor stores. SetColor and SetPlain set and clear FMarked, which
 * AddSection checks to drop a leftover mark when it reuses a panel. A click is reported only for a
 * left press and release with the release inside the viewport; a double-click runs OnDblClick
 * after the base handling.
 */
#include "presentation/TSectionMemo.h"

#include "controls/TCategoryPanelGroup.h"
#include "controls/WidgetBuilding.h"
#include "platform/Guarded.h"

#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

TSectionMemo::TSectionMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(true);
}

TSectionMemo* TSectionMemo::AddSection(TCategoryPanelGroup& group, const QString& caption, int height) {
    // A panel left over from an earlier ClearPanels is taken first; a new panel with a fresh memo
    // is built only when none remains.
    TCategoryPanel* panel = group.ReusePanel();
    if (!panel) {
        panel = new TCategoryPanel(caption);
        panel->SetPanelHeight(height);
        auto* memo = new TSectionMemo(panel->Content());
        column(panel->Content())->addWidget(memo);
        group.AddPanel(panel);
        return memo;
    }
    panel->SetCaption(caption);
    panel->SetCollapsed(false);
    panel->SetPanelHeight(height);
    // A reused panel usually still holds its memo; one is created only if it is missing.
    auto* memo = panel->Content()->findChild<TSectionMemo*>();
    if (!memo) {
        memo = new TSectionMemo(panel->Content());
        column(panel->Content())->addWidget(memo);
    }
    // Reset so that a press made before the reuse cannot turn the next release into a click.
    memo->FPressed = false;
    memo->clear();
    if (memo->FMarked)
        memo->SetPlain();
    return memo;
}

QString TSectionMemo::Text() const {
    return toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TSectionMemo::SetText(const QString& text) {
    QString plain = text;
    // CR-LF is replaced before lone CR, so "a\r\nb\rc" becomes three lines and no CR-LF turns into
    // two breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    setPlainText(plain);
}

QColor TSectionMemo::Color() const {
    return palette().color(QPalette::Base);
}

void TSectionMemo::SetColor(const QColor& color) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    // Text is set to black so it reads on the light marking colours whatever the theme's text
    // colour.
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    FMarked = true;
}

void TSectionMemo::SetPlain() {
    // Back to the theme's own list colours (white in the plain look), following later theme changes.
    setPalette(QPalette());
    FMarked = false;
}

void TSectionMemo::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
    QPlainTextEdit::mousePressEvent(event);
}

void TSectionMemo::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    // Pressing, dragging out and releasing outside the viewport is not a click.
    const bool clicked = FPressed && event->button() == Qt::LeftButton &&
                         viewport()->rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked && OnClick)
        ReportErrors([&] { OnClick(this); });
}

void TSectionMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    // The handler may replace the panels this memo belongs to; they go only when control is back in the
    // event loop, so nothing of this memo is touched after it.
    QPointer<TSectionMemo> self(this);
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (self && event->button() == Qt::LeftButton && OnDblClick)
        ReportErrors([&] { OnDblClick(this); });
}
