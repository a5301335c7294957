#pragma once

#include "media/SlideCursor.h"

#include <QImage>
#include <QWidget>
#include <memory>

class TSlidePages;
class TSlideShowWindow;

// Steps a running slide show: the slide shown and the ones rendered ahead of it.
class TSlideShowView {
public:
    TSlideShowView(TSlideShowWindow& window, std::shared_ptr<TSlidePages> pages);

    void Next();
    void Previous();
    // Throws when the presentation has no slide of that number.
    void GoToSlide(int slide);
    int CurrentSlide() const { return FCursor.Current(); }
    int SlidesCount() const { return FCursor.Count(); }
    TSlidePages& Pages() { return *FPages; }
    // Puts the current slide up at the window's size and renders the next ones ahead.
    void ShowCurrent();

private:
    TSlideShowWindow& FWindow;
    std::shared_ptr<TSlidePages> FPages;
    TSlideCursor FCursor;
};

// A running slide show: a borderless window covering one monitor, the slide scaled to fit and centred on
// black. The arrow, space and page keys step through it; Escape ends the show and closes the window.
class TSlideShowWindow : public QWidget {
    Q_OBJECT
public:
    TSlideShowWindow(std::shared_ptr<TSlidePages> pages, const QString& title, const QRect& monitor);

    TSlideShowView& View() { return FView; }
    // The slide shown, as rendered.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& picture);
    // Puts up the slide of that number (from 1) of count and tells who follows the show.
    void ShowSlide(const QImage& picture, int slide, int count);
    // The operator ended the show (Escape) or it was closed.
    bool Ended() const { return FEnded; }

signals:
    void SlideShown(int slide, int count);
    // Escape, the page's "Close" or the end of the program closed the window.
    void ShowEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TSlideShowView FView;
    QImage FPicture;
    bool FEnded = false;
};
