#include "setup/BackgroundCatalogue.h"

#include "setup/BackgroundNames.h"

#include <QStringList>
#include <QtConcurrent/QtConcurrentMap>

BackgroundCatalogue* Backgrounds = nullptr;

BackgroundCatalogue::BackgroundCatalogue(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("BackgroundCatalogue"));
    QStringList names;
    for (int i = 1; i <= 9; ++i)
        names << QStringLiteral(":/backgrounds/Image%1.jpg").arg(i);
    // Built into the program and held in memory for the whole run.
    const QList<QImage> pictures =
        QtConcurrent::blockingMapped(names, [](const QString& name) { return QImage(name); });
    for (int i = 0; i < 9; ++i)
        FBuiltIns[i] = pictures[i];
}

QImage BackgroundCatalogue::BuiltIn(int index) const {
    return index >= 1 && index <= 9 ? FBuiltIns[index - 1] : QImage();
}

std::optional<QImage> BackgroundCatalogue::Resolve(const QString& name) {
    if (BackgroundNames::IsBuiltInName(name)) {
        PickBuiltIn(name);
        // A built-in name with another suffix is still a built-in choice, but shows nothing.
        const QImage picture = BuiltIn(BackgroundNames::BuiltInIndex(name));
        if (picture.isNull())
            return std::nullopt;
        return picture; // shared until either changes
    }
    if (!BackgroundNames::IsExistingFile(name))
        return std::nullopt;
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
