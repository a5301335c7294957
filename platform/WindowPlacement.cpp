#include "platform/WindowPlacement.h"

#include "platform/TextUtils.h"

QPoint CentredTopLeft(const QRect& monitor, const QSize& outerSize) {
    return {monitor.left() + RoundHalfEven((monitor.width() - outerSize.width()) / 2.0),
            monitor.top() + RoundHalfEven((monitor.height() - outerSize.height()) / 2.0)};
}
