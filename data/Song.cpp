/*
 * Defines the song table's column list and builds its CREATE TABLE statement from that same list.
 */
#include "data/Song.h"

namespace SongTable {

const QStringList& Columns() {
    static const QStringList columns{QStringLiteral("ID"),      QStringLiteral("Name"),
                                     QStringLiteral("Label"),   QStringLiteral("Author"),
                                     QStringLiteral("Licence"), QStringLiteral("Copyright"),
                                     QStringLiteral("Verses"),  QStringLiteral("Background")};
    return columns;
}

QString CreateStatement() {
    // ID is the integer key and every other column is TEXT, giving CREATE TABLE Songs (ID INTEGER
    // PRIMARY KEY, Name TEXT, ..., Background TEXT).
    QStringList definitions{QStringLiteral("ID INTEGER PRIMARY KEY")};
    for (const QString& column : Columns().mid(1))
        definitions << column + QStringLiteral(" TEXT");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(Name, definitions.join(QStringLiteral(", ")));
}

} // namespace SongTable
