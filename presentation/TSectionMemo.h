#pragma once

#include <QPlainTextEdit>
#include <functional>

class TCategoryPanelGroup;

// The read-only memo of a section panel, with a vertical scroll bar. Its text is the section's body lines.
class TSectionMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSectionMemo(QWidget* parent = nullptr);

    // Adds a section panel below the group's panels and returns its memo, empty, plain and at the top: a
    // panel the group kept from its last clearing when there is one, otherwise a new one.
    static TSectionMemo* AddSection(TCategoryPanelGroup& group, const QString& caption, int height);

    // The lines joined by CR LF.
    QString Text() const;
    void SetText(const QString& text);
    // The memo's background. A plain memo has the theme's list colours (white in the plain look); a
    // marked one (the section on the screen) has its own colour with black text.
    QColor Color() const;
    void SetColor(const QColor& color);
    void SetPlain();

    std::function<void(TSectionMemo*)> OnClick;
    std::function<void(TSectionMemo*)> OnDblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
    bool FMarked = false;
};
