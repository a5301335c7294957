/*
 * Checks three text helpers: trimming of blanks and control characters at the ends, strict integer
 * parsing that throws EConvertError with a fixed message, and rounding of halves to the even
 * neighbour.
 */
#include "platform/TextUtils.h"

#include "platform/Exception.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextUtils, TrimRemovesBlanksAndControlCharactersAtBothEnds) {
    // Control characters such as \x01 are trimmed like blanks, while inner spaces stay.
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral(" \t\r\n FALSE \x01")), QStringLiteral("FALSE"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("a b")), QStringLiteral("a b"));
    EXPECT_EQ(TrimBlanksAndControls(QStringLiteral("   ")), QString());
}

TEST(TextUtils, StrToIntAcceptsWholeNumbersOnly) {
    const std::vector<std::pair<QString, int>> good = {{"15", 15}, {"-3", -3}, {"+7", 7}, {"0", 0}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(StrToInt(text), value) << text.toStdString();
    // Each of these must throw: empty text, letters, trailing units, a fraction, a number past the
    // int range and an inner space; the message quotes the text as given.
    for (const QString text : {"", "abc", "12px", "1.5", "99999999999", "1 2"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "accepted " << text.toStdString();
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
        }
    }
}

TEST(TextUtils, RoundingTakesHalvesToTheEvenNeighbour) {
    // Halves go to the even integer on both sides of zero (-0.5 to 0, -1.5 to -2, 2.5 to 2), while
    // anything past a half, such as 2.6 or -2.6, rounds away from zero as usual.
    const std::vector<std::pair<double, int>> cases = {{240.0, 240}, {-0.5, 0}, {-1.5, -2}, {0.5, 0},
                                                       {1.5, 2},     {2.5, 2},  {2.6, 3},   {-2.6, -3}};
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(RoundHalfEven(value), rounded) << value;
}
