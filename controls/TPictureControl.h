#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// A picture control: holds a picture and paints it, stretched over the control when Stretch is on.
class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(const QString& name, QWidget* parent = nullptr);

    const QImage& Picture() const { return FPicture; }
    bool HasPicture() const { return !FPicture.isNull(); }
    void SetPicture(const QImage& picture);
    void Clear() { SetPicture(QImage()); }
    void SetStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage FPicture;
    // The picture as painted at the control's current size, scaled once per picture and size.
    QPixmap FScaled;
    bool FStretch = true;
};
