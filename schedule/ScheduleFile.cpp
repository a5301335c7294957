#include "schedule/ScheduleFile.h"

#include "platform/Exception.h"
#include "schedule/ScheduleEntry.h"
#include "schedule/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace ScheduleFile {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

bool isLineBreak(QChar c) {
    return c == u'\r' || c == u'\n';
}

// "EOF" followed by `blanks` or more blanks and nothing else.
bool isEndLike(QStringView line, qsizetype blanks) {
    if (line.size() < 3 + blanks || !line.startsWith(ScheduleEntry::EndLine))
        return false;
    for (qsizetype i = 3; i < line.size(); ++i)
        if (line[i] != u' ')
            return false;
    return true;
}

// Calls visit(line, end) for every line of the text, where end is the position of the line's break (or
// the end of the text). A break at the very end starts no further line.
template <typename Visit> void forEachLine(QStringView text, Visit visit) {
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && !isLineBreak(text[end]))
            ++end;
        visit(text.mid(start, end - start), end);
        if (end < size && text[end] == u'\r' && end + 1 < size && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}

void appendEntry(QString& out, QStringView entry) {
    // The entry's own last line "EOF" ends it in the file; everything before it is words.
    qsizetype lastLine = entry.size();
    while (lastLine > 0 && !isLineBreak(entry[lastLine - 1]))
        --lastLine;
    const bool ended = entry.mid(lastLine) == ScheduleEntry::EndLine;
    const QStringView body = ended ? entry.left(lastLine) : entry;
    qsizetype copied = 0;
    forEachLine(body, [&](QStringView line, qsizetype end) {
        if (line.startsWith(u'E') && isEndLike(line, 0)) {
            out += body.mid(copied, end - copied);
            out += u' ';
            copied = end;
        }
    });
    out += body.mid(copied);
    if (!ended) // an entry always ends in the file, so it comes back as one entry
        out += body.isEmpty() || isLineBreak(body.back()) ? ScheduleEntry::EndLine : ScheduleEntry::Ending;
    else
        out += ScheduleEntry::EndLine;
    out += LineBreak;
}

QString decodeText(const QByteArray& bytes, const QString& fileName) {
    const auto invalid = [&fileName](const char* encoding) {
        return Exception(QStringLiteral("The file \"%1\" is not a schedule file: its text is not valid %2.")
                             .arg(QDir::toNativeSeparators(fileName), QLatin1String(encoding)));
    };
    const auto decode = [&](QStringConverter::Encoding encoding, qsizetype bom, const char* name) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        QString text = decoder(QByteArrayView(bytes).sliced(bom));
        if (decoder.hasError())
            throw invalid(name);
        return text;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringConverter::Utf8, 3, "UTF-8");
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        if (bytes.size() % 2 != 0)
            throw invalid("UTF-16");
        return decode(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, 2,
                      "UTF-16");
    }
    return Windows1252::Decode(bytes);
}

} // namespace

QString WithDefaultExtension(const QString& chosenName) {
    const qsizetype nameStart = chosenName.lastIndexOf(u'/') + 1;
    if (chosenName.indexOf(u'.', nameStart) >= 0)
        return chosenName;
    return chosenName + QStringLiteral(".sch");
}

QByteArray Encode(const QStringList& entries) {
    qsizetype size = 0;
    for (const QString& entry : entries)
        size += entry.size() + 8;
    QString text;
    text.reserve(size);
    for (const QString& entry : entries)
        appendEntry(text, entry);
    if (std::optional<QByteArray> western = Windows1252::TryEncode(text))
        return *western;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList Decode(const QByteArray& bytes, const QString& fileName) {
    const QString text = decodeText(bytes, fileName);
    QStringList entries;
    QString entry;
    forEachLine(text, [&](QStringView line, qsizetype) {
        if (line == ScheduleEntry::EndLine) {
            entry += ScheduleEntry::EndLine;
            entries << entry;
            entry.clear();
            return;
        }
        entry += isEndLike(line, 1) ? line.chopped(1) : line;
        entry += LineBreak;
    });
    return entries;
}

QStringList Read(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()));
    return Decode(bytes, fileName);
}

void Write(const QString& fileName, const QStringList& entries) {
    const QByteArray bytes = Encode(entries);
    QSaveFile file(fileName);
    const auto failed = [&file, &fileName](const char* what) {
        return Exception(
            QStringLiteral("Cannot %1 file \"%2\". %3")
                .arg(QLatin1String(what), QDir::toNativeSeparators(fileName), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed("create");
    if (file.write(bytes) != bytes.size()) {
        const Exception error = failed("write");
        file.cancelWriting();
        throw error;
    }
    if (!file.commit())
        throw failed("write");
}

} // namespace ScheduleFile
