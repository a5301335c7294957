// The background chooser window driven as the operator does: built-in pictures clicked, a picture file
// loaded, "Save", "Set Default" and "Exit", inside the modal loop of the calling pattern.
#include "controls/TPictureControl.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/WidgetDriver.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test gets one chooser, a temporary directory for picture files, and ScriptedServices. Its
// Dialogs.Answers feed the Load Image dialog in order, its Messages record errors, and once no
// answer is left the dialog counts as cancelled.
class BackgroundChooserTest : public ::testing::Test {
protected:
    QString writePicture(const QString& name, QColor colour) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // Runs the calling pattern from the start name; the steps run while the window is open, then "Exit".
    QString choose(const QString& startName, const std::function<void()>& steps) {
        QString chosen;
        // ChooseFrom returns only once the window's modal loop ends, so actExit is triggered after
        // the steps; DriveModal is expected to report no failure.
        const QString failure = DriveModal(
            &chooser, [&] { chosen = chooser.ChooseFrom(startName); },
            [&] {
                steps();
                chooser.actExit->trigger();
            });
        EXPECT_EQ(failure, QString());
        return chosen;
    }
    // A real mouse click, so the picture control's own click handling is what picks the built-in.
    void click(int builtIn) { QTest::mouseClick(chooser.BuiltIn(builtIn), Qt::LeftButton); }
    QImage builtIn(int index) const { return chooser.BuiltIn(index)->Picture(); }

    ScriptedServices services;
    QTemporaryDir dir;
    TBackgroundEdit chooser;
};

} // namespace

// Positions are each picture's top-left corner in Content coordinates: Panel2 ends left of the
// grid, pictures 1 to 3 form the top row from left to right, 4 starts under 1, and 7 to 9 share
// the bottom row.
TEST_F(BackgroundChooserTest, LaysOutTheTabsBesideTheGridOfPictures) {
    chooser.FormCreate();
    const QString failure = DriveModal(
        &chooser, [&] { chooser.exec(); },
        [&] {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Load and Edit Backgrounds"));
            EXPECT_EQ(chooser.PageControl1->tabText(0), QStringLiteral("Selected"));
            EXPECT_EQ(chooser.PageControl1->tabText(1), QStringLiteral("Default"));
            EXPECT_EQ(chooser.PageControl1->currentIndex(), 0);
            const auto at = [&](int i) {
                TPictureControl* picture = chooser.BuiltIn(i);
                return picture->mapTo(chooser.Content(), QPoint(0, 0));
            };
            EXPECT_LT(chooser.Panel2->geometry().right(), at(1).x());
            EXPECT_EQ(at(1).y(), at(3).y());
            EXPECT_LT(at(1).x(), at(2).x());
            EXPECT_LT(at(2).x(), at(3).x());
            EXPECT_EQ(at(4).x(), at(1).x());
            EXPECT_LT(at(1).y(), at(4).y());
            EXPECT_LT(at(4).y(), at(7).y());
            EXPECT_EQ(at(9).y(), at(7).y());
            // Every picture whole inside the window, and "Load Image" not cut short.
            for (TPictureControl* picture : {chooser.Image10, chooser.BuiltIn(7), chooser.BuiltIn(9)})
                EXPECT_TRUE(
                    chooser.rect().contains(QRect(picture->mapTo(&chooser, QPoint(0, 0)), picture->size())))
                    << picture->objectName().toStdString();
            auto* load = chooser.findChild<QToolButton*>(QStringLiteral("actImageButton"));
            ASSERT_NE(load, nullptr);
            EXPECT_GE(load->width(), load->sizeHint().width());
            // Selecting the Default tab before closing sets up what the second opening checks.
            chooser.PageControl1->setCurrentIndex(1);
            chooser.close();
        });
    EXPECT_EQ(failure, QString());
    // The tab last chosen stays for the next opening.
    EXPECT_EQ(DriveModal(
                  &chooser, [&] { chooser.exec(); },
                  [&] {
                      EXPECT_EQ(chooser.PageControl1->currentIndex(), 1);
                      chooser.close();
                  }),
              QString());
}

