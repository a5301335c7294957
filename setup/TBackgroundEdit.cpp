/*
 * Lets the operator pick a background, either a built-in thumbnail or a picture file, preview it
 * on the Selected tab and make it the Default. The window holds no pictures of its own: every name
 * goes through the shared BackgroundCatalogue. The catalogue's current choice is what Save turns
 * into the result of ChooseFrom. The Default tab follows the catalogue's DefaultChanged signal, so
 * a default set anywhere shows here.
 */
#include "setup/TBackgroundEdit.h"

#include "controls/TPictureControl.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Guarded.h"
#include "platform/Services.h"
#include "setup/BackgroundCatalogue.h"
#include "setup/BackgroundNames.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TBackgroundEdit* BackgroundEdit = nullptr;

namespace {

// A tab page that the picture fills.
QWidget* pictureTab(QWidget* parent, const QString& name, TPictureControl* picture) {
    auto* page = named(new QWidget(parent), name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    picture->setParent(page);
    layout->addWidget(picture);
    return page;
}

} // namespace

TBackgroundEdit::TBackgroundEdit(BackgroundCatalogue* catalogue, QWidget* parent)
    : TSideMenuWindow(QStringLiteral("BackgroundEdit"), QStringLiteral("Load and Edit Backgrounds"),
                      QSize(835, 274), parent),
      FCatalogue(catalogue ? catalogue : new BackgroundCatalogue(this)) {
    actImage = AddCommand(QStringLiteral("actImage"), QStringLiteral("Load Image"), QString(), 6);
    actSave = AddCommand(QStringLiteral("actSave"), QStringLiteral("Save"), QStringLiteral("Use Image"), 16);
    actDefault = AddCommand(QStringLiteral("actDefault"), QStringLiteral("Set Default"), QString(), 4);
    connect(actImage, &QAction::triggered, this, Guarded([this] { actImageExecute(); }));
    connect(actSave, &QAction::triggered, this, Guarded([this] { actSaveExecute(); }));
    connect(actDefault, &QAction::triggered, this, Guarded([this] { actDefaultExecute(); }));

    auto* layout = new QHBoxLayout(Content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The left column, black: the title over the top tenth, the Selected and Default tabs under it.
    Panel2 = named(new QWidget(Content()), QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette black = Panel2->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel2->setPalette(black);
    auto* column = new QVBoxLayout(Panel2);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Label1 = named(new QLabel(QStringLiteral("Image"), Panel2), QStringLiteral("Label1"));
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(16);
    title.setBold(true);
    Label1->setFont(title);
    QPalette white = Label1->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(white);
    Label1->setAlignment(Qt::AlignCenter);
    Image10 = new TPictureControl(QStringLiteral("Image10"));
    Image11 = new TPictureControl(QStringLiteral("Image11"));
    PageControl1 = named(new QTabWidget(Panel2), QStringLiteral("PageControl1"));
    TabSheet1 = pictureTab(PageControl1, QStringLiteral("TabSheet1"), Image10);
    TabSheet2 = pictureTab(PageControl1, QStringLiteral("TabSheet2"), Image11);
    PageControl1->addTab(TabSheet1, QStringLiteral("Selected"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Default"));
    // Stretch 1 to 9 gives the title a tenth of the column's height; the 44 to 56 stretch below
    // splits the width between the two columns.
    column->addWidget(Label1, 1);
    column->addWidget(PageControl1, 9);
    layout->addWidget(Panel2, 44);

    // The right column: the nine built-in pictures in reading order, 3 x 3.
    auto* grid = named(new QWidget(Content()), QStringLiteral("Panel3"));
    auto* thumbnails = new QGridLayout(grid);
    TPictureControl** builtIns[] = {&Image1, &Image2, &Image3, &Image4, &Image5,
                                    &Image6, &Image7, &Image8, &Image9};
    for (int i = 0; i < 9; ++i) {
        auto* picture = new TPictureControl(QStringLiteral("Image%1").arg(i + 1), grid);
        // Read from the catalogue when first painted or asked for.
        picture->SetPictureLoader([catalogue = FCatalogue, i] { return catalogue->BuiltIn(i + 1); });
        picture->setMinimumSize(64, 36);
        picture->setCursor(Qt::PointingHandCursor);
        // Presses on the thumbnails reach eventFilter, which turns a left press into ImageClick.
        picture->installEventFilter(this);
        // Index i goes to row i / 3, column i % 3: picture 5 (i = 4) sits in the middle cell.
        thumbnails->addWidget(picture, i / 3, i % 3);
        *builtIns[i] = picture;
    }
    for (int i = 0; i < 3; ++i) {
        thumbnails->setRowStretch(i, 1);
        thumbnails->setColumnStretch(i, 1);
    }
    layout->addWidget(grid, 56);
    // Image11 is the connection's context, so the connection ends with that control.
    connect(FCatalogue, &BackgroundCatalogue::DefaultChanged, Image11,
            [this] { Image11->SetPicture(FCatalogue->DefaultPicture()); });
}

void TBackgroundEdit::FormCreate() {
    TSideMenuWindow::FormCreate();
    // LoadDefault goes through Resolve, so afterwards the current choice is the default
    // background's kind and name when it resolves, and no choice otherwise.
    FCatalogue->ClearPick();
    if (DM1)
        LoadDefault(DM1->DefaultBackground());
}

TPictureControl* TBackgroundEdit::BuiltIn(int index) const {
    TPictureControl* const builtIns[] = {Image1, Image2, Image3, Image4, Image5,
                                         Image6, Image7, Image8, Image9};
    return index >= 1 && index <= 9 ? builtIns[index - 1] : nullptr;
}

void TBackgroundEdit::GetImage(const QString& anImage, TPictureControl* destImage) {
    // An unresolved name leaves the control's picture as it was; an exception from loading a file
    // passes to the caller.
    if (const std::optional<QImage> picture = FCatalogue->Resolve(anImage))
        destImage->SetPicture(*picture);
}

void TBackgroundEdit::LoadDefault(const QString& name) {
    if (const std::optional<QImage> picture = FCatalogue->Resolve(name))
        FCatalogue->SetDefaultPicture(*picture);
}

const QString& TBackgroundEdit::CurrentSysImage() const {
    return FCatalogue->CurrentSysImage();
}

const QString& TBackgroundEdit::CurrentFileImage() const {
    return FCatalogue->CurrentFileImage();
}

bool TBackgroundEdit::IsFile() const {
    return FCatalogue->IsFile();
}

bool TBackgroundEdit::IsSys() const {
    return FCatalogue->IsSys();
}

void TBackgroundEdit::SetUseImage(const QString& name) {
    // A name that is neither built-in nor an existing file leaves FUseImage unchanged. A built-in
    // name with an unknown suffix passes, sets FUseImage and leaves the preview as it was.
    if (!BackgroundNames::IsBuiltInName(name) && !BackgroundNames::IsExistingFile(name))
        return;
    GetImage(name, Image10);
    FUseImage = name;
}

QString TBackgroundEdit::ChooseFrom(const QString& startName) {
    SetUseImage(startName);
    // Runs modally. FUseImage changes only through SetUseImage and Save, so closing without Save
    // returns the start name when it passed the check, else the earlier value.
    exec();
    return FUseImage;
}

bool TBackgroundEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 1; i <= 9; ++i)
            if (watched == BuiltIn(i)) {
                ReportErrors([&] { ImageClick(BuiltIn(i)); });
                // A left press on a thumbnail is consumed here and never reaches the control
                // itself.
                return true;
            }
    }
    return TSideMenuWindow::eventFilter(watched, event);
}

void TBackgroundEdit::showEvent(QShowEvent* event) {
    // The built-in pictures not read yet are read side by side before the window paints them one by one.
    FCatalogue->ReadAllBuiltIns();
    TSideMenuWindow::showEvent(event);
}

void TBackgroundEdit::ImageClick(TPictureControl* sender) {
    // The thumbnails are named "Image1" to "Image9", so picture 4 picks "SYSIMAGEImage4", which
    // BuiltInIndex maps back to 4.
    FCatalogue->PickBuiltIn(QStringLiteral("SYSIMAGE") + sender->objectName());
    Image10->SetPicture(sender->Picture());
}

void TBackgroundEdit::actImageExecute() {
    const QString current = FCatalogue->CurrentFileImage();
    // The dialog opens in the folder of the current picture file; with none, the folder passed is
    // empty.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString chosen = Dialogs().OpenPicture(QStringLiteral("Load Image"), folder);
    // Also after a cancelled dialog: the current picture file, when there is one, becomes the pick again.
    const QString candidate = chosen.isEmpty() ? current : QFileInfo(chosen).absoluteFilePath();
    if (!chosen.isEmpty()) {
        // Let the window repaint before a large picture is read; the operator's input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // A cancelled dialog with no current file, or a chosen path that is not an existing file, ends
    // here with nothing changed.
    if (!BackgroundNames::IsExistingFile(candidate))
        return;
    // The name is taken only once its picture loaded: a refused file is never what "Save" stores.
    Image10->SetPicture(BackgroundNames::LoadPictureFile(candidate));
    FCatalogue->PickFile(candidate);
}

void TBackgroundEdit::actSaveExecute() {
    // PickFile and PickBuiltIn each clear the other flag, so at most one branch applies. With
    // neither set, after ClearPick and no pick since, FUseImage keeps its value.
    if (FCatalogue->IsFile())
        FUseImage = FCatalogue->CurrentFileImage();
    if (FCatalogue->IsSys())
        FUseImage = FCatalogue->CurrentSysImage();
}

void TBackgroundEdit::actDefaultExecute() {
    // The Selected picture becomes the Default, and DefaultChanged then redraws the Default tab
    // through the constructor's connection.
    FCatalogue->SetDefaultPicture(Image10->Picture());
}
