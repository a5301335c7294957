/*
 * Keeps the alert options and a list of recent alert texts, newest first, and stores them as one
 * JSON object. Read falls back to defaults for an unnamed, unreadable or oversized file and for
 * absent keys.
 */
#include "presentation/AlertHistory.h"

#include "platform/FileSaving.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Collapsing whitespace makes texts that differ only in spacing count as one; a repeat moves to
// the front instead of appearing twice, and the list is cut to Kept entries.
void AlertSettings::Remember(const QString& text) {
    const QString line = text.simplified();
    if (line.isEmpty())
        return;
    Recent.removeAll(line);
    Recent.prepend(line);
    while (Recent.size() > Kept)
        Recent.removeLast();
}

AlertSettings AlertSettings::Read(const QString& fileName) {
    AlertSettings settings;
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024)
        return settings;
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray recent = stored.value(QStringLiteral("recent")).toArray();
    // Read from back to front, so each Remember prepends an older entry first and the stored order
    // is kept; blanks and duplicates are dropped and Kept applies.
    for (auto it = recent.end(); it != recent.begin();)
        settings.Remember((--it)->toString());
    const int seconds = stored.value(QStringLiteral("seconds")).toInt(DefaultSeconds);
    // Zero or negative seconds fall back to DefaultSeconds, as does a value that is not a number.
    settings.Seconds = seconds > 0 ? seconds : DefaultSeconds;
    settings.UntilCleared = stored.value(QStringLiteral("untilCleared")).toBool();
    settings.AtTop = stored.value(QStringLiteral("atTop")).toBool();
    return settings;
}

void AlertSettings::Write(const QString& fileName) const {
    const QJsonObject stored{{QStringLiteral("recent"), QJsonArray::fromStringList(Recent)},
                             {QStringLiteral("seconds"), Seconds},
                             {QStringLiteral("untilCleared"), UntilCleared},
                             {QStringLiteral("atTop"), AtTop}};
    FileSaving::WriteWhole(fileName, QJsonDocument(stored).toJson());
}
