/*
 * Checks TBackgroundEdit as a resolver of picture names without opening its window: a name
 * starting with SYSIMAGE selects a built-in picture, and any other name is read as a picture file
 * chosen by its extension. GetImage copies the resolved picture into a destination control and
 * records the name as the current built-in or file image. The fixture writes test pictures to a
 * temporary directory. stateOf folds both flags and both current names into one string, so a
 * single comparison shows whether a failed resolution left the state alone.
 */
#include "controls/TPictureControl.h"
#include "platform/Exception.h"
#include "setup/BackgroundNames.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() : destination(QStringLiteral("Destination")) {}

    // With a null format, Qt picks the writer from the file's extension; the extension test passes
    // a format explicitly, so names such as b.JPG and f.TIFF still get the format their extension
    // stands for.
    QString writePicture(const QString& name, QColor colour, const char* format = nullptr) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path, format)) << name.toStdString();
        return path;
    }
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // A fresh catalogue that has resolved SYSIMAGEImage4 reads "1 0 sys=SYSIMAGEImage4 file=".
    // Both names go through one two-argument arg call, so a percent marker inside the first name
    // cannot be filled by the second.
    QString stateOf() const {
        return QStringLiteral("%1 %2 sys=%3 file=%4")
            .arg(int(catalogue.IsSys()))
            .arg(int(catalogue.IsFile()))
            .arg(catalogue.CurrentSysImage(), catalogue.CurrentFileImage());
    }

    QTemporaryDir dir;
    TBackgroundEdit catalogue;
    TPictureControl destination;
};

} // namespace

// Built-ins 1 to 3 are 800 by 600 and 4 to 9 are 1600 by 900; the centre pixels tell pictures 1, 2
// and 3 apart as black, near white and clearly blue.
TEST(BuiltInPictures, HaveTheSizesAndLooksOfTheCatalogue) {
    TBackgroundEdit catalogue;
    for (int i = 1; i <= 9; ++i)
        EXPECT_EQ(catalogue.BuiltIn(i)->Picture().size(), i <= 3 ? QSize(800, 600) : QSize(1600, 900)) << i;
    EXPECT_EQ(catalogue.Image1->Picture().pixelColor(400, 300).value(), 0);
    EXPECT_GT(catalogue.Image2->Picture().pixelColor(400, 300).value(), 250);
    const QColor blue = catalogue.Image3->Picture().pixelColor(400, 300);
    EXPECT_GT(blue.blue(), blue.red() + 60);
    const QColor sky = catalogue.Image5->Picture().pixelColor(800, 20);
    const QColor lower = catalogue.Image5->Picture().pixelColor(800, 880);
    EXPECT_GT(sky.blue(), sky.red());
    EXPECT_GT(lower.lightness(), sky.lightness()) << "the clear sky is lighter towards the bottom";
}

// Only the prefix ignores case. SYSIMAGEimage4 and SYSIMAGEImage10 name no built-in, so the
// destination keeps the second picture, yet the unmatched name still becomes the current built-in
// name.
TEST_F(CatalogueTest, BuiltInNamesMatchTheirPrefixWithoutCaseAndTheirSuffixExactly) {
    catalogue.GetImage(QStringLiteral("SYSIMAGEImage4"), &destination);
    EXPECT_EQ(destination.Picture(), catalogue.Image4->Picture());
    EXPECT_EQ(stateOf(), QStringLiteral("1 0 sys=SYSIMAGEImage4 file="));

    destination.Clear();
    catalogue.GetImage(QStringLiteral("sysimageImage4"), &destination);
    EXPECT_EQ(destination.Picture(), catalogue.Image4->Picture());
    EXPECT_EQ(catalogue.CurrentSysImage(), QStringLiteral("sysimageImage4"))
        << "kept in the case it was resolved in";

    catalogue.GetImage(QStringLiteral("SYSIMAGEImage2"), &destination);
    catalogue.GetImage(QStringLiteral("SYSIMAGEimage4"), &destination);
    EXPECT_EQ(destination.Picture(), catalogue.Image2->Picture()) << "another suffix case keeps the picture";
    EXPECT_EQ(stateOf(), QStringLiteral("1 0 sys=SYSIMAGEimage4 file="));
    catalogue.GetImage(QStringLiteral("SYSIMAGEImage10"), &destination);
    EXPECT_EQ(destination.Picture(), catalogue.Image2->Picture());

    QImage changed = destination.Picture();
    changed.fill(Qt::red);
    destination.SetPicture(changed);
    EXPECT_EQ(catalogue.Image2->Picture().pixelColor(0, 0), QColor(Qt::white))
        << "a destination has its own copy";
}

