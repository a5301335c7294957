/*
 * Implements the platform interfaces on Qt: message boxes, file dialogs, the clipboard, the
 * desktop's open, and screen information. Every box and dialog is parented by dialogParent(),
 * which takes the window given to SetDialogOwner and otherwise the active window. QtSystemInfo
 * gathers Qt's separate screen signals into the single MonitorsChanged signal.
 */
#include "platform/QtServices.h"

#include "platform/Windows1252.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStringDecoder>
#include <QUrl>

namespace {

// A function-local static, made on first use; the QPointer reads as null once the window is
// destroyed, so dialogs then fall back to the active window.
QPointer<QWidget>& dialogOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

QWidget* dialogParent() {
    if (QWidget* owner = dialogOwner())
        return owner;
    return QApplication::activeWindow();
}

const QString Caption = QStringLiteral("Quiremark");

} // namespace

void SetDialogOwner(QWidget* window) {
    dialogOwner() = window;
}

void QtMessageService::ShowMessage(const QString& text) {
    QMessageBox::information(dialogParent(), Caption, text);
}

void QtMessageService::ShowError(const QString& text) {
    QMessageBox::critical(dialogParent(), Caption, text);
}

// The buttons offered follow the choice: OkCancel gives Ok|Cancel, YesCancel gives Yes|Cancel,
// YesNoCancel gives Yes|No|Cancel and YesNo gives Yes|No. The result is compared with the
// affirmative button only, so No, Cancel and closing the box all give false.
bool QtMessageService::Confirm(const QString& question, ConfirmButtons buttons) {
    const QMessageBox::StandardButton yes =
        buttons == ConfirmButtons::OkCancel ? QMessageBox::Ok : QMessageBox::Yes;
    QMessageBox::StandardButtons offered = yes;
    if (buttons != ConfirmButtons::YesNo)
        offered |= QMessageBox::Cancel;
    if (buttons == ConfirmButtons::YesNoCancel || buttons == ConfirmButtons::YesNo)
        offered |= QMessageBox::No;
    return QMessageBox::question(dialogParent(), QStringLiteral("Confirm"), question, offered) == yes;
}

// Yes is the default button; any result other than Yes or No, closing the box included, maps to
// Cancel.
Answer QtMessageService::Ask(const QString& question) {
    switch (QMessageBox::question(dialogParent(), QStringLiteral("Confirm"), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Yes)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

// Unlike the interface's default, the details go into the box's expandable detail area instead of
// being appended to the text; exec blocks until the box is closed.
void QtMessageService::ShowReport(const QString& text, const QString& details) {
    QMessageBox box(QMessageBox::Information, Caption, text, QMessageBox::Ok, dialogParent());
    box.setDetailedText(details);
    box.exec();
}

QString QtDialogService::OpenFile(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, folder, filter);
}

QStringList QtDialogService::OpenFiles(const QString& caption, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileNames(dialogParent(), caption, folder, filter);
}

QString QtDialogService::SaveFile(const QString& caption, const QString& folder, const QString& filter) {
    // The program asks its own overwrite question.
    return QFileDialog::getSaveFileName(dialogParent(), caption, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtDialogService::ChooseFolder(const QString& caption, const QString& folder) {
    return QFileDialog::getExistingDirectory(dialogParent(), caption, folder);
}

QString QtDialogService::OpenPicture(const QString& caption, const QString& folder) {
    return QFileDialog::getOpenFileName(
        dialogParent(), caption, folder,
        QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.ico *.wmf *.emf *.tif *.tiff);;All files (*)"));
}

QString QtDesktopService::ClipboardText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return {};
    // Qt reads plain text as UTF-8 whatever it is; older programs put their code page's bytes there.
    for (const QString& format : data->formats()) {
        // Only the first text/plain format decides; data->text() is used only when there is no
        // such format.
        if (!format.startsWith(QLatin1String("text/plain")))
            continue;
        const QByteArray bytes = data->data(format);
        const qsizetype charset = format.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
        if (charset >= 0) {
            // The charset value is cut out after "charset=" (8 characters), trimmed and unquoted,
            // so "text/plain;charset=\"windows-1252\"" names windows-1252.
            QStringDecoder named(format.mid(charset + 8).trimmed().remove(u'"').toLatin1().constData());
            // A UTF-8 charset, an unknown name or a failed decode all fall through to the
            // UTF-8-or-Windows-1252 decoding below.
            if (named.isValid() && qstrcmp(named.name(), "UTF-8") != 0) {
                const QString text = named(bytes);
                if (!named.hasError())
                    return text;
            }
        }
        return Windows1252::DecodeUtf8OrWindows1252(bytes);
    }
    return data->text();
}

void QtDesktopService::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

bool QtDesktopService::ShellOpen(const QString& target) {
    // An address or a file is handed to the desktop as a URL; no command line is ever built from it.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl::fromUserInput(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

// Screens present now have their bounds followed here; later screens are followed as they are
// added, which also emits MonitorsChanged. Without a QGuiApplication the add, remove and
// primary-change signals are not connected.
QtSystemInfo::QtSystemInfo() {
    const auto follow = [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, &ISystemInfo::MonitorsChanged);
    };
    for (QScreen* screen : QGuiApplication::screens())
        follow(screen);
    auto* app = qGuiApp;
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this, follow](QScreen* screen) {
        follow(screen);
        emit MonitorsChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ISystemInfo::MonitorsChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &ISystemInfo::MonitorsChanged);
}

// The primary screen is put first so index 0 keeps the interface's promise; the list is empty when
// Qt reports no screen.
QVector<QRect> QtSystemInfo::Monitors() const {
    QVector<QRect> monitors;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        monitors << primary->geometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            monitors << screen->geometry();
    return monitors;
}

int QtSystemInfo::WheelScrollLines() const {
    return QApplication::wheelScrollLines();
}

int QtSystemInfo::DragThreshold() const {
    return QApplication::startDragDistance();
}
