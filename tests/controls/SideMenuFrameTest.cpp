/*
 * Checks the side menu frame inside a side menu window: clicking its menu image toggles an
 * animated close to a compact, icon-only strip and an open column with captions, the open column
 * widens to fit long captions, and the exit action hides its own window.
 */
#include "controls/TSideMenuFrame.h"
#include "controls/TSideMenuWindow.h"
#include "tests/support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(SideMenuFrame, AnimatedMenuClosesToTheCompactStripAndOpensAgain) {
    TSideMenuWindow window(QStringLiteral("W"), QStringLiteral("Window"), QSize(600, 400));
    window.FormCreate();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TSideMenuFrame* menu = window.Frame;
    QSignalSpy closed(menu, &TSideMenuFrame::closed);
    QSignalSpy opened(menu, &TSideMenuFrame::opened);

    menu->imgMenuClick();
    // Closing runs as an animation, so the test waits up to two seconds for the closed signal
    // before measuring.
    ASSERT_TRUE(closed.wait(2000));
    EXPECT_EQ(menu->SV->width(), TSideMenuFrame::CompactWidth);
    EXPECT_EQ(menu->ButtonColumnWidth(), TSideMenuFrame::CompactWidth);
    EXPECT_EQ(window.findChild<QToolButton*>()->toolButtonStyle(), Qt::ToolButtonIconOnly);

    menu->imgMenuClick();
    // Captions are switched on as soon as opening starts, before the opened signal.
    EXPECT_TRUE(menu->CaptionsShown()) << "captions appear as soon as opening starts";
    ASSERT_TRUE(opened.wait(2000));
    EXPECT_EQ(menu->SV->width(), menu->OpenWidth());
    EXPECT_EQ(menu->OpenWidth(), TSideMenuFrame::OpenedWidth) << "the window's captions are short";
    EXPECT_EQ(window.findChild<QToolButton*>()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
}

TEST(SideMenuFrame, TheOpenColumnShowsEveryCaptionInFull) {
    struct Case {
        const char* caption;
        bool wider; // than the usual 115 px
    };
    // Save fits the usual open width and Load Image needs a wider column; in both the button must
    // be at least as wide as its size hint.
    for (const Case c : {Case{"Save", false}, Case{"Load Image", true}}) {
        TSideMenuWindow window(QStringLiteral("W"), QStringLiteral("Window"), QSize(600, 400));
        window.AddCommand(QStringLiteral("actTest"), QLatin1String(c.caption), QString(), 6);
        window.FormCreate();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* button = window.findChild<QToolButton*>(QStringLiteral("actTestButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->width(), button->sizeHint().width()) << c.caption << " is not cut";
        EXPECT_EQ(window.Frame->SV->width() > TSideMenuFrame::OpenedWidth, c.wider) << c.caption;
        EXPECT_GE(window.Frame->SV->width(), TSideMenuFrame::OpenedWidth);
        EXPECT_EQ(button->text(), QLatin1String(c.caption));
    }
}

TEST(SideMenuFrame, ExitClosesOnlyItsOwnWindow) {
    TSideMenuWindow window(QStringLiteral("W"), QStringLiteral("Window"), QSize(600, 400));
    window.show();
    window.actExit->trigger();
    // Only this window is hidden, and the action's text keeps its mnemonic ampersand.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.actExit->text(), QStringLiteral("&Exit"));
}
