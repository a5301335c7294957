/*
 * Converts between UTF-16 text and the single-byte code page through one 32-entry table for the
 * bytes 0x80 to 0x9F; every other byte equals its own code point. Decode and
 * DecodeUtf8OrWindows1252 cannot fail, while TryEncode fails on the first character outside the
 * table and the Latin-1 range.
 */
#include "platform/Windows1252.h"

#include <QStringDecoder>
#include <array>

namespace Windows1252 {

namespace {

// The characters of 0x80 to 0x9F; the free places keep their control code.
constexpr std::array<char16_t, 32> High = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of a character above ASCII; 0 for a character the code page lacks.
char byteOf(char16_t c) {
    // From 0xA0 up to 0xFF characters map straight across; only characters outside both ranges
    // need the table search.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c)
            return static_cast<char>(0x80 + i);
    // 0 can mark failure because no character below 0x80 reaches here: TryEncode handles those
    // itself.
    return 0;
}

} // namespace

QString Decode(QByteArrayView bytes) {
    // One UTF-16 unit per byte, so the text is exactly as long as the input and every slot is
    // written.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = byte >= 0x80 && byte < 0xA0 ? High[byte - 0x80] : byte;
    }
    return text;
}

std::optional<QByteArray> TryEncode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out[i] = static_cast<char>(c);
            continue;
        }
        const char byte = byteOf(c);
        if (byte == 0)
            return std::nullopt;
        out[i] = byte;
    }
    return bytes;
}

QString DecodeUtf8OrWindows1252(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    // On any invalid UTF-8 the whole input is decoded again as this code page, so one text never
    // mixes the two.
    return utf8.hasError() ? Decode(bytes) : text;
}

} // namespace Windows1252
