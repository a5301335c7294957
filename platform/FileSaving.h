#pragma once

#include <QByteArray>
#include <QString>
#include <sys/types.h>

// Writing a whole file so that the old one survives any failure: the bytes go to a temporary file beside the
// target, are written without a buffer in between and flushed to the disk, and only then replace the target.
// A full disk, a lost drive or a quota therefore leave the old file as it was and say so, instead of putting
// an empty or cut-off file in its place.
namespace FileSaving {

// Throws Exception with a plain sentence naming the file when the file cannot be written.
void WriteWhole(const QString& fileName, const QByteArray& bytes);

// A plain sentence for a failed file operation's error number ("The disk is full."); never empty.
QString ReasonFor(int errorNumber);

// The call that puts bytes into a file descriptor; tests replace it to make writes fail as a full disk does.
using RawWrite = ssize_t (*)(int fd, const void* data, size_t size);

// Makes every WriteWhole in this process use `write` until the object is gone.
class ScopedRawWrite {
public:
    explicit ScopedRawWrite(RawWrite write);
    ~ScopedRawWrite();
    ScopedRawWrite(const ScopedRawWrite&) = delete;
    ScopedRawWrite& operator=(const ScopedRawWrite&) = delete;

private:
    RawWrite FPrevious;
};

} // namespace FileSaving