// Each extension, in upper or lower case, must load the red picture and switch to file mode, with
// the built-in name left as it was.
TEST_F(CatalogueTest, PictureFilesLoadByExtensionAndSetTheFileState) {
    const std::pair<const char*, const char*> files[] = {
        {"a.png", "png"},  {"b.JPG", "jpeg"},  {"c.jpeg", "jpeg"}, {"d.bmp", "bmp"},
        {"e.tif", "tiff"}, {"f.TIFF", "tiff"}, {"g.ico", "ico"}};
    for (const auto& [name, format] : files) {
        const QString path = writePicture(QLatin1String(name), QColor(200, 30, 30), format);
        destination.Clear();
        catalogue.GetImage(path, &destination);
        ASSERT_TRUE(destination.HasPicture()) << name;
        EXPECT_GT(destination.Picture().pixelColor(5, 5).red(), 150) << name;
        EXPECT_EQ(stateOf(), QStringLiteral("0 1 sys=%1 file=%2").arg(catalogue.CurrentSysImage(), path));
    }
}

// None of these names may throw, since the loop has no try block; each must leave the destination
// empty and the earlier built-in state in place, including a directory named like a picture.
TEST_F(CatalogueTest, UnresolvableNamesChangeNothing) {
    const QString gone = writePicture(QStringLiteral("gone.png"), Qt::green);
    QFile::remove(gone);
    QDir(dir.path()).mkdir(QStringLiteral("folder.png"));
    catalogue.GetImage(QStringLiteral("SYSIMAGEImage3"), &destination);
    destination.Clear();
    for (const QString& name : {QString(), gone, dir.filePath(QStringLiteral("folder.png"))}) {
        catalogue.GetImage(name, &destination);
        EXPECT_FALSE(destination.HasPicture()) << name.toStdString();
        EXPECT_EQ(stateOf(), QStringLiteral("1 0 sys=SYSIMAGEImage3 file="));
    }
}

// A name starting with sysimage in any case is taken as a built-in name even when a real picture
// exists at that relative path; the working directory is put back before any assertion runs.
TEST_F(CatalogueTest, ARelativePathSpellingSysimageIsTakenForABuiltInName) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkdir(QStringLiteral("SysImages"));
    writePicture(QStringLiteral("SysImages/hills.png"), Qt::green);
    catalogue.GetImage(QStringLiteral("SysImages/hills.png"), &destination);
    QDir::setCurrent(previous);
    EXPECT_FALSE(destination.HasPicture()) << "never loaded as a file";
    EXPECT_EQ(stateOf(), QStringLiteral("1 0 sys=SysImages/hills.png file="));
}

