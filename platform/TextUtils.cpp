/*
 * Small text helpers: trimming, strict whole-number parsing that throws EConvertError, and
 * half-even rounding to int.
 */
#include "platform/TextUtils.h"

#include "platform/Exception.h"

#include <cmath>
#include <limits>

QString TrimBlanksAndControls(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // Everything at or below U+0020 counts as blank; an all-blank text gives an empty string.
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

int StrToInt(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // Text containing a space or tab is refused even when toLongLong reads a number from it.
    const bool onlyDigits = !text.isEmpty() && !text.contains(u' ') && !text.contains(u'\t');
    if (!ok || !onlyDigits || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
        throw EConvertError::NotAnInteger(text);
    return static_cast<int>(value);
}

// For example, 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}
