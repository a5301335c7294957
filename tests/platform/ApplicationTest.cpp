/*
 * Checks that errors escaping event handling reach the error report and leave the program running,
 * and that clipboard text is decoded according to its format. The error tests each build a
 * ScriptedServices, whose Messages.Errors collects the reported texts that the tests compare in
 * order. The reentrance test swaps in its own message service through ScopedServices. The
 * clipboard test puts raw bytes under a MIME format on the system clipboard and reads them back
 * through QtDesktopService.
 */
#include "platform/Exception.h"
#include "platform/Guarded.h"
#include "platform/QtServices.h"
#include "tests/support/ScriptedServices.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// An object whose own event handling fails.
class Failing : public QObject {
public:
    // Only QEvent::User events throw; every other event goes to QObject::event, so otherwise the
    // object behaves as a plain QObject.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw Exception(QStringLiteral("Unable to set New Record"));
        return QObject::event(event);
    }
};

} // namespace

TEST(Application, AnErrorThatAHandlerLetsThroughIsReportedAndTheProgramGoesOn) {
    ScriptedServices services;
    QPushButton button(QStringLiteral("Go"));
    int clicks = 0;
    // The slot's first call throws the program's Exception and the second a std::runtime_error, so
    // the test expects both kinds to be caught and reported by their text, the standard one by its
    // what() message.
    QObject::connect(&button, &QPushButton::clicked, &button, Guarded([&clicks] {
        if (++clicks == 1)
            throw Exception(QStringLiteral("Unable to set New Record"));
        throw std::runtime_error("disk full");
    }));
    button.show();
    // The second click checks that the button still reaches the slot after the first error, which
    // is why clicks must end at 2 rather than 1.
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2) << "the button still works after the first error";
    EXPECT_EQ(services.Messages.Errors,
              (QStringList{QStringLiteral("Unable to set New Record"), QStringLiteral("disk full")}));
}

TEST(Application, TheEventDispatchReportsWhatAnEventHandlerLetsThrough) {
    ScriptedServices services;
    Failing failing;
    QEvent event(QEvent::User);
    // sendEvent returns false because the handler never returned true; the test expects the
    // dispatch to swallow the exception and report its text.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    EXPECT_EQ(services.Messages.Errors, QStringList{QStringLiteral("Unable to set New Record")});
}

// An error raised while the error report is on screen (a repaint under the box, say) does not stack a
// second box on the first; once the box is closed, the next error is reported again.
TEST(Application, AnErrorDuringTheErrorReportIsNotShownOnTopOfIt) {
    class Reentering final : public IMessageService {
    public:
        void ShowMessage(const QString&) override {}
        // The first report raises and reports a second error while still inside ShowError; the
        // test expects that nested report to be dropped rather than appended to Errors.
        void ShowError(const QString& text) override {
            Errors << text;
            if (Errors.size() == 1) {
                try {
                    throw Exception(QStringLiteral("raised under the box"));
                } catch (...) {
                    ReportCurrentException();
                }
            }
        }
        bool Confirm(const QString&, ConfirmButtons) override { return false; }
        Answer Ask(const QString&) override { return Answer::Cancel; }
        QStringList Errors;
    } messages;
    ScriptedServices services;
    // Installs the reentering message service and takes the other services from the scripted ones;
    // being declared after services, it is destroyed before them.
    ScopedServices installed(PlatformServices{&messages, &services.Styles, &services.Dialogs,
                                              &services.Desktop, &services.System});
    // ReportCurrentException is called inside a catch block, where an exception is in flight.
    const auto fail = [](const char* text) {
        try {
            throw Exception(QString::fromLatin1(text));
        } catch (...) {
            ReportCurrentException();
        }
    };
    // The second failure comes after the first ShowError has returned, so it must be reported, and
    // Errors ends as first, then second.
    fail("first");
    fail("second");
    EXPECT_EQ(messages.Errors, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

// Programs of the Western European code page put its bytes on the clipboard as plain text.
TEST(Clipboard, PlainTextIsReadAsUtf8OrElseAsTheWesternCodePage) {
    // Bytes with no charset that are not valid UTF-8 (the first case) are expected as Western code
    // page text. Valid UTF-8 is read as UTF-8, an explicit utf-8 charset drops the leading byte
    // order mark, and an explicit ISO-8859-1 charset is honoured.
    const struct {
        const char* Format;
        QByteArray Bytes;
        QString Text;
    } cases[] = {
        {"text/plain",
         QByteArray("Caf\xE9 \x93"
                    "Amazing\x94 \x80"),
         QStringLiteral("Café “Amazing” €")},
        {"text/plain", QByteArray("Caf\xC3\xA9"), QStringLiteral("Café")},
        {"text/plain;charset=utf-8",
         QByteArray("\xEF\xBB\xBF"
                    "Caf\xC3\xA9"),
         QStringLiteral("Café")},
        {"text/plain;charset=ISO-8859-1", QByteArray("Caf\xE9"), QStringLiteral("Café")},
    };
    QtDesktopService desktop;
    for (const auto& c : cases) {
        // The clipboard takes ownership of the data it is given, so a fresh QMimeData is made for
        // each case.
        auto* data = new QMimeData;
        data->setData(QLatin1String(c.Format), c.Bytes);
        QGuiApplication::clipboard()->setMimeData(data);
        EXPECT_EQ(desktop.ClipboardText(), c.Text) << c.Format << ' ' << c.Bytes.toStdString();
    }
    // A round trip through the service's own setter must keep non-ASCII text unchanged.
    desktop.SetClipboardText(QStringLiteral("Grüße"));
    EXPECT_EQ(desktop.ClipboardText(), QStringLiteral("Grüße"));
}
