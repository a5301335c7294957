#pragma once

#include <QString>

// Removes leading and trailing blanks and control characters (every character up to the space).
QString TrimBlanksAndControls(const QString& text);

// Converts a whole number written in decimal digits with an optional sign; throws EConvertError
// with the text otherwise, or when it does not fit.
int StrToInt(const QString& text);

// Rounds halves to the even neighbour, as every fractional pixel value of the program is rounded.
int RoundHalfEven(double value);
