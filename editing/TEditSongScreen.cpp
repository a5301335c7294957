/*
 * Edits the songs of a data source in place. SetDataSource binds the navigator, four field edits
 * and two memos to it, and those controls show and write the current record. FormCreate makes that
 * binding with the data module's SongData when DM1 exists; otherwise FSource stays null and the
 * picture code does nothing. The background picture is not bound: ShowBackground reloads it from
 * the Background column on show and after each navigator find, and Button3Click writes a newly
 * chosen name into the record and posts it.
 */
#include "editing/TEditSongScreen.h"

#include "controls/TDBFieldEdit.h"
#include "controls/TDBMemoEdit.h"
#include "controls/TDBNavigate.h"
#include "controls/TPictureControl.h"
#include "controls/TSideMenuFrame.h"
#include "controls/WidgetBuilding.h"
#include "data/TDM1.h"
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "setup/TBackgroundEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TEditSongScreen* EditSongScreen = nullptr;

namespace {

const QString BackgroundField = QStringLiteral("Background");

TBackgroundEdit& catalogue() {
    if (!BackgroundEdit)
        throw Exception(QStringLiteral("The background pictures are not available."));
    return *BackgroundEdit;
}

} // namespace

TEditSongScreen::TEditSongScreen(QWidget* parent)
    : TSideMenuWindow(QStringLiteral("EditSongScreen"), QStringLiteral("Edit Song Screen"), QSize(913, 481),
                      parent) {
    // The navigator sits in the header bar, right of the menu button.
    DBNavigate1 = new TDBNavigate(QStringLiteral("DBNavigate1"), Frame->Panel1);
    DBNavigate1->SetVisibleButtons({TNavigateBtn::nbFirst, TNavigateBtn::nbPrior, TNavigateBtn::nbNext,
                                    TNavigateBtn::nbLast, TNavigateBtn::nbDelete, TNavigateBtn::nbEdit,
                                    TNavigateBtn::nbPost, TNavigateBtn::nbCancel});
    DBNavigate1->SetFlat(true);
    // Centres the 25-pixel navigator using the header bar's height at construction; for a 41-pixel
    // bar the top is (41 - 25) / 2 = 8.
    DBNavigate1->setGeometry(70, (Frame->Panel1->height() - 25) / 2, 232, 25);
    // The picture is not bound to the data, so each navigator find has to reload it.
    DBNavigate1->OnAfterFind = [this](QObject* sender, TNavigateBtn button) {
        DBNavigate1AfterFind(sender, button);
    };

    auto* layout = new QHBoxLayout(Content());
    Panel2 = named(new QWidget(Content()), QStringLiteral("Panel2"));
    Panel2->setFixedWidth(380);
    auto* fields = new QVBoxLayout(Panel2);
    DBFieldEdit1 = new TDBFieldEdit(QStringLiteral("DBFieldEdit1"), Panel2);
    DBFieldEdit2 = new TDBFieldEdit(QStringLiteral("DBFieldEdit2"), Panel2);
    DBFieldEdit3 = new TDBFieldEdit(QStringLiteral("DBFieldEdit3"), Panel2);
    DBMemoEdit1 = new TDBMemoEdit(QStringLiteral("DBMemoEdit1"), Panel2);
    DBMemoEdit1->setFixedHeight(110);
    DBFieldEdit4 = new TDBFieldEdit(QStringLiteral("DBFieldEdit4"), Panel2);
    Label1 = labelledField(fields, QStringLiteral("Label1"), QStringLiteral("Song Name"), DBFieldEdit1);
    Label2 = labelledField(fields, QStringLiteral("Label2"), QStringLiteral("Song Label"), DBFieldEdit2);
    Label3 = labelledField(fields, QStringLiteral("Label3"), QStringLiteral("Author"), DBFieldEdit3);
    Label4 = labelledField(fields, QStringLiteral("Label4"), QStringLiteral("Copyright"), DBMemoEdit1);
    Label5 = labelledField(fields, QStringLiteral("Label5"), QStringLiteral("Licence"), DBFieldEdit4);
    Image1 = new TPictureControl(QStringLiteral("Image1"), Panel2);
    Image1->setFixedSize(255, 151);
    fields->addWidget(Image1);
    Button3 = named(new QPushButton(QStringLiteral("Background"), Panel2), QStringLiteral("Button3"));
    fields->addWidget(Button3, 0, Qt::AlignLeft);
    fields->addStretch(1);
    DBMemoEdit2 = new TDBMemoEdit(QStringLiteral("DBMemoEdit2"), Content());
    for (TDBMemoEdit* memo : {DBMemoEdit1, DBMemoEdit2}) {
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setTabChangesFocus(true); // Tab moves on through the fields, as in the edits
    }
    layout->addWidget(Panel2);
    layout->addWidget(DBMemoEdit2, 1);
    setTabOrder(DBFieldEdit1, DBFieldEdit2);
    setTabOrder(DBFieldEdit2, DBFieldEdit3);
    setTabOrder(DBFieldEdit3, DBMemoEdit1);
    setTabOrder(DBMemoEdit1, DBFieldEdit4);
    setTabOrder(DBFieldEdit4, DBMemoEdit2);
    connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }));
}

