/*
 * Turns a theme name into a look for the whole application. Each theme in the table is a Qt style
 * name with nine colour strings. A name is matched without regard to case, its colours are
 * expanded into a full QPalette, and that palette is applied with its style. The plain look skips
 * the table and applies Fusion with that style's own standard palette. FActive always holds the
 * spelling from the table, not the caller's, and changes only when a name matched.
 */
#include "platform/TStyleManager.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <array>

namespace {

// One row of the table: each colour field is a string that QColor parses, and Name is what
// StyleNames lists and TrySetStyle compares against.
struct Theme {
    const char* Name;
    const char* Style;    // Qt style it is drawn with
    const char* Window;   // window and panel background
    const char* Text;     // text on it
    const char* Base;     // background of edits and lists
    const char* BaseText; // text in edits and lists
    const char* Button;
    const char* Highlight; // selection and header bars
    const char* HighlightText;
};

// The plain look "Windows" is the style's own palette; the others are the program's themes.
constexpr std::array<Theme, 21> Themes = {{
    {"Auric", "Fusion", "#2b2924", "#f2e3b3", "#1f1d19", "#f7ecc9", "#3a362d", "#c9a227", "#1a1405"},
    {"Cyan Dusk", "Fusion", "#1f2a33", "#d8eef5", "#16202a", "#e6f6fb", "#2a3a46", "#1fb5c9", "#04151a"},
    {"Emerald Light Slate", "Fusion", "#e3e8ec", "#1e2a30", "#f6f8fa", "#1e2a30", "#d3dbe1", "#1e9e6a",
     "#ffffff"},
    {"Iceberg Classico", "Windows", "#e6f0f7", "#10283a", "#ffffff", "#10283a", "#d4e4f0", "#3d8bc4",
     "#ffffff"},
    {"Lavender Classico", "Windows", "#ece6f4", "#2c2140", "#ffffff", "#2c2140", "#ddd3ec", "#7b5ea7",
     "#ffffff"},
    {"Light", "Fusion", "#f7f7f7", "#202020", "#ffffff", "#202020", "#ececec", "#2a7ae2", "#ffffff"},
    {"Luna", "Windows", "#ece9d8", "#000000", "#ffffff", "#000000", "#dfdccb", "#316ac5", "#ffffff"},
    {"Obsidian", "Fusion", "#1b1c1e", "#d6d6d6", "#111213", "#e0e0e0", "#2a2b2e", "#5d6b7a", "#ffffff"},
    {"Sapphire Kamri", "Fusion", "#16233f", "#dbe6ff", "#0f1a31", "#e8efff", "#223459", "#2f6fd6", "#ffffff"},
    {"Silver", "Fusion", "#d6d8dc", "#1a1a1a", "#f4f5f6", "#1a1a1a", "#c7cacf", "#6b7686", "#ffffff"},
    {"Sky", "Fusion", "#dcecf9", "#0f2b45", "#f7fbff", "#0f2b45", "#c6dff4", "#3a9ad9", "#ffffff"},
    {"Slate Classico", "Windows", "#5b6570", "#f1f3f5", "#46505a", "#f5f7f9", "#6a7480", "#a9c3db",
     "#10202e"},
    {"Tablet Light", "Fusion", "#fafafa", "#262626", "#ffffff", "#262626", "#eeeeee", "#0a84ff", "#ffffff"},
    {"TabletDark", "Fusion", "#2d2d30", "#f0f0f0", "#1e1e1e", "#f0f0f0", "#3e3e42", "#0a84ff", "#ffffff"},
    {"Turquoise Gray", "Fusion", "#4a4f55", "#eef2f3", "#3c4046", "#f1f5f6", "#585e65", "#2ec4b6", "#06201d"},
    {"Windows10", "Fusion", "#f0f0f0", "#000000", "#ffffff", "#000000", "#e1e1e1", "#0078d7", "#ffffff"},
    {"Windows10 Blue", "Fusion", "#1c3b6b", "#e9f0fb", "#142c52", "#f0f5fd", "#28508f", "#5ea0ef", "#08182f"},
    {"Windows10 Dark", "Fusion", "#202020", "#f0f0f0", "#191919", "#f0f0f0", "#2d2d2d", "#0078d7", "#ffffff"},
    {"Windows10 Green", "Fusion", "#1d3a2c", "#e6f4ec", "#152c21", "#eef8f2", "#28503c", "#3fbf7f",
     "#06170f"},
    {"Windows10 Purple", "Fusion", "#33214a", "#f0e8fa", "#271839", "#f5effc", "#452d63", "#a274e0",
     "#160a26"},
    {"Windows10 SlateGray", "Fusion", "#3a434d", "#e8edf2", "#2e353d", "#eef2f6", "#4a5561", "#7d96b0",
     "#0d151d"},
}};

// Listed first by StyleNames and the starting value of FActive, though no row of the table carries
// it; TrySetStyle checks it before the table.
const QString PlainLook = QStringLiteral("Windows");

// Fills every palette role a widget may use from the nine theme colours; roles the table lacks are
// derived from the nearest given colour, moved lighter on dark colours and darker on light ones so
// they stay visible against it.
QPalette paletteOf(const Theme& theme) {
    QPalette palette;
    const QColor window(theme.Window), text(theme.Text), base(theme.Base), baseText(theme.BaseText),
        button(theme.Button), highlight(theme.Highlight), highlightText(theme.HighlightText);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    // QColor lightness runs from 0 to 255, so 128 splits dark from light: a dark base gets
    // lighter(115), 1.15 times its brightness, while a light base gets darker(105) for alternating
    // rows.
    palette.setColor(QPalette::AlternateBase, base.lightness() < 128 ? base.lighter(115) : base.darker(105));
    palette.setColor(QPalette::Text, baseText);
    palette.setColor(QPalette::Button, button);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlightText);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, baseText);
    // Placeholder text lies between the text and the background: dark text is brightened 2.5
    // times, light text has its brightness divided by 1.6.
    palette.setColor(QPalette::PlaceholderText,
                     text.lightness() < 128 ? text.lighter(250) : text.darker(160));
    palette.setColor(QPalette::Link, highlight);
    // The bevel shades used by styles that draw raised edges step away from the button colour, two
    // lighter and two darker.
    palette.setColor(QPalette::Light, button.lighter(130));
    palette.setColor(QPalette::Midlight, button.lighter(115));
    palette.setColor(QPalette::Mid, button.darker(120));
    palette.setColor(QPalette::Dark, button.darker(150));
    palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
    // setColor without a group set every colour group, so disabled widgets otherwise share the
    // active colours; only these three text roles get a dimmed colour of their own, shifted
    // further than the placeholder text.
    const QColor disabled = text.lightness() < 128 ? text.lighter(300) : text.darker(200);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    return palette;
}

