/*
 * Tracks the shown slide between 1 and the count, refuses steps past either end, and names the
 * neighbours to prepare next.
 */
#include "media/SlideCursor.h"

#include "platform/Exception.h"

TSlideCursor::TSlideCursor(int count) : FCount(count) {
    // Rejecting a count below 1 makes the starting value 1 a real slide.
    if (count < 1)
        throw Exception(QStringLiteral("The presentation has no slides."));
}

bool TSlideCursor::Next() {
    if (FCurrent >= FCount)
        return false;
    ++FCurrent;
    return true;
}

bool TSlideCursor::Previous() {
    if (FCurrent <= 1)
        return false;
    --FCurrent;
    return true;
}

void TSlideCursor::GoTo(int slide) {
    if (slide < 1 || slide > FCount)
        throw Exception(QStringLiteral("There is no slide %1: the presentation has slides 1 to %2.")
                            .arg(slide)
                            .arg(FCount));
    FCurrent = slide;
}

QList<int> TSlideCursor::Ahead() const {
    QList<int> slides;
    // Candidates outside the slides are dropped: with 5 slides on slide 5, {6, 7, 4} leaves only
    // 4; on slide 1, {2, 3, 0} leaves 2 and 3.
    for (const int slide : {FCurrent + 1, FCurrent + 2, FCurrent - 1})
        if (slide >= 1 && slide <= FCount)
            slides << slide;
    return slides;
}