// Each refused file must throw an Exception carrying the expected text and leave both the state
// and the blue destination from good.png untouched; a file with no extension is reported as "(.)".
TEST_F(CatalogueTest, PicturesThatCannotBeLoadedAreReportedAndChangeNothing) {
    const QString good = writePicture(QStringLiteral("good.png"), Qt::blue);
    catalogue.GetImage(good, &destination);
    const QString before = stateOf();
    QByteArray damagedJpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    damagedJpeg += QByteArray(300, '\x5A');
    // A one-bit 20000 by 20000 picture keeps the PNG small on disk while its pixel size is over
    // the limit.
    QImage huge(20000, 20000, QImage::Format_Mono);
    huge.fill(0);
    const QString hugePath = dir.filePath(QStringLiteral("huge.png"));
    ASSERT_TRUE(huge.save(hugePath));

    const std::pair<QString, QString> cases[] = {
        {writeBytes(QStringLiteral("clip.gif"), "GIF89a"),
         QStringLiteral("Unknown picture file extension (.gif)")},
        {writeBytes(QStringLiteral("noext"), "x"), QStringLiteral("Unknown picture file extension (.)")},
        {writeBytes(QStringLiteral("broken.jpg"), damagedJpeg), QStringLiteral("Cannot read the picture")},
        {writeBytes(QStringLiteral("logo.WMF"), "\xD7\xCD\xC6\x9A"),
         QStringLiteral("cannot be shown on this system")},
        {writeBytes(QStringLiteral("logo.emf"), "\x01\x00\x00\x00"),
         QStringLiteral("cannot be shown on this system")},
        {hugePath, QStringLiteral("is too large to show (20000 x 20000 pixels)")},
    };
    // The state checks run after both branches, so they catch a partial update made before a throw
    // as well as a load that should have failed.
    for (const auto& [path, message] : cases) {
        try {
            catalogue.GetImage(path, &destination);
            ADD_FAILURE() << "loaded " << path.toStdString();
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(message)) << error.what();
        }
        EXPECT_EQ(stateOf(), before);
        EXPECT_EQ(destination.Picture().pixelColor(1, 1), QColor(Qt::blue));
    }
}

// A 48-megapixel phone photo is taken, scaled on loading to what a screen can show.
TEST_F(CatalogueTest, APhonePhotoLoadsScaledToTheLargestScreen) {
    // The 4:3 ratio is kept while the long side is brought down to MaxSide, which gives the
    // expected short side of 2880.
    QImage photo(8000, 6000, QImage::Format_Grayscale8);
    photo.fill(200);
    const QString path = dir.filePath(QStringLiteral("IMG_0001.jpg"));
    ASSERT_TRUE(photo.save(path, "JPEG", 50));
    photo = QImage();
    catalogue.GetImage(path, &destination);
    EXPECT_EQ(destination.Picture().size(), QSize(BackgroundNames::MaxSide, 2880));
    EXPECT_EQ(catalogue.CurrentFileImage(), path);
}

// A missing file and an empty name leave UseImage and Image10 alone. SYSIMAGEImage0 is accepted as
// a name with no picture behind it, so Image10 still shows the seventh picture.
TEST_F(CatalogueTest, UseImageSelectsOnlyResolvableNames) {
    catalogue.SetUseImage(QStringLiteral("SYSIMAGEImage7"));
    EXPECT_EQ(catalogue.UseImage(), QStringLiteral("SYSIMAGEImage7"));
    EXPECT_EQ(catalogue.Image10->Picture(), catalogue.Image7->Picture());
    catalogue.SetUseImage(dir.filePath(QStringLiteral("missing.jpg")));
    catalogue.SetUseImage(QString());
    EXPECT_EQ(catalogue.UseImage(), QStringLiteral("SYSIMAGEImage7"));
    EXPECT_EQ(catalogue.Image10->Picture(), catalogue.Image7->Picture());
    catalogue.SetUseImage(QStringLiteral("SYSIMAGEImage0"));
    EXPECT_EQ(catalogue.UseImage(), QStringLiteral("SYSIMAGEImage0")) << "chosen, though it shows no picture";
    EXPECT_EQ(catalogue.Image10->Picture(), catalogue.Image7->Picture());
    const QString file = writePicture(QStringLiteral("mine.png"), Qt::yellow);
    catalogue.SetUseImage(file);
    EXPECT_EQ(catalogue.UseImage(), file);
    EXPECT_TRUE(catalogue.IsFile());
}
