#pragma once

#include <QPlainTextEdit>
#include <functional>

// The read-only memo of a section panel, with a vertical scroll bar. Its text is the section's body lines.
class TSectionMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TSectionMemo(QWidget* parent = nullptr);

    // The lines joined by CR LF.
    QString Text() const;
    void SetText(const QString& text);
    QColor Color() const;
    void SetColor(const QColor& color);

    std::function<void(TSectionMemo*)> OnClick;
    std::function<void(TSectionMemo*)> OnDblClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
};
