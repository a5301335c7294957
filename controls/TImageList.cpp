/*
 * Loads a numbered series of resource pictures into a vector once and hands them out by index; the
 * two shared lists are built on first use.
 */
#include "controls/TImageList.h"

TImageList::TImageList(const QString& prefix, int count) {
    for (int i = 0; i < count; ++i)
        FPixmaps << QPixmap(QStringLiteral(":/%1%2.png").arg(prefix).arg(i, 2, 10, QLatin1Char('0')));
}

QPixmap TImageList::Pixmap(int index) const {
    // An index outside 0 to Count() - 1 gives a null pixmap rather than failing.
    return index >= 0 && index < FPixmaps.size() ? FPixmaps[index] : QPixmap();
}

const TImageList& MainImageList() {
    // A function-local static, built on the first call and shared by every later one.
    static const TImageList list(QStringLiteral("icons/main-"), 17);
    return list;
}

const TImageList& ArrowImageList() {
    static const TImageList list(QStringLiteral("icons/arrow-"), 2);
    return list;
}
