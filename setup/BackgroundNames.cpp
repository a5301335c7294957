/*
 * Sorts background names into built-in names and file paths, and maps built-in names to their
 * picture index. Picture files are decoded in the format their extension fixes, under a raised
 * decoder memory limit. Pictures are scaled down to MaxSide, and one whose decoded size would
 * exceed the limit is refused before any pixel is read.
 */
#include "setup/BackgroundNames.h"

#include "platform/Exception.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>

namespace BackgroundNames {

namespace {

const QString BuiltInPrefix = QStringLiteral("SYSIMAGE");

// Only a to z are changed, so the test does not depend on the locale or on Unicode case rules.
QString asciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return upper;
}

} // namespace

bool IsBuiltInName(const QString& name) {
    // A name shorter than 8 characters cannot match.
    return asciiUpper(name.left(8)) == BuiltInPrefix;
}

int BuiltInIndex(const QString& name) {
    if (!IsBuiltInName(name))
        return 0;
    const QString suffix = name.mid(8);
    // The prefix ignores case but the suffix is compared exactly: "sysimageImage3" gives 3,
    // "SYSIMAGEimage3" gives 0.
    for (int i = 1; i <= 9; ++i)
        if (suffix == QStringLiteral("Image%1").arg(i))
            return i;
    return 0;
}

bool IsExistingFile(const QString& name) {
    return !name.isEmpty() && QFileInfo(name).isFile();
}

QImage LoadPictureFile(const QString& path) {
    const QString extension = QFileInfo(path).suffix();
    const QString lower = extension.toLower();
    QByteArray format;
    // The extension is compared in lower case, but the messages show it as written.
    if (lower == QLatin1String("jpg") || lower == QLatin1String("jpeg"))
        format = "jpeg";
    else if (lower == QLatin1String("png") || lower == QLatin1String("bmp") || lower == QLatin1String("ico"))
        format = lower.toLatin1();
    else if (lower == QLatin1String("tif") || lower == QLatin1String("tiff"))
        format = "tiff";
    else if (lower == QLatin1String("wmf") || lower == QLatin1String("emf"))
        throw Exception(QStringLiteral("Windows metafile pictures (.%1) cannot be shown on this system: %2. "
                                       "Save the picture as JPEG or PNG and choose that file.")
                            .arg(extension, path));
    else
        throw Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));

    // Photos of today's phones (48 to 200 megapixels) are read; beyond that a file is more likely a mistake
    // or a trap than a background.
    static const bool limitRaised = [] {
        // Runs once per process; the limit is raised to at least AllocationLimitMB and never
        // lowered.
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), AllocationLimitMB));
        return true;
    }();
    Q_UNUSED(limitRaised);
    QImageReader reader(path, format);
    // The format comes from the extension, not from the content, so a PNG saved as .jpg fails at
    // read and throws the decoder's message.
    reader.setDecideFormatFromContent(false);
    // An invalid size means the header could not be read; both checks below are then skipped and
    // read() reports the failure.
    const QSize size = reader.size();
    // No screen shows more than this: larger pictures are scaled while they load (JPEG decodes at the smaller
    // size outright), which keeps a photo's memory to a few tens of megabytes.
    if (size.isValid() && (size.width() > MaxSide || size.height() > MaxSide))
        reader.setScaledSize(size.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio));
    // The check uses the file's full size, before scaling, at 4 bytes a pixel. With the 1024 MB
    // limit (1,073,741,824 bytes), 20000 x 15000 needs 1,200,000,000 bytes and is refused. 6000 x
    // 4000 passes and loads scaled to 3840 x 2560.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes)
        throw Exception(QStringLiteral("The picture %1 is too large to show (%2 x %3 pixels).")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height()));
    QImage picture = reader.read();
    if (picture.isNull())
        throw Exception(QStringLiteral("Cannot read the picture %1: %2").arg(path, reader.errorString()));
    return picture;
}

} // namespace BackgroundNames
