#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <array>
#include <optional>

// The background picture catalogue: the nine built-in pictures, the Default picture and the current choice
// (the kind and name of the last background name that resolved). Resolve is the one place where a background
// name becomes a picture; every window and the live path take their pictures from here.
class BackgroundCatalogue : public QObject {
    Q_OBJECT
public:
    explicit BackgroundCatalogue(QObject* parent = nullptr);

    // The built-in picture 1 ... 9, read when first asked for; a null picture for any other index.
    QImage BuiltIn(int index) const;
    bool IsBuiltInRead(int index) const;
    // Reads the built-in pictures not read yet, side by side.
    void ReadAllBuiltIns();

    // The picture of a background name: a built-in picture for "SYSIMAGE" + "Image1" ... "Image9", the
    // picture file of an existing path; nothing for any other name, and nothing changes then. A name that
    // resolves becomes the current choice of its kind. Throws Exception for a picture file that cannot be
    // loaded; nothing changes then.
    std::optional<QImage> Resolve(const QString& name);

    // The picture the live path falls back to when a background name resolves to nothing.
    const QImage& DefaultPicture() const { return FDefault; }
    void SetDefaultPicture(const QImage& picture);
    // The picture a blacked-out screen shows: the first built-in one, solid black.
    QImage BlackPicture() const { return BuiltIn(1); }

    // The current choice.
    const QString& CurrentSysImage() const { return FCurrentSysImage; }
    const QString& CurrentFileImage() const { return FCurrentFileImage; }
    bool IsFile() const { return FIsFile; }
    bool IsSys() const { return FIsSys; }
    // A built-in picture was picked by name.
    void PickBuiltIn(const QString& name);
    // A picture file was picked and loaded.
    void PickFile(const QString& path);
    // Neither kind is current (a new run).
    void ClearPick();

signals:
    void DefaultChanged();

private:
    // Built into the program and held in memory once read: the default one at start-up, the others when
    // the chooser first opens, so start-up does not decode pictures the operator may never look at.
    mutable std::array<QImage, 9> FBuiltIns;
    QImage FDefault;
    QString FCurrentSysImage;
    QString FCurrentFileImage;
    bool FIsFile = false;
    bool FIsSys = false;
};

// The program's catalogue, made by the start-up before the windows that show its pictures.
extern BackgroundCatalogue* Backgrounds;
