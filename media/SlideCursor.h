#pragma once

#include <QList>

// Where a slide show stands: the slide shown, counted from 1, among the presentation's slides. Stepping
// past either end stays on the first or the last slide.
class TSlideCursor {
public:
    explicit TSlideCursor(int count);

    int Count() const { return FCount; }
    int Current() const { return FCurrent; }
    // False when there was no slide to go to.
    bool Next();
    bool Previous();
    // Throws when the presentation has no slide of that number.
    void GoTo(int slide);
    // The slides worth having ready next, nearest first: the two after this one and the one before.
    QList<int> Ahead() const;

private:
    int FCount;
    int FCurrent = 1;
};
