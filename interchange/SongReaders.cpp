/*
 * Picks the reader for a file's bytes and reads the file through it. All builds the six readers
 * once and keeps them for the program's life; For asks them in that order and returns the first
 * that recognises the file; Read adds the empty-file check and the reasons given when no reader
 * fits.
 */
#include "interchange/ChordProReader.h"
#include "interchange/OpenLPReader.h"
#include "interchange/OpenLyricsReader.h"
#include "interchange/OpenSongReader.h"
#include "interchange/PlainTextReader.h"
#include "interchange/SongReader.h"
#include "interchange/SongSelectReader.h"
#include "interchange/XmlSongFiles.h"

namespace SongReaders {

const std::vector<std::unique_ptr<SongReader>>& All() {
    // Built on the first call only; the order here is the order of asking, so a looser reader
    // placed earlier would take files meant for a stricter one.
    static const std::vector<std::unique_ptr<SongReader>> readers = [] {
        std::vector<std::unique_ptr<SongReader>> list;
        list.push_back(std::make_unique<OpenLPReader>());
        list.push_back(std::make_unique<OpenLyricsReader>());
        list.push_back(std::make_unique<OpenSongReader>());
        list.push_back(std::make_unique<ChordProReader>());
        list.push_back(std::make_unique<SongSelectReader>());
        list.push_back(std::make_unique<PlainTextReader>());
        return list;
    }();
    return readers;
}

const SongReader* For(const SongFile& file) {
    const bool xml = XmlSongFiles::LooksLikeXml(file.Data);
    for (const auto& reader : All()) {
        // An XML document is never read as typed text.
        if (xml && dynamic_cast<const PlainTextReader*>(reader.get()))
            break;
        if (reader->Recognises(file))
            return reader.get();
    }
    return nullptr;
}

ReadResult Read(const SongFile& file) {
    if (file.Data.isEmpty())
        throw ImportError(QStringLiteral("the file is empty"));
    const SongReader* reader = For(file);
    if (!reader) {
        if (XmlSongFiles::LooksLikeXml(file.Data)) {
            const QString root = XmlSongFiles::RootName(file.Data);
            throw ImportError(
                root.isEmpty()
                    ? QStringLiteral("not a song file: the XML breaks before its first element")
                    : QStringLiteral("not a song file: an XML document <%1> of no known format").arg(root));
        }
        throw ImportError(QStringLiteral("not a song file of a known format"));
    }
    return reader->Read(file);
}

} // namespace SongReaders
