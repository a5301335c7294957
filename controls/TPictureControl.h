#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

// A picture control: holds a picture and paints it, stretched over the control when Stretch is on.
class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(const QString& name, QWidget* parent = nullptr);

    const QImage& Picture() const;
    bool HasPicture() const { return !Picture().isNull(); }
    void SetPicture(const QImage& picture);
    // The picture is made by the loader when it is first asked for or painted, not before: for pictures
    // the operator may never look at. A picture set meanwhile replaces it.
    void SetPictureLoader(std::function<QImage()> loader);
    bool PicturePending() const { return bool(FLoader); }
    void Clear() { SetPicture(QImage()); }
    void SetStretch(bool stretch);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage FPicture;
    mutable std::function<QImage()> FLoader;
    // The picture as painted at the control's current size, scaled once per picture and size.
    QPixmap FScaled;
    bool FStretch = true;
};