void TEditSongScreen::FormCreate() {
    TSideMenuWindow::FormCreate();
    // Without a data module nothing is bound, so ShowBackground and Button3Click return at once.
    if (DM1)
        SetDataSource(DM1->SongData);
}

void TEditSongScreen::SetDataSource(TDataSource* source) {
    FSource = source;
    DBNavigate1->SetDataSource(source);
    const std::pair<TDBFieldEdit*, const char*> edits[] = {
        {DBFieldEdit1, "Name"}, {DBFieldEdit2, "Label"}, {DBFieldEdit3, "Author"}, {DBFieldEdit4, "Licence"}};
    for (const auto& [edit, column] : edits) {
        edit->SetDataSource(source);
        edit->SetDataField(QLatin1String(column));
    }
    DBMemoEdit1->SetDataSource(source);
    DBMemoEdit1->SetDataField(QStringLiteral("Copyright"));
    DBMemoEdit2->SetDataSource(source);
    DBMemoEdit2->SetDataField(QStringLiteral("Verses"));
}

void TEditSongScreen::showEvent(QShowEvent* event) {
    // FormShow runs only for shows the program asks for, not for window-system ones such as
    // restoring a minimised window.
    TSideMenuWindow::showEvent(event);
    if (!event->spontaneous())
        ReportErrors([this] { FormShow(); });
}

void TEditSongScreen::FormShow() {
    ShowBackground();
}

void TEditSongScreen::DBNavigate1AfterFind(QObject*, TNavigateBtn) {
    ShowBackground();
}

void TEditSongScreen::ShowBackground() {
    // The picture is cleared before the checks, so with no source, a closed query or no songs the
    // window shows none rather than the last song's.
    Image1->Clear();
    TQuery* songs = FSource ? FSource->DataSet() : nullptr;
    if (!songs || !songs->Active() || songs->IsEmpty())
        return;
    catalogue().GetImage(songs->FieldByName(BackgroundField).AsString(), Image1);
}

void TEditSongScreen::Button3Click() {
    // Nothing is chosen when there is no current song to hold the choice.
    TQuery* songs = FSource ? FSource->DataSet() : nullptr;
    if (!songs || !songs->Active() || songs->IsEmpty())
        return;
    TBackgroundEdit& chooser = catalogue();
    const QString name = songs->FieldByName(BackgroundField).AsString();
    // An unchanged name posts nothing.
    const QString chosen = chooser.ChooseFrom(name);
    if (chosen == name)
        return;
    // Posting also stores whatever else is pending on the song.
    songs->Edit();
    // Edit puts the record into edit mode before the field is set; if Post throws, the picture
    // below stays as it was.
    songs->FieldByName(BackgroundField).SetAsString(chosen);
    songs->Post();
    // The picture is taken from the chooser's own image, not looked up again by name.
    Image1->SetPicture(chooser.Image10->Picture());
}
