/*
 * Builds the setup window's content and wires each button to one call on the data module or the
 * background chooser. dataModule and catalogue turn a missing global into an Exception, so the
 * handlers connected through Guarded and FormShow under ReportErrors stop at their first use;
 * FormCreate instead skips quietly. Showing the window reloads the two text boxes from stored
 * values. A theme picked in the list takes effect at once but is stored only by its Change button.
 * Background goes through the chooser, stores the name, then refreshes the preview and the
 * catalogue's Default picture and emits DefaultBackgroundStored.
 */
#include "setup/TSetupForm.h"

#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "setup/TBackgroundEdit.h"
#include "setup/TRemoteSettingsBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TSetupForm* SetupForm = nullptr;

namespace {

// Throws instead of returning null, so a handler never works on a missing data module.
TDM1& dataModule() {
    if (!DM1)
        throw Exception(QStringLiteral("The song database is not open."));
    return *DM1;
}

TBackgroundEdit& catalogue() {
    if (!BackgroundEdit)
        throw Exception(QStringLiteral("The background pictures are not available."));
    return *BackgroundEdit;
}

} // namespace

TSetupForm::TSetupForm(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("SetupForm"), QStringLiteral("Setup Form"), QSize(950, 420), parent) {
    auto* outer = new QVBoxLayout(Content());
    auto* layout = new QHBoxLayout;
    outer->addLayout(layout);
    auto* middle = new QVBoxLayout;
    // Appends a bold 13-pixel heading to the middle column and returns it, so the caller can make
    // it the buddy of the input below.
    const auto heading = [this, middle](const QString& text, const QString& name) {
        auto* label = named(new QLabel(text, Content()), name);
        QFont bold = label->font();
        bold.setBold(true);
        bold.setPixelSize(13);
        label->setFont(bold);
        middle->addWidget(label);
        return label;
    };
    // A flat "Change" button with the standard apply icon; it is not placed in a layout here, row
    // places it.
    const auto change = [this](const QString& name) {
        auto* button = named(new QPushButton(QStringLiteral("Change"), Content()), name);
        button->setFlat(true);
        button->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        return button;
    };
    // Puts the widgets left-aligned on one line of the middle column, with the stretch taking the
    // remaining width.
    const auto row = [middle](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        for (QWidget* widget : widgets)
            line->addWidget(widget);
        line->addStretch(1);
        middle->addLayout(line);
    };

    QLabel* theme = heading(QStringLiteral("Theme"), QStringLiteral("Label1"));
    StyleSelect = named(new QComboBox(Content()), QStringLiteral("StyleSelect"));
    StyleSelect->setEditable(true);
    // The list is editable, but typed text is never added to it as a new item.
    StyleSelect->setInsertPolicy(QComboBox::NoInsert);
    StyleSelect->setFixedWidth(193);
    theme->setBuddy(StyleSelect);
    SpeedButton1 = change(QStringLiteral("SpeedButton1"));
    row({StyleSelect, SpeedButton1});

    QLabel* access = heading(QStringLiteral("Edge Access for CCLI"), QStringLiteral("Label2"));
    Edit1 = named(new QLineEdit(Content()), QStringLiteral("Edit1"));
    Edit1->setFixedWidth(401);
    access->setBuddy(Edit1);
    SpeedButton4 = change(QStringLiteral("SpeedButton4"));
    row({Edit1, SpeedButton4});

    QLabel* folder = heading(QStringLiteral("File Location of Program Resources"), QStringLiteral("Label3"));
    Edit2 = named(new QLineEdit(Content()), QStringLiteral("Edit2"));
    Edit2->setFixedWidth(399);
    folder->setBuddy(Edit2);
    SpeedButton3 = named(new QToolButton(Content()), QStringLiteral("SpeedButton3"));
    SpeedButton3->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton3->setFixedSize(23, 22);
    SpeedButton3->setToolTip(QStringLiteral("Browse"));
    SpeedButton5 = change(QStringLiteral("SpeedButton5"));
    row({Edit2, SpeedButton3, SpeedButton5});
    middle->addStretch(1);
    layout->addLayout(middle, 1);

    // The right-hand panel: the default background with its button.
    auto* panel = named(new QWidget(Content()), QStringLiteral("Panel3"));
    panel->setFixedWidth(322);
    auto* right = new QVBoxLayout(panel);
    Image1 = new TPictureControl(QStringLiteral("Image1"), panel);
    Image1->setFixedSize(307, 177);
    right->addWidget(Image1);
    Button3 = named(new QPushButton(QStringLiteral("Background"), panel), QStringLiteral("Button3"));
    right->addWidget(Button3, 0, Qt::AlignLeft);
    right->addStretch(1);
    layout->addWidget(panel);
    // The remote group sits below both columns and spans the full width.
    RemoteBox = new TRemoteSettingsBox(Content());
    outer->addWidget(RemoteBox);

    connect(StyleSelect, &QComboBox::currentIndexChanged, this, Guarded([this] { StyleSelectChange(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, Guarded([this] { SpeedButton1Click(); }));
    connect(SpeedButton4, &QPushButton::clicked, this, Guarded([this] { SpeedButton4Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, Guarded([this] { SpeedButton3Click(); }));
    connect(SpeedButton5, &QPushButton::clicked, this, Guarded([this] { SpeedButton5Click(); }));
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

void TSetupForm::FormCreate() {
    TSideMenuWindow::FormCreate();
    // With either global missing, the preview simply stays empty and no error is shown.
    if (DM1 && BackgroundEdit)
        BackgroundEdit->GetImage(DM1->DefaultBackground(), Image1);
}

void TSetupForm::showEvent(QShowEvent* event) {
    TSideMenuWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example restoring a minimized
    // window. Only a show made by the program reloads the boxes, so restoring does not overwrite
    // typing.
    if (!event->spontaneous())
        ReportErrors([this] { FormShow(); });
}

void TSetupForm::FormShow() {
    Edit1->setText(dataModule().CCLIforEdge());
    Edit2->setText(dataModule().DataLocation());
}

void TSetupForm::SetupStyleSelect() {
    // Blocks currentIndexChanged while the list is rebuilt; otherwise clear, addItems and
    // setCurrentIndex would call StyleSelectChange and switch the theme.
    const QSignalBlocker quiet(StyleSelect);
    StyleSelect->clear();
    QStringList names = Styles().StyleNames();
    names.sort(Qt::CaseInsensitive);
    StyleSelect->addItems(names);
    // MatchFixedString compares without case. An active theme that is missing from the list gives
    // index -1, so nothing is selected.
    StyleSelect->setCurrentIndex(StyleSelect->findText(Styles().ActiveStyle(), Qt::MatchFixedString));
}

void TSetupForm::StyleSelectChange() {
    // With no selection an empty name is passed instead of the text left in the edit field.
    const QString name = StyleSelect->currentIndex() < 0 ? QString() : StyleSelect->currentText();
    if (!Styles().TrySetStyle(name))
        Messages().ShowError(QStringLiteral("Style '%1' not found").arg(name));
}

void TSetupForm::SpeedButton1Click() {
    // Stores an empty name when nothing is selected, in the same way as StyleSelectChange.
    dataModule().StoreChangedTheme(StyleSelect->currentIndex() < 0 ? QString() : StyleSelect->currentText());
}

void TSetupForm::SpeedButton4Click() {
    // Blanks and control characters around the text are dropped; an unchanged value is not stored.
    dataModule().StoreCCLIAccess(Edit1->text());
}

void TSetupForm::SpeedButton5Click() {
    // Stores the box as typed, whether it was typed or filled by the folder browser.
    dataModule().StoreDataLocation(Edit2->text());
}

void TSetupForm::SpeedButton3Click() {
    // A remembered folder that no longer exists is forgotten, so the dialog does not start in it.
    if (!FDataDir.isEmpty() && !QFileInfo(FDataDir).isDir())
        FDataDir.clear();
    const QString chosen = Dialogs().ChooseFolder(FDataDir, FDataDir);
    // An empty answer means the dialog was cancelled; the remembered folder and the box stay as
    // they were.
    if (chosen.isEmpty())
        return;
    FDataDir = chosen;
    Edit2->setText(FDataDir);
}

void TSetupForm::Button3Click() {
    TDM1& data = dataModule();
    TBackgroundEdit& chooser = catalogue();
    const QString name = data.DefaultBackground();
    // ChooseFrom starts from the stored name, so closing without choosing gives that same name
    // back. Then nothing is stored, nothing is refreshed and no signal is sent.
    if (chooser.ChooseFrom(name) == name)
        return;
    // UseImage holds the name ChooseFrom just returned.
    data.StoreDefaultBackground(chooser.UseImage());
    // Also when there was no row to store it in: the pictures follow the default name as it now stands.
    const QString current = data.DefaultBackground();
    chooser.GetImage(current, Image1);
    // Makes the catalogue's Default picture match the stored name, as the preview now does.
    chooser.LoadDefault(current);
    emit DefaultBackgroundStored(current);
}
