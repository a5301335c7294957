/*
 * Drives a running slide show. The view keeps a cursor over the slides; each move renders the
 * current page at the window's size, hands it to the window and starts rendering the pages the
 * cursor names as ahead. The window paints the picture centred on black, turns keys into steps,
 * emits SlideShown for each slide put up and ShowEnded once on close, and re-renders when a resize
 * leaves the picture the wrong size.
 */
#include "media/TSlideShowWindow.h"

#include "media/TSlidePages.h"
#include "platform/Guarded.h"

#include <QKeyEvent>
#include <QPainter>

TSlideShowView::TSlideShowView(TSlideShowWindow& window, std::shared_ptr<TSlidePages> pages)
    : FWindow(window), FPages(std::move(pages)), FCursor(FPages->Count()) {}

// Nothing is redrawn when the cursor reports no move, as at either end.
void TSlideShowView::Next() {
    if (FCursor.Next())
        ShowCurrent();
}

void TSlideShowView::Previous() {
    if (FCursor.Previous())
        ShowCurrent();
}

void TSlideShowView::GoToSlide(int slide) {
    FCursor.GoTo(slide);
    ShowCurrent();
}

void TSlideShowView::ShowCurrent() {
    // The size is read each time, so after a resize pages are rendered for the new size and stale
    // pictures rendered ahead are dropped.
    const QSize area = FWindow.size();
    FWindow.ShowSlide(FPages->Page(FCursor.Current(), area), FCursor.Current(), FCursor.Count());
    // Rendering ahead starts only after the current slide is up, so it never delays the visible
    // one.
    FPages->RenderAhead(FCursor.Ahead(), area);
}

TSlideShowWindow::TSlideShowWindow(std::shared_ptr<TSlidePages> pages, const QString& title,
                                   const QRect& monitor)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), FView(*this, std::move(pages)) {
    setObjectName(QStringLiteral("SlideShowWindow"));
    setWindowTitle(title);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_DeleteOnClose);
    // A show never keeps the program running once its main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setCursor(Qt::BlankCursor);
    setGeometry(monitor);
}

void TSlideShowWindow::SetPicture(const QImage& picture) {
    FPicture = picture;
    // repaint rather than update: the slide is on screen before SlideShown is emitted.
    repaint();
}

void TSlideShowWindow::ShowSlide(const QImage& picture, int slide, int count) {
    SetPicture(picture);
    emit SlideShown(slide, count);
}

void TSlideShowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (FPicture.isNull())
        return;
    const QSize fitted = FPicture.size().scaled(size(), Qt::KeepAspectRatio);
    // A 1918x1080 picture in a 1920x1080 window fits as 1918x1080, slack 0x0, drawn unscaled; a
    // 1280x720 picture there has slack 640x360 and is scaled smoothly.
    const QSize slack = fitted - FPicture.size();
    if (slack.width() >= 0 && slack.height() >= 0 && slack.width() <= 2 && slack.height() <= 2) {
        // Rendered for this size, give or take the rounding of the page size: put up as it is.
        painter.drawImage(QPoint((width() - FPicture.width()) / 2, (height() - FPicture.height()) / 2),
                          FPicture);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
            FPicture);
    }
}

void TSlideShowWindow::keyPressEvent(QKeyEvent* event) {
    // A failing render is reported here instead of leaving the key handler.
    ReportErrors([&] {
        switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Space:
        case Qt::Key_PageDown:
            FView.Next();
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
            FView.Previous();
            break;
        case Qt::Key_Escape:
            close();
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    });
}

void TSlideShowWindow::closeEvent(QCloseEvent* event) {
    const bool ending = !FEnded;
    // FEnded makes ShowEnded go out once even if the window receives more than one close.
    FEnded = true;
    QWidget::closeEvent(event);
    if (ending)
        emit ShowEnded();
}

void TSlideShowWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The slide follows the window to another monitor's size.
    if (!FPicture.isNull() && FPicture.size().scaled(size(), Qt::KeepAspectRatio) != FPicture.size())
        ReportErrors([&] { FView.ShowCurrent(); });
}
