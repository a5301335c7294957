/*
 * Reads the files of a zip archive held in memory. Files finds the end-of-central-directory
 * record, walks each central directory entry, checks its local header, and returns stored entries
 * as they are and deflated ones through inflated. Damage, encryption, a Zip64 size or an unknown
 * method throws through broken.
 */
#include "interchange/ZipArchive.h"

#include "interchange/SongReader.h"

#include <zlib.h>

namespace ZipArchive {

namespace {

// An entry bigger than this is no song file; it is refused rather than unpacked into memory.
constexpr quint32 MaxEntrySize = 64u * 1024u * 1024u;

// Little-endian reads; callers must keep at+1 (le16) or at+3 (le32) inside data.
quint32 le16(const QByteArray& data, qsizetype at) {
    return quint32(quint8(data[at])) | quint32(quint8(data[at + 1])) << 8;
}

quint32 le32(const QByteArray& data, qsizetype at) {
    return le16(data, at) | le16(data, at + 2) << 16;
}

[[noreturn]] void broken(const QString& why) {
    throw ImportError(QStringLiteral("the zip archive cannot be read: %1").arg(why));
}

// Raw deflate (negative window bits), since zip entries carry no zlib header; the buffer is
// exactly the size the directory states, and only a complete stream filling it exactly is
// accepted.
QByteArray inflated(const char* start, quint32 size, quint32 expected) {
    // An empty entry is returned without starting zlib.
    if (expected == 0)
        return {};
    QByteArray out(qsizetype(expected), Qt::Uninitialized);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(start));
    stream.avail_in = size;
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = expected;
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        broken(QStringLiteral("no decompressor"));
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != expected)
        broken(QStringLiteral("a compressed file is damaged"));
    return out;
}

} // namespace

bool IsZip(const QByteArray& data) {
    // A local file header, or the end record of an empty archive.
    return data.startsWith("PK\x03\x04") || data.startsWith("PK\x05\x06");
}

std::vector<Entry> Files(const QByteArray& data) {
    // The central directory's end record is within the last 64 KiB and 22 bytes.
    qsizetype end = -1;
    // Searched backwards from the last place the 22-byte record fits, as far back as the longest
    // archive comment of 65535 bytes.
    for (qsizetype at = data.size() - 22; at >= 0 && at >= data.size() - 22 - 65535; --at)
        if (le32(data, at) == 0x06054b50u) {
            end = at;
            break;
        }
    if (end < 0)
        broken(QStringLiteral("no directory at its end"));
    // Offset 10 of the record holds the total entry count, offset 16 the directory's start.
    const quint32 count = le16(data, end + 10);
    qsizetype at = le32(data, end + 16);
    std::vector<Entry> files;
    for (quint32 i = 0; i < count; ++i) {
        if (at + 46 > data.size() || le32(data, at) != 0x02014b50u)
            broken(QStringLiteral("its directory is damaged"));
        const quint32 flags = le16(data, at + 8);
        const quint32 method = le16(data, at + 10);
        const quint32 packedSize = le32(data, at + 20);
        const quint32 size = le32(data, at + 24);
        const quint32 nameLength = le16(data, at + 28);
        const quint32 extraLength = le16(data, at + 30);
        const quint32 commentLength = le16(data, at + 32);
        const qsizetype local = le32(data, at + 42);
        if (at + 46 + nameLength > data.size())
            broken(QStringLiteral("its directory is damaged"));
        const QByteArray rawName = data.mid(at + 46, nameLength);
        // Flag bit 11 marks UTF-8 names; others are taken as Latin-1.
        const QString name = (flags & 0x800) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
        // Advanced before any skip, so a folder entry still moves the walk on.
        at += 46 + nameLength + extraLength + commentLength;
        if (name.endsWith(u'/'))
            continue;
        if (flags & 0x1)
            broken(QStringLiteral("%1 is encrypted").arg(name));
        // A size of 0xFFFFFFFF means the real sizes are in a Zip64 field, which is not read here;
        // entries above 64 MiB are refused too.
        if (size == 0xFFFFFFFFu || packedSize == 0xFFFFFFFFu || size > MaxEntrySize)
            broken(QStringLiteral("%1 is too large").arg(name));
        if (local + 30 > data.size() || le32(data, local) != 0x04034b50u)
            broken(QStringLiteral("the entry of %1 is damaged").arg(name));
        // The data begins after the local header's own name and extra field, whose lengths may
        // differ from the directory's.
        const qsizetype start = local + 30 + le16(data, local + 26) + le16(data, local + 28);
        if (start + qsizetype(packedSize) > data.size())
            broken(QStringLiteral("%1 is cut short").arg(name));
        // Method 0 is stored, 8 is deflate.
        if (method == 0) {
            files.push_back({name, data.mid(start, packedSize)});
        } else if (method == 8) {
            files.push_back({name, inflated(data.constData() + start, packedSize, size)});
        } else {
            broken(QStringLiteral("%1 is compressed in a way not known here").arg(name));
        }
    }
    return files;
}

} // namespace ZipArchive
