#pragma once

#include <QString>
#include <QStringList>

// How the alert window was left: the alerts sent last, newest first, and the duration and place chosen.
// Kept between starts in a small file, since the same notices come back week after week.
struct AlertSettings {
    static constexpr int Kept = 10;
    static constexpr int DefaultSeconds = 20;
    QStringList Recent;
    int Seconds = DefaultSeconds;
    bool UntilCleared = false;
    bool AtTop = false;
    bool operator==(const AlertSettings&) const = default;

    // The text becomes the newest; an earlier copy of it goes, and only the Kept newest stay.
    void Remember(const QString& text);
    // A missing or unreadable file gives the defaults.
    static AlertSettings Read(const QString& fileName);
    // Throws Exception naming the file when it cannot be written.
    void Write(const QString& fileName) const;
};
