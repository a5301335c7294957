#pragma once

#include <QString>
#include <optional>

// Reads a whole number typed by the operator: leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$", "x" or "0x". The value must fit 32 signed bits; anything else (the empty
// text and trailing blanks included) gives no value.
std::optional<int> ReadInteger(const QString& text);
