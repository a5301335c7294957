// The road of a song through the real windows made by the real start-up: found in the library, put on the
// schedule, opened in the preview, put live and sent to the display window.
#include "app/TMainForm.h"
#include "controls/TDBColGrid.h"
#include "controls/TPictureControl.h"
#include "presentation/SectionPainter.h"
#include "presentation/TDisplayScreen.h"
#include "presentation/TLiveColumn.h"
#include "presentation/TPreviewColumn.h"
#include "presentation/TSectionMemo.h"
#include "setup/TBackgroundEdit.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tests/support/Pictures.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

Song amazingGrace() {
    Song song;
    song.Name = QStringLiteral("Amazing Grace");
    song.Author = QStringLiteral("John Newton");
    song.Licence = QStringLiteral("CCLI 1234");
    song.Copyright = QStringLiteral("Public Domain\nSecond line of the notice");
    song.Verses = QStringLiteral("Verse 1\nAmazing grace how sweet the sound\nThat saved a wretch like me\n"
                                 "Chorus\nMy chains are gone");
    song.Background = QStringLiteral("SYSIMAGEImage7");
    return song;
}

class RoadOfASongTest : public AppFixture {
protected:
    RoadOfASongTest() : AppFixture({TestLibrary::Song(QStringLiteral("Be Still")), amazingGrace()}) {}

    static void doubleClick(QWidget* widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    static int count(const QImage& image, const QRect& area, QColor colour, int tolerance = 8) {
        int found = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                found += std::abs(c.red() - colour.red()) <= tolerance &&
                                 std::abs(c.green() - colour.green()) <= tolerance &&
                                 std::abs(c.blue() - colour.blue()) <= tolerance
                             ? 1
                             : 0;
            }
        return found;
    }
};

TEST_F(RoadOfASongTest, FromTheLibraryToTheProjector) {
    StartUp();
    ShowMainWindow();
    const QSize display(1280, 720);
    ASSERT_EQ(DisplayScreen->geometry(), QRect(QPoint(1920, 0), display));

    // Find the song by the start of its title and double-click it onto the schedule.
    QTest::keyClicks(MainControl<QLineEdit>("DBFind"), QStringLiteral("Ama"));
    const QModelIndex current = MainControl<TDBColGrid>("DBColGrid1")->currentIndex();
    ASSERT_EQ(current.data().toString(), QStringLiteral("Amazing Grace"));
    doubleClick(MainControl<TDBColGrid>("DBColGrid1")->viewport(),
                MainControl<TDBColGrid>("DBColGrid1")->visualRect(current).center());
    ASSERT_EQ(MainControl<QListWidget>("ListBox1")->count(), 1);

    // Open the new entry in the preview.
    doubleClick(MainControl<QListWidget>("ListBox1")->viewport(),
                MainControl<QListWidget>("ListBox1")
                    ->visualItemRect(MainControl<QListWidget>("ListBox1")->item(0))
                    .center());
    const QVector<TSectionMemo*> previewMemos = MainForm->Preview->PreviewMemos();
    ASSERT_EQ(previewMemos.size(), 2);
    EXPECT_EQ(MainControl<TPictureControl>("Image1")->Picture(), BackgroundEdit->Image7->Picture());

    // Put it live from its first section.
    doubleClick(previewMemos[0]->viewport(), QPoint(10, 10));
    const QVector<TSectionMemo*> liveMemos = MainForm->Live->LiveMemos();
    ASSERT_EQ(liveMemos.size(), 2);
    EXPECT_EQ(MainControl<TPictureControl>("Image2")->Picture(), BackgroundEdit->Image7->Picture());

    // Send the first live section to the display window.
    QTest::mouseClick(liveMemos[0]->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    const QString section =
        QStringLiteral("Amazing grace how sweet the sound\r\nThat saved a wretch like me");
    const QString credit = QStringLiteral("John Newton, Public Domain, CCLI 1234");
    const QImage shown = DisplayScreen->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), display);
    EXPECT_EQ(shown, SectionPainter::Render(display, BackgroundEdit->Image7->Picture(), section, credit, 4));

    // What the congregation sees: the song's background around the text ...
    const QImage background = Stretched(BackgroundEdit->Image7->Picture(), display);
    for (const QPoint at : {QPoint(5, 5), QPoint(1270, 10), QPoint(1270, 700), QPoint(640, 20)})
        EXPECT_EQ(shown.pixel(at), background.pixel(at)) << at.x() << "," << at.y();
    // ... the two lines in white with a black outline in the middle ...
    const SectionLayout& layout = DisplayScreen->LastLayout();
    ASSERT_EQ(layout.Lines.size(), 2);
    const QRect text(0, int(layout.Lines[0].Origin.y()), display.width(), 2 * layout.Pitch);
    EXPECT_GT(count(shown, text, Qt::white), 2000);
    EXPECT_GT(count(shown, text, Qt::black, 30), 2000);
    // ... and the copyright line at the bottom left, 4 percent of the height as a new library has it.
    const CopyrightLayout place = SectionPainter::PlaceCopyright(display, 4, credit);
    EXPECT_EQ(place.Size, 29);
    const QRect copyrightLeft(int(place.Origin.x()), int(place.Origin.y()), 300, place.Size);
    EXPECT_GT(count(shown, copyrightLeft, Qt::white), 500);
    EXPECT_EQ(count(shown, QRect(0, copyrightLeft.bottom() + 25, display.width(), 10), Qt::white, 0), 0)
        << "nothing under the copyright line";

    // "Black", then "Show" brings the background back.
    QTest::mouseClick(MainForm->Button3, Qt::LeftButton);
    const QImage black = DisplayScreen->grab().toImage();
    EXPECT_EQ(count(black, black.rect(), Qt::black, 10), display.width() * display.height());
    QTest::mouseClick(MainForm->Button4, Qt::LeftButton);
    EXPECT_EQ(DisplayScreen->grab().toImage().convertToFormat(QImage::Format_RGB32), background);
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();
    EXPECT_TRUE(services.Messages.Shown.isEmpty()) << services.Messages.Shown.join(u'\n').toStdString();
}

} // namespace