// A click changes only the picture shown in Image10, while the returned name and UseImage move
// only on Save. So the second case shows the seventh picture but returns the fifth, which was
// saved before it.
TEST_F(BackgroundChooserTest, OnlySaveChangesTheChosenName) {
    struct Case {
        const char* name;
        std::vector<int> clicks; // a built-in picture clicked, or 0 for "Save"
        QString chosen;
        int selected; // the built-in picture the Selected tab shows afterwards
    };
    const Case cases[] = {
        {"the fifth, then Exit", {5}, QStringLiteral("SYSIMAGEImage2"), 5},
        {"the fifth, Save, the seventh, then Exit", {5, 0, 7}, QStringLiteral("SYSIMAGEImage5"), 7},
        {"Save without a click", {0}, QStringLiteral("SYSIMAGEImage2"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = choose(QStringLiteral("SYSIMAGEImage2"), [&] {
            EXPECT_EQ(chooser.Image10->Picture(), builtIn(2)) << "the start name is selected";
            for (int step : c.clicks)
                if (step == 0)
                    chooser.actSave->trigger();
                else
                    click(step);
        });
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(chooser.UseImage(), c.chosen);
        EXPECT_EQ(chooser.Image10->Picture(), builtIn(c.selected));
    }
}

// The one scripted answer is the file picked in Load Image. After Save the chooser is in file
// mode, and the dialog was opened once with the caption Load Image.
TEST_F(BackgroundChooserTest, LoadImageThenSaveChoosesTheFile) {
    const QString file = writePicture(QStringLiteral("sunrise.png"), Qt::yellow);
    services.Dialogs.Answers = {file};
    const QString chosen = choose(QStringLiteral("SYSIMAGEImage3"), [&] {
        chooser.actImage->trigger();
        chooser.actSave->trigger();
    });
    EXPECT_EQ(chosen, file);
    EXPECT_TRUE(chooser.IsFile());
    EXPECT_FALSE(chooser.IsSys());
    EXPECT_EQ(chooser.Image10->Picture().pixelColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(services.Dialogs.Captions, QStringList{QStringLiteral("Load Image")});
}

TEST_F(BackgroundChooserTest, CancelledLoadAfterAClickBringsBackTheCurrentFile) {
    // Without a current picture file, a cancelled load changes nothing.
    QString chosen = choose(QStringLiteral("SYSIMAGEImage1"), [&] {
        click(6);
        chooser.actImage->trigger();
        chooser.actSave->trigger();
    });
    EXPECT_EQ(chosen, QStringLiteral("SYSIMAGEImage6"));
    EXPECT_EQ(chooser.Image10->Picture(), builtIn(6));

    // With one (resolved here by the catalogue for another window), the file is the pick again.
    const QString file = writePicture(QStringLiteral("meadow.png"), Qt::green);
    TPictureControl elsewhere(QStringLiteral("Elsewhere"));
    // Resolving the file through the chooser's own GetImage, into another control, makes it the
    // current file, so the cancelled load below swaps the clicked eighth picture back for it.
    chooser.GetImage(file, &elsewhere);
    chosen = choose(QStringLiteral("SYSIMAGEImage1"), [&] {
        click(8);
        ASSERT_EQ(chooser.Image10->Picture(), builtIn(8));
        chooser.actImage->trigger(); // no answer scripted: cancelled
        EXPECT_EQ(chooser.Image10->Picture().pixelColor(5, 5), QColor(Qt::green));
        chooser.actSave->trigger();
    });
    EXPECT_EQ(chosen, file);
}

// The refused file gives exactly one error, and the clicked ninth picture stays selected in
// built-in mode, so Save returns that picture's name.
TEST_F(BackgroundChooserTest, AFileThatCannotBeLoadedIsReportedAndKeepsThePick) {
    const QString broken = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    services.Dialogs.Answers = {broken};
    const QString chosen = choose(QStringLiteral("SYSIMAGEImage1"), [&] {
        click(9);
        chooser.actImage->trigger();
        EXPECT_EQ(services.Messages.Errors.size(), 1);
        EXPECT_EQ(chooser.Image10->Picture(), builtIn(9));
        EXPECT_TRUE(chooser.IsSys());
        chooser.actSave->trigger();
    });
    EXPECT_EQ(chosen, QStringLiteral("SYSIMAGEImage9"));
    EXPECT_TRUE(chooser.CurrentFileImage().isEmpty()) << "a refused file never becomes the current one";
}

// A good picture, then an empty file: "Use Image" stores the good picture, never the refused file.
TEST_F(BackgroundChooserTest, UseImageAfterARefusedFileKeepsThePictureThatLoaded) {
    const QString good = writePicture(QStringLiteral("good.png"), Qt::darkGreen);
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    // Opening for writing creates the file with no bytes, which the chooser refuses after the good
    // picture has loaded.
    QFile(empty).open(QIODevice::WriteOnly);
    services.Dialogs.Answers = {good, empty};
    const QString chosen = choose(QStringLiteral("SYSIMAGEImage1"), [&] {
        chooser.actImage->trigger();
        chooser.actImage->trigger();
        EXPECT_EQ(services.Messages.Errors.size(), 1);
        EXPECT_EQ(chooser.Image10->Picture().pixelColor(5, 5), QColor(Qt::darkGreen));
        chooser.actSave->trigger();
    });
    EXPECT_EQ(chosen, good);
    EXPECT_EQ(chooser.CurrentFileImage(), good);
}

// Set Default copies the selected picture into Image11 on the Default tab but stores no name, so
// the start name comes back.
TEST_F(BackgroundChooserTest, SetDefaultShowsTheSelectedPictureOnTheDefaultTab) {
    const QString chosen = choose(QStringLiteral("SYSIMAGEImage4"), [&] {
        click(7);
        chooser.actDefault->trigger();
    });
    EXPECT_EQ(chosen, QStringLiteral("SYSIMAGEImage4")) << "no name changes";
    EXPECT_EQ(chooser.Image11->Picture(), builtIn(7));
    EXPECT_EQ(chooser.Image10->Picture(), builtIn(7));
}

// The second start name is a file that was never written, so it cannot be resolved; the fifth
// picture chosen by the first call stays both the returned name and the picture shown.
TEST_F(BackgroundChooserTest, AnUnresolvableStartNameKeepsThePreviousChoice) {
    choose(QStringLiteral("SYSIMAGEImage5"), [] {});
    const QString chosen = choose(dir.filePath(QStringLiteral("deleted.jpg")), [] {});
    EXPECT_EQ(chosen, QStringLiteral("SYSIMAGEImage5"));
    EXPECT_EQ(chooser.Image10->Picture(), builtIn(5));
}