// Installs the named style, or Fusion when QStyleFactory does not know the name, then a palette;
// with no palette the installed style's standard palette is used, so no theme keeps the previous
// theme's colours.
void applyLook(const QString& styleName, const QPalette* palette) {
    QStyle* style = QStyleFactory::create(styleName);
    if (!style)
        style = QStyleFactory::create(QStringLiteral("Fusion"));
    QApplication::setStyle(style);
    QApplication::setPalette(palette ? *palette : style->standardPalette());
}

} // namespace

// Starts with the plain look by name only; nothing is applied until TrySetStyle is called.
TStyleManager::TStyleManager() : FActive(PlainLook) {}

// The plain look first, then the table rows in their own order: 22 names in all.
QStringList TStyleManager::StyleNames() const {
    QStringList names{PlainLook};
    for (const Theme& theme : Themes)
        names << QString::fromLatin1(theme.Name);
    return names;
}

// A name matching neither the plain look nor any row returns false and changes neither the look
// nor FActive; "obsidian" matches "Obsidian", and FActive becomes "Obsidian".
bool TStyleManager::TrySetStyle(const QString& name) {
    // The plain look is drawn with Fusion and its standard palette, not with a style of the plain
    // look's name.
    if (name.compare(PlainLook, Qt::CaseInsensitive) == 0) {
        applyLook(QStringLiteral("Fusion"), nullptr);
        FActive = PlainLook;
        return true;
    }
    for (const Theme& theme : Themes) {
        if (name.compare(QLatin1String(theme.Name), Qt::CaseInsensitive) != 0)
            continue;
        const QPalette palette = paletteOf(theme);
        applyLook(QString::fromLatin1(theme.Style), &palette);
        FActive = QString::fromLatin1(theme.Name);
        return true;
    }
    return false;
}
