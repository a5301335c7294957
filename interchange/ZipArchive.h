#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// The files of a .zip archive (stored or deflated entries), read from its bytes.
namespace ZipArchive {

struct Entry {
    QString Name;
    QByteArray Data;
};

bool IsZip(const QByteArray& data);
// The archive's files, folders left out; throws ImportError for an archive that cannot be read.
std::vector<Entry> Files(const QByteArray& data);

} // namespace ZipArchive
