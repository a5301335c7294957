#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The Western European single-byte code page schedule files are written in, and that programs of that world
// still put on the clipboard: Latin-1 with 27 printable
// characters in place of the control codes 0x80 to 0x9F. Qt's converters do not have it.
namespace Windows1252 {

// Every byte decodes; the five bytes the code page leaves free decode to the control code of that value,
// as the system's own conversion does.
QString Decode(QByteArrayView bytes);
// The bytes of the text; nothing when a character has no byte in the code page.
std::optional<QByteArray> TryEncode(QStringView text);
// Text of unknown encoding: UTF-8 when the bytes are valid UTF-8 (a mark at the start is dropped), otherwise
// this code page, so "Caf\xE9" reads as "Café" and not as a replacement character.
QString DecodeUtf8OrWindows1252(QByteArrayView bytes);

} // namespace Windows1252
