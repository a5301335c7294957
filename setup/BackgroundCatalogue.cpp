/*
 * Caches the nine built-in background pictures, decoding them one at a time on demand or all
 * together in parallel. Resolve turns background names into pictures and records each resolved
 * name as the current built-in or file choice. The Default picture is held apart and announced
 * through DefaultChanged.
 */
#include "setup/BackgroundCatalogue.h"

#include "setup/BackgroundNames.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

BackgroundCatalogue* Backgrounds = nullptr;

namespace {

QString builtInFile(int index) {
    return QStringLiteral(":/backgrounds/Image%1.jpg").arg(index);
}

} // namespace

BackgroundCatalogue::BackgroundCatalogue(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("BackgroundCatalogue"));
}

QImage BackgroundCatalogue::BuiltIn(int index) const {
    // Built-ins are numbered 1 to 9 and stored at index - 1; BuiltIn(0) or BuiltIn(10) gives a
    // null picture and leaves the cache alone.
    if (index < 1 || index > 9)
        return {};
    QImage& picture = FBuiltIns[index - 1];
    // A picture that failed to decode stays null, so it is tried again on the next call.
    if (picture.isNull())
        picture = QImage(builtInFile(index));
    return picture;
}

bool BackgroundCatalogue::IsBuiltInRead(int index) const {
    return index >= 1 && index <= 9 && !FBuiltIns[index - 1].isNull();
}

void BackgroundCatalogue::ReadAllBuiltIns() {
    QList<int> pending;
    for (int i = 1; i <= 9; ++i)
        if (!IsBuiltInRead(i))
            pending << i;
    // blockingMapped keeps the input order, so pictures[i] belongs to pending[i]; only this thread
    // writes the cache.
    const QList<QImage> pictures =
        QtConcurrent::blockingMapped(pending, [](int index) { return QImage(builtInFile(index)); });
    for (qsizetype i = 0; i < pending.size(); ++i)
        FBuiltIns[pending[i] - 1] = pictures[i];
}

std::optional<QImage> BackgroundCatalogue::Resolve(const QString& name) {
    if (BackgroundNames::IsBuiltInName(name)) {
        // The choice is taken before the picture is looked at, so "SYSIMAGEfoo" becomes the
        // current built-in choice yet gives nothing; a name with this prefix is never tried as a
        // file.
        PickBuiltIn(name);
        // A built-in name with another suffix is still a built-in choice, but shows nothing.
        const QImage picture = BuiltIn(BackgroundNames::BuiltInIndex(name));
        if (picture.isNull())
            return std::nullopt;
        return picture; // shared until either changes
    }
    if (!BackgroundNames::IsExistingFile(name))
        return std::nullopt;
    // LoadPictureFile may throw, and PickFile comes after it, so a refused file leaves the current
    // choice as it was.
    QImage picture = BackgroundNames::LoadPictureFile(name);
    PickFile(name);
    return picture;
}

void BackgroundCatalogue::SetDefaultPicture(const QImage& picture) {
    FDefault = picture;
    emit DefaultChanged();
}

void BackgroundCatalogue::PickBuiltIn(const QString& name) {
    FIsFile = false;
    FIsSys = true;
    FCurrentSysImage = name;
}

void BackgroundCatalogue::PickFile(const QString& path) {
    FIsFile = true;
    FIsSys = false;
    FCurrentFileImage = path;
}

void BackgroundCatalogue::ClearPick() {
    FIsFile = false;
    FIsSys = false;
}
