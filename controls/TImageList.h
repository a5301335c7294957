#pragma once

#include <QIcon>
#include <QPixmap>
#include <QVector>

// A list of pictures of one size, addressed by index.
class TImageList {
public:
    // Loads ":/<prefix>NN.png" for NN from 0 to count - 1.
    TImageList(const QString& prefix, int count);
    int Count() const { return static_cast<int>(FPixmaps.size()); }
    QPixmap Pixmap(int index) const;
    QIcon Icon(int index) const { return QIcon(Pixmap(index)); }

private:
    QVector<QPixmap> FPixmaps;
};

// The 17 icons of 32 x 32 every window's actions and side menu use; the schedule list draws the first five
// for its entry types (a page with a green arrow, a pair of books, a musical note, a film strip, a
// landscape).
const TImageList& MainImageList();
// The two 44 x 23 green arrows of the "Show" bars: 1 normal, 0 brighter.
const TImageList& ArrowImageList();
