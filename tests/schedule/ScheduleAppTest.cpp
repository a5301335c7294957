// The schedule in the real program: built by double-clicks and a drag from the library, saved and loaded
// through the commands. Runs under an X server, since the offscreen platform ends every drag at once.
#include "app/TMainForm.h"
#include "controls/TDBColGrid.h"
#include "controls/TFileListBox.h"
#include "data/TDM1.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/TScheduleList.h"
#include "tests/schedule/MouseDrag.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Runs the real program over a library of two songs. Before start-up it creates two empty audio
// files in the resources folder, so the audio list shows exactly two entries.
class ScheduleAppTest : public AppFixture {
protected:
    ScheduleAppTest()
        : AppFixture({TestLibrary::Song(QStringLiteral("Amazing Grace")),
                      TestLibrary::Song(QStringLiteral("Be Still"))}) {
        // Opening for writing creates each file empty, and the temporary QFile closes it when
        // destroyed.
        for (const char* name : {"Offertory.mp3", "Prelude.mp3"})
            QFile(ResourcesFolder() + QStringLiteral("/Audio/") + QLatin1String(name))
                .open(QIODevice::WriteOnly);
    }

    // Sends a full press and release before the double-click event, so the widget sees a click
    // followed by the double-click, in the order a real double-click arrives.
    static void doubleClick(QWidget* widget, QPoint at) {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
    }
    static QPoint rowCentre(int row) {
        return MainControl<QListWidget>("ListBox1")
            ->visualItemRect(MainControl<QListWidget>("ListBox1")->item(row))
            .center();
    }
    // Searches every cell of the song grid for exactly this text. Returns an invalid index when no
    // cell matches.
    static QModelIndex songCell(const QString& name) {
        const QAbstractItemModel* model = MainControl<TDBColGrid>("DBColGrid1")->model();
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->index(row, column).data().toString() == name)
                    return model->index(row, column);
        return {};
    }
};

} // namespace

TEST_F(ScheduleAppTest, ASongDraggedFromTheGridIsAppendedAndTheScheduleIsSavedAndLoadedAgain) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "drags need a window system; run under an X server";
    StartUp();
    ShowMainWindow();
    TScheduleList* schedule = MainForm->ScheduleList;

    // Three entries by double-clicks on the audio list.
    MainControl<QTabWidget>("PageControl1")->setCurrentIndex(2);
    TFileListBox* audio = MainControl<TFileListBox>("FileListBox1");
    ASSERT_EQ(audio->count(), 2);
    // Row 0 holds Offertory.mp3 and row 1 Prelude.mp3, so the schedule becomes Prelude, Offertory,
    // Prelude.
    for (int row : {1, 0, 1})
        doubleClick(audio->viewport(), audio->visualItemRect(audio->item(row)).center());
    ASSERT_EQ(schedule->Count(), 3);
    EXPECT_EQ(schedule->Entry(0),
              QStringLiteral("2#DPrelude.mp3#Dfile://%1/Audio/Prelude.mp3\r\nEOF").arg(ResourcesFolder()));

    // "Be Still" dragged onto row 1 goes to the end.
    MainControl<QTabWidget>("PageControl1")->setCurrentIndex(0);
    const QModelIndex beStill = songCell(QStringLiteral("Be Still"));
    ASSERT_TRUE(beStill.isValid());
    // The song is dropped on the centre of row 1, yet the checks below expect it appended as entry
    // 3, with row 1 unchanged.
    ASSERT_TRUE(DragWithMouse(MainControl<TDBColGrid>("DBColGrid1")->viewport(),
                              MainControl<TDBColGrid>("DBColGrid1")->visualRect(beStill).center(),
                              MainControl<QListWidget>("ListBox1")->viewport(), rowCentre(1)));
    ASSERT_EQ(schedule->Count(), 4);
    // The song's id is read from the library, since it is the second field of the expected entry.
    const QString id =
        library->Scalar(QStringLiteral("select ID from Songs where Name = 'Be Still'")).toString();
    EXPECT_EQ(schedule->Entry(3),
              QStringLiteral("0#D%1#D#DBe Still#DVerse 1\nLine#DAn Author, Public Domain, \r\nEOF").arg(id));
    EXPECT_EQ(ScheduleEntry::Caption(schedule->Entry(1)), QStringLiteral("Offertory.mp3")) << "row 1 stays";
    EXPECT_TRUE(services.Messages.Errors.isEmpty()) << services.Messages.Errors.join(u'\n').toStdString();

    // Saved under a name without extension, then loaded over a changed schedule.
    QTemporaryDir folder;
    const QStringList built = schedule->Entries();
    // The scripted dialog answers the save prompt with a path that has no extension, and the save
    // adds .sch to it.
    services.Dialogs.Answers = {folder.filePath(QStringLiteral("Sunday"))};
    MainForm->actSave->trigger();
    const QString file = folder.filePath(QStringLiteral("Sunday.sch"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(schedule->CurrentFile(), file);

    // Focus comes first so the Delete key reaches the list. The click then selects row 0 for
    // deletion.
    MainControl<QListWidget>("ListBox1")->setFocus();
    QTest::mouseClick(MainControl<QListWidget>("ListBox1")->viewport(), Qt::LeftButton, {}, rowCentre(0));
    QTest::keyClick(MainControl<QListWidget>("ListBox1"), Qt::Key_Delete);
    ASSERT_EQ(schedule->Count(), 3);
    services.Dialogs.Answers = {file};
    MainForm->actmLoad->trigger();
    // Loading replaces the three-entry schedule with the four saved entries; only the line break
    // in the song's words differs.
    QStringList expected = built;
    expected[3].replace(QStringLiteral("Verse 1\nLine"),
                        QStringLiteral("Verse 1\r\nLine")); // lines come back as CR LF
    EXPECT_EQ(schedule->Entries(), expected);

    // A file that cannot be read is reported and the schedule stays.
    services.Dialogs.Answers = {folder.filePath(QStringLiteral("gone.sch"))};
    // The dialog names a file that does not exist. The failure is the only error message, and both
    // the schedule and its current file keep what the last load gave them.
    MainForm->actLoad->trigger();
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors[0].startsWith(QStringLiteral("Cannot open file")))
        << services.Messages.Errors[0].toStdString();
    EXPECT_EQ(schedule->Entries(), expected);
    EXPECT_EQ(schedule->CurrentFile(), file);
}
