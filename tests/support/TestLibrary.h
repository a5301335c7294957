#pragma once

#include "tests/support/QtPrinters.h"
#include "tools/DemoSongs.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <utility>
#include <vector>

// A song database in a temporary folder, made with the same writer the library tool uses.
class TestLibrary {
public:
    using Settings = std::vector<std::pair<QString, QString>>;

    explicit TestLibrary(const std::vector<::Song>& songs = {},
                         const Settings& settings = StandardSettings());

    static Settings StandardSettings();
    static ::Song Song(const QString& name, const QString& verses = QStringLiteral("Verse 1\nLine"));

    QString Folder() const { return FDir.path(); }
    QString DatabaseFile() const { return FDir.path() + QStringLiteral("/songs.db"); }
    QString ConnectionString() const;

    // Direct SQL on the file, outside the program's data layer.
    void Exec(const QString& sql, const QVariantList& values = {}) const;
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) const;
    QByteArray FileBytes() const;

private:
    QTemporaryDir FDir;
};
