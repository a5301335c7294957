/*
 * Checks MediaFileProblem against ISO media files built box by box in a temporary folder. An empty
 * result means the file looks playable; otherwise the text names the problem. The helpers write
 * the standard box header, a big-endian 32-bit size followed by the four-letter type, and fill the
 * content with 'a'. A claimed size larger than the bytes written therefore makes a cut-off box.
 */
#include "platform/MediaFileCheck.h"

#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// One box of an ISO media file: its size (as written, so it may lie), its type and its content.
QByteArray box(const char* type, int contentSize, qint64 claimedSize = -1) {
    // box("mdat", 100) gives 108 bytes whose size field is 108; box("mdat", 50, 1000) gives 58
    // bytes that claim 1000. A claimed size of 0 is written as is, which in the format means the
    // box runs to the end of the file.
    QByteArray bytes(8, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(claimedSize >= 0 ? claimedSize : contentSize + 8),
                          bytes.data());
    bytes.replace(4, 4, type);
    return bytes + QByteArray(contentSize, 'a');
}

// A box with a 64-bit size.
QByteArray largeBox(const char* type, int contentSize, qint64 claimedSize) {
    QByteArray bytes(16, '\0');
    // A size field of 1 means a 64-bit size follows the type, so the header is 16 bytes; with 1 <<
    // 33 the claim of 8589934592 bytes is far beyond the 66 written.
    qToBigEndian<quint32>(1, bytes.data());
    bytes.replace(4, 4, type);
    qToBigEndian<quint64>(static_cast<quint64>(claimedSize), bytes.data() + 8);
    return bytes + QByteArray(contentSize, 'a');
}

} // namespace

TEST(MediaFileCheck, EmptyAndCutOffFilesAreToldApartFromPlayableOnes) {
    const QByteArray ftyp = box("ftyp", 16);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString problem;
    };
    // What counts is a complete index (moov). A cut-off mdat passes when a full moov came before
    // it, fails when the moov never arrives, and a moov that is itself cut off fails. A file that
    // does not start with these boxes is expected to report no problem.
    const std::vector<Case> cases{
        {"empty", {}, QStringLiteral("the file is empty")},
        {"index at the end", ftyp + box("mdat", 100) + box("moov", 40), {}},
        {"index first, data cut off", ftyp + box("moov", 40) + box("mdat", 50, 1000), {}},
        {"data cut off before the index", ftyp + box("mdat", 50, 1000), QStringLiteral("it is incomplete")},
        {"index cut off", ftyp + box("mdat", 100) + box("moov", 10, 400), QStringLiteral("it is incomplete")},
        {"no index", ftyp + box("mdat", 100), QStringLiteral("it is incomplete")},
        {"large data box cut off", ftyp + largeBox("mdat", 50, qint64(1) << 33),
         QStringLiteral("it is incomplete")},
        {"last box up to the end", ftyp + box("moov", 40, 0), {}},
        {"half a box header", ftyp + QByteArray("\0\0", 2), QStringLiteral("it is incomplete")},
        {"another kind of file", QByteArray("\x1a\x45\xdf\xa3") + QByteArray(100, 'x'), {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        // Each case's name doubles as its file name in the temporary folder.
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(MediaFileProblem(path), c.problem) << c.name;
    }
    // A path that does not exist counts as unreadable, a different problem from an empty file.
    EXPECT_EQ(MediaFileProblem(dir.filePath(QStringLiteral("missing"))), QStringLiteral("it cannot be read"));
}
