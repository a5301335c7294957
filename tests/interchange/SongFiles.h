#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// Song files the interchange tests write for themselves.
namespace SongFiles {

// Writes the bytes to folder/name (making folders on the way) and gives the path.
QString Write(const QString& folder, const QString& name, const QByteArray& bytes);

// A .zip archive of the named files; deflated when deflate is set, else stored.
QByteArray Zip(const std::vector<std::pair<QString, QByteArray>>& files, bool deflate = true);

// An OpenLyrics 0.9 file with the song namespace, one title, the verses as name/lines pairs
// (lines joined with <br/>) and the verse order.
QByteArray OpenLyrics(const QString& title, const std::vector<std::pair<QString, QString>>& verses,
                      const QString& order = {});

// A small OpenLP song library: the tables OpenLP 2.x/3.x keeps songs in, with songs made from
// (title, lyrics XML, verse order, copyright, ccli, authors).
struct OpenLPSong {
    QString Title;
    QString Lyrics;
    QString Order;
    QString Copyright;
    QString Ccli;
    QStringList Authors;
    QString Book;
    QString Entry;
    QString Topic;
};
void WriteOpenLPLibrary(const QString& file, const std::vector<OpenLPSong>& songs);

// Every row of the song table and the key counter, as text: equal before and after means unchanged.
QString Snapshot(const QString& libraryFile);

} // namespace SongFiles
