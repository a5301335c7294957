#include "app/TMainForm.h"
#include "app/TSongListPanel.h"
#include "bible/TSelectVerse.h"
#include "controls/TFileListBox.h"
#include "schedule/TScheduleList.h"
#include "tests/bible/BibleFiles.h"
#include "tests/support/AppFixture.h"
#include "tests/support/MainControls.h"
#include "tools/LibraryCreator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using BibleEndToEnd = AppFixture;

void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

void doubleClickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Where the text box shows a position of its text.
QPoint pointOf(QPlainTextEdit* memo, int position) {
    QTextCursor cursor(memo->document());
    cursor.setPosition(position);
    return memo->cursorRect(cursor).center();
}

// Runs the work once the window is up in its own modal loop (the double-click that opens it lets events
// run before the loop starts); a window still open after the wait is closed so the test cannot hang.
void WhenShownModally(QWidget* window, std::function<void()> work) {
    auto* poll = new QTimer(window);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(poll, &QTimer::timeout, window, [=]() mutable {
        if (QApplication::activeModalWidget() == window) {
            poll->deleteLater();
            poll->stop();
            work();
        } else if (waited.elapsed() > 10000) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "the window did not open";
        }
    });
    poll->start(10);
    QTimer::singleShot(20000, window, [window] { window->close(); });
}

} // namespace

TEST_F(BibleEndToEnd, AVerseChosenInTheBibleWindowIsAddedAtTheEndOfTheSchedule) {
    LibraryCreator::WriteBibleDatabase(ResourcesFolder() + QStringLiteral("/Bibles/KJV.db"));
    BibleFiles::Write(ResourcesFolder() + QStringLiteral("/Bibles/Broken.db"), {}, {}, {.BibleTable = false});
    StartUp();
    ShowMainWindow();
    MainForm->ScheduleList->AppendSong();
    ASSERT_EQ(MainForm->ScheduleList->Count(), 1);
    MainControl<QTabWidget>("PageControl1")
        ->setCurrentWidget(MainControl<TFileListBox>("FileListBox4")->parentWidget());
    QTRY_VERIFY(MainControl<TFileListBox>("FileListBox4")->isVisible());

    // A double-click beside the files chooses nothing and opens nothing.
    MainControl<TFileListBox>("FileListBox4")->setCurrentItem(nullptr);
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, SelectVerse, [&opened] {
        if (QApplication::activeModalWidget() == SelectVerse) {
            opened = true;
            SelectVerse->close();
        }
    });
    guard.start(10);
    QTest::mouseDClick(MainControl<TFileListBox>("FileListBox4")->viewport(), Qt::LeftButton, {},
                       QPoint(10, MainControl<TFileListBox>("FileListBox4")->viewport()->height() - 5));
    guard.stop();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(services.Messages.Errors.isEmpty());

    // A broken Bible is reported and no window opens.
    doubleClickItem(MainControl<TFileListBox>("FileListBox4"), QStringLiteral("Broken.db"));
    ASSERT_EQ(services.Messages.Errors.size(), 1);
    EXPECT_TRUE(services.Messages.Errors.first().contains(QStringLiteral("no such table: Bible")))
        << services.Messages.Errors.first().toStdString();
    EXPECT_FALSE(SelectVerse->isVisible());

    bool ran = false;
    WhenShownModally(SelectVerse, [&] {
        ran = true;
        EXPECT_TRUE(SelectVerse->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), SelectVerse);
        clickItem(SelectVerse->ListBox1, QStringLiteral("Psalms"));
        clickItem(SelectVerse->ListBox2, QStringLiteral("23"));
        QPlainTextEdit* verses = SelectVerse->Memo1;
        const QTextBlock second = verses->document()->findBlockByNumber(1);
        EXPECT_TRUE(second.text().startsWith(QStringLiteral("2. He maketh me")));
        // Select verses 1 and 2 with the mouse, copy them and paste them into the passage box.
        QTest::mouseClick(verses->viewport(), Qt::LeftButton, {}, pointOf(verses, 0));
        QTest::mouseClick(verses->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          pointOf(verses, second.position() + second.length() - 1));
        QTest::keyClick(verses, Qt::Key_C, Qt::ControlModifier);
        SelectVerse->Memo2->setFocus();
        QTest::keyClick(SelectVerse->Memo2, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(SelectVerse->Edit1->text(), QStringLiteral("Psalms Chapter 23"));
        QTest::mouseClick(SelectVerse->Button3, Qt::LeftButton);
        SelectVerse->findChild<QToolButton*>(QStringLiteral("actExitButton"))->click();
    });
    doubleClickItem(MainControl<TFileListBox>("FileListBox4"), QStringLiteral("KJV.db"));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(SelectVerse->isVisible());

    const QString heading = QStringLiteral("Psalms Chapter 23");
    const QString passage =
        QStringLiteral("1. The LORD is my shepherd; I shall not want.\r\n"
                       "2. He maketh me to lie down in green pastures: he leadeth me beside "
                       "the still waters.");
    ASSERT_EQ(MainForm->ScheduleList->Count(), 2);
    EXPECT_EQ(MainForm->ScheduleList->Entry(1),
              QStringLiteral("1#D") + heading + QStringLiteral("#D #D") + heading + QStringLiteral("#D") +
                  passage + QStringLiteral("#D") + heading + QStringLiteral("\r\nEOF"));
    EXPECT_EQ(MainControl<QListWidget>("ListBox1")->count(), 2);
    EXPECT_EQ(services.Messages.Errors.size(), 1);
}
