/*
 * Saves a whole file through QSaveFile: the bytes go straight to its descriptor through a
 * replaceable write function, are synced, and are committed only when each step succeeded,
 * otherwise writing is cancelled. Failures throw an Exception naming the file and a plain reason.
 * ReasonFor turns error numbers into those reasons, and ScopedRawWrite swaps the write function
 * for its lifetime.
 */
#include "platform/FileSaving.h"

#include "platform/Exception.h"

#include <QDir>
#include <QSaveFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace FileSaving {

namespace {

// Atomic so that swapping the function and loading it may happen on different threads.
std::atomic<RawWrite> currentRawWrite{&::write};

QString cannot(const char* what, const QString& fileName, const QString& reason) {
    return QStringLiteral("Cannot %1 file \"%2\". %3")
        .arg(QLatin1String(what), QDir::toNativeSeparators(fileName), reason);
}

// Qt's own text, unless it says nothing a reader can use.
QString reasonOf(const QSaveFile& file) {
    const QString text = file.errorString();
    // Empty or "Unknown error" text is replaced by a general sentence.
    if (text.isEmpty() || text.compare(QLatin1String("Unknown error"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The file could not be written.");
    return text.endsWith(u'.') ? text : text + u'.';
}

// Writes everything or returns the error number of the write that failed.
int writeAll(int fd, const QByteArray& bytes) {
    // Loaded once, so a single save uses one function throughout.
    const RawWrite write = currentRawWrite.load();
    const char* data = bytes.constData();
    size_t left = static_cast<size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            // A write interrupted by a signal is tried again.
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (written == 0)
            return ENOSPC; // a device that takes nothing more is full
        // Partial writes continue from where they stopped: 10 bytes with 4 written leaves 6 from
        // offset 4.
        data += written;
        left -= static_cast<size_t>(written);
    }
    return 0;
}

} // namespace

QString ReasonFor(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("The disk is full.");
    case EDQUOT:
        return QStringLiteral("The disk quota is used up.");
    case EFBIG:
        return QStringLiteral("The file is too large for the disk.");
    case EROFS:
        return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Permission denied.");
    case EIO:
        return QStringLiteral("The disk could not be written (input/output error).");
    default:
        break;
    }
    // Numbers without their own sentence fall back to the system text, with a full stop added.
    const QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    if (text.isEmpty() || text.startsWith(QLatin1String("Unknown error"), Qt::CaseInsensitive))
        return QStringLiteral("The file could not be written.");
    return text + u'.';
}

void WriteWhole(const QString& fileName, const QByteArray& bytes) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Exception(cannot("create", fileName, reasonOf(file)));
    // Straight to the descriptor: Qt's buffered writes can lose a failure between write() and commit().
    const int fd = file.handle();
    // A file without a descriptor counts as EBADF.
    int error = fd < 0 ? EBADF : writeAll(fd, bytes);
    // EINVAL and EROFS from fsync mean the file cannot be synced there and are not counted as
    // failures.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    if (error != 0) {
        // Cancelling discards the partial write, so the target file is not replaced.
        file.cancelWriting();
        throw Exception(cannot("write", fileName, ReasonFor(error)));
    }
    if (!file.commit())
        throw Exception(cannot("write", fileName, reasonOf(file)));
}

// Keeps the function that was current; nested scopes restore in reverse order.
ScopedRawWrite::ScopedRawWrite(RawWrite write) : FPrevious(currentRawWrite.exchange(write)) {}

ScopedRawWrite::~ScopedRawWrite() {
    currentRawWrite.store(FPrevious);
}

} // namespace FileSaving
