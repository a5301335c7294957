/*
 * Style manager tests that act on the real Qt application palette and style. The fixture installs
 * scripted messages and the manager as platform services, and its destructor goes back to the
 * "Windows" look so a theme does not carry into the next test. The tests check the number and
 * distinctness of the themes and whether dark and light palettes are really dark or light. They
 * also check that an unknown name is refused, both when set directly and when read from
 * configuration at data-module creation, and that the setup window lists the themes sorted.
 */
#include "data/TDM1.h"
#include "platform/Services.h"
#include "platform/TStyleManager.h"
#include "setup/TSetupForm.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TestLibrary.h"

#include <QApplication>
#include <QComboBox>
#include <QPalette>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The real style manager with scripted messages, back on the plain look afterwards.
class ThemesTest : public ::testing::Test {
protected:
    // The ScopedServices member is declared last, so it is built after the messages and styles it
    // points to and destroyed before them.
    ThemesTest() : installed(PlatformServices{&messages, &styles, nullptr, nullptr, nullptr}) {}
    ~ThemesTest() override { styles.TrySetStyle(QStringLiteral("Windows")); }

    ScriptedMessages messages;
    TStyleManager styles;
    ScopedServices installed;
};

} // namespace

TEST_F(ThemesTest, OffersTwentyTwoDistinctLooks) {
    const QStringList names = styles.StyleNames();
    ASSERT_EQ(names.size(), 22);
    EXPECT_EQ(names.first(), QStringLiteral("Windows"));
    QSet<QString> looks;
    for (const QString& name : names) {
        ASSERT_TRUE(styles.TrySetStyle(name)) << name.toStdString();
        EXPECT_EQ(styles.ActiveStyle(), name);
        const QPalette palette = QApplication::palette();
        // A look is keyed by window colour, highlight colour and Qt style name together, so two
        // themes that share a palette but differ in style still count as distinct.
        looks.insert(palette.color(QPalette::Window).name() + palette.color(QPalette::Highlight).name() +
                     QApplication::style()->name());
    }
    EXPECT_EQ(looks.size(), 22) << "every theme looks different";
}

TEST_F(ThemesTest, DarkThemesAreDarkAndThePlainLookIsLight) {
    for (const char* dark : {"Obsidian", "TabletDark", "Windows10 Dark", "Auric"}) {
        styles.TrySetStyle(QLatin1String(dark));
        // QColor lightness runs from 0 to 255. A dark theme needs a window below 80 and window
        // text above 180.
        EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80) << dark;
        EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180) << dark;
    }
    styles.TrySetStyle(QStringLiteral("Windows"));
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 180);
}

TEST_F(ThemesTest, AnUnknownNameKeepsTheLookAndIsReportedAtStartUp) {
    styles.TrySetStyle(QStringLiteral("Sky"));
    const QColor sky = QApplication::palette().color(QPalette::Window);
    EXPECT_FALSE(styles.TrySetStyle(QStringLiteral("Purple Haze")));
    EXPECT_EQ(styles.ActiveStyle(), QStringLiteral("Sky"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), sky);

    // This library's configuration names the unknown style. Creating the data module reads it,
    // must report it once and must keep the current look.
    TestLibrary library({}, {{"APPEARANCE", "Purple Haze"}});
    const QString cs = library.ConnectionString();
    TDM1 dm([cs] { return cs; });
    dm.DataModuleCreate();
    EXPECT_EQ(messages.Errors, QStringList{QStringLiteral("Style 'Purple Haze' not found")});
    EXPECT_EQ(styles.ActiveStyle(), QStringLiteral("Sky"));
}

TEST_F(ThemesTest, TheSetupWindowListsThemesSortedAndSwitchesOnChoice) {
    styles.TrySetStyle(QStringLiteral("Luna"));
    TSetupForm setup;
    setup.SetupStyleSelect();
    QStringList listed;
    for (int i = 0; i < setup.StyleSelect->count(); ++i)
        listed << setup.StyleSelect->itemText(i);
    QStringList sorted = styles.StyleNames();
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(listed, sorted);
    EXPECT_EQ(setup.StyleSelect->currentText(), QStringLiteral("Luna"));
    // Choosing a combo-box entry applies the style at once, with no other call needed.
    setup.StyleSelect->setCurrentIndex(setup.StyleSelect->findText(QStringLiteral("Obsidian")));
    EXPECT_EQ(styles.ActiveStyle(), QStringLiteral("Obsidian"));
    EXPECT_TRUE(messages.Errors.isEmpty());
}
