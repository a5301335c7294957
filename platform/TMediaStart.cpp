#include "platform/TMediaStart.h"

#include "platform/Guarded.h"
#include "platform/TMediaPlayer.h"

#include <QLibrary>
#include <QLibraryInfo>
#include <QThreadPool>
#include <QTimer>

TMediaStart::TMediaStart(QList<TMediaPlayer*> players, QObject* parent) : QObject(parent) {
    for (TMediaPlayer* player : players)
        FPlayers << player;
}

void TMediaStart::Need() {
    if (FNeeded)
        return;
    FNeeded = true;
    QPointer<TMediaStart> self(this);
    QThreadPool::globalInstance()->start([self] {
        WarmUp();
        // Back on the user-interface thread, unless the windows have gone meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->MakeNextPlayer();
            },
            Qt::QueuedConnection);
    });
}

void TMediaStart::MakeNextPlayer() {
    while (!FPlayers.isEmpty() && (!FPlayers.first() || FPlayers.first()->HasPlayer()))
        FPlayers.removeFirst();
    if (FPlayers.isEmpty()) {
        emit PlayersMade();
        return;
    }
    const QPointer<TMediaPlayer> player = FPlayers.takeFirst();
    ReportErrors([&] { player->Player(); });
    // One player in each turn, so the window paints and takes input in between.
    QTimer::singleShot(0, this, [this] { MakeNextPlayer(); });
}

void TMediaStart::WarmUp() {
    // GStreamer reads its registry in gst_init and loads a plugin with the first element made from it; done
    // here, the media backend later finds it all in place. Reached by name, so the program does not need
    // GStreamer to build or to run.
    QLibrary gstreamer(QStringLiteral("gstreamer-1.0"), 0);
    if (gstreamer.load()) {
        using Init = void (*)(int*, char***);
        using Make = void* (*)(const char*, const char*);
        using Ref = void* (*)(void*);
        using Unref = void (*)(void*);
        const auto init = reinterpret_cast<Init>(gstreamer.resolve("gst_init"));
        const auto make = reinterpret_cast<Make>(gstreamer.resolve("gst_element_factory_make"));
        const auto sink = reinterpret_cast<Ref>(gstreamer.resolve("gst_object_ref_sink"));
        const auto unref = reinterpret_cast<Unref>(gstreamer.resolve("gst_object_unref"));
        if (init && make && sink && unref) {
            init(nullptr, nullptr);
            // The elements a player's pipeline is built of, and those that open and decode a file.
            for (const char* name :
                 {"pipeline",      "uridecodebin", "decodebin",      "typefind",   "qtdemux",
                  "matroskademux", "avdec_h264",   "input-selector", "queue",      "tee",
                  "identity",      "audioconvert", "audioresample",  "volume",     "autoaudiosink",
                  "alsasink",      "pulsesink",    "videoconvert",   "videoscale", "videoflip",
                  "videobalance",  "appsink",      "fakesink"}) {
                if (void* element = make(name, nullptr))
                    unref(sink(element));
            }
        }
    }
    // Qt's media backend with the libraries it links; loaded again by Qt, it is already in memory.
    QLibrary backend(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                     QStringLiteral("/multimedia/libgstreamermediaplugin"));
    backend.load();
}
