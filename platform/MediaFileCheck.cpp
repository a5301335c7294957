#include "platform/MediaFileCheck.h"

#include <QFile>
#include <QtEndian>

namespace {

// The boxes an MP4, MOV or M4A file may begin with.
bool isBoxType(const QByteArray& type) {
    static const QList<QByteArray> first{"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "uuid"};
    return first.contains(type);
}

// Walks the top-level boxes of an ISO media file up to its index ("moov"); the player needs all of it.
QString isoMediaProblem(QFile& file) {
    const qint64 size = file.size();
    qint64 at = 0;
    while (at + 8 <= size) {
        if (!file.seek(at))
            return QStringLiteral("it cannot be read");
        const QByteArray header = file.read(16);
        if (header.size() < 8)
            return QStringLiteral("it cannot be read");
        qint64 boxSize = qFromBigEndian<quint32>(header.constData());
        const QByteArray type = header.mid(4, 4);
        if (boxSize == 1) {
            if (header.size() < 16)
                return QStringLiteral("it is incomplete");
            boxSize = static_cast<qint64>(qFromBigEndian<quint64>(header.constData() + 8));
        } else if (boxSize == 0) {
            boxSize = size - at; // the last box, up to the end of the file
        }
        if (boxSize < 8 || boxSize > size - at)
            return QStringLiteral("it is incomplete");
        if (type == "moov")
            return {};
        at += boxSize;
    }
    return QStringLiteral("it is incomplete");
}

} // namespace

QString MediaFileProblem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read");
    if (file.size() == 0)
        return QStringLiteral("the file is empty");
    const QByteArray head = file.read(8);
    if (head.size() == 8 && isBoxType(head.mid(4, 4)))
        return isoMediaProblem(file);
    return {};
}
