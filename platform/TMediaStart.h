#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class TMediaPlayer;

// Starts the media system when it is first needed rather than with the program: a service without audio
// or video never pays for it. What can be done away from the windows (loading GStreamer, reading its
// registry and loading the plugins the players use, loading Qt's media backend) is done on a worker
// thread; then the players are made on the user-interface thread, one in each turn of its event loop.
class TMediaStart : public QObject {
    Q_OBJECT
public:
    explicit TMediaStart(QList<TMediaPlayer*> players, QObject* parent = nullptr);

    // Begins the start the first time; later calls do nothing.
    void Need();
    bool IsNeeded() const { return FNeeded; }

    // Loads what the media system needs, touching no Qt object: safe on any thread, and more than once.
    static void WarmUp();

signals:
    // Every player is made.
    void PlayersMade();

private:
    void MakeNextPlayer();

    QList<QPointer<TMediaPlayer>> FPlayers;
    bool FNeeded = false;
};
