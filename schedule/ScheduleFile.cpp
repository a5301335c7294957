#include "schedule/ScheduleFile.h"

#include "platform/Exception.h"
#include "platform/FileSaving.h"
#include "platform/Windows1252.h"
#include "schedule/ScheduleEntry.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Schedules are typed and pasted text: a character below the space other than a tab, a line or page break
// is a sign of a picture, a video or some other file picked by mistake.
bool holdsBinary(const QString& entry) {
    return std::any_of(entry.cbegin(), entry.cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n' && c != u'\v' && c != u'\f';
    });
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
    const QString shown = QDir::toNativeSeparators(fileName);
    const auto notASchedule = [&shown](const QString& why) {
        return Exception(QStringLiteral("The file \"%1\" is not a schedule file: %2").arg(shown, why));
    };
    const auto cannotOpen = [&shown](const QString& why) {
        return Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(shown, why));
    };
    // Opened without waiting, so a pipe or a device never holds the window up; only a regular file is read.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw cannotOpen(FileSaving::ReasonFor(errno));
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw cannotOpen(file.errorString());
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw notASchedule(QStringLiteral("it is not a regular file."));
    if (status.st_size > MaxBytes)
        throw notASchedule(QStringLiteral("at %1 MB it is far larger than any schedule.")
                               .arg(status.st_size / (1024 * 1024)));
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Cannot read file \"%1\". %2").arg(shown, file.errorString()));
    if (bytes.size() > MaxBytes)
        throw notASchedule(QStringLiteral("it is far larger than any schedule."));
    QStringList entries = Decode(bytes, fileName);
    // Loading anything else would empty the schedule without a word.
    if (entries.isEmpty() && !bytes.isEmpty())
        throw notASchedule(QStringLiteral("it holds no entry (no line \"EOF\")."));
    if (std::any_of(entries.cbegin(), entries.cend(), holdsBinary))
        throw notASchedule(QStringLiteral("it is not text."));
    return entries;
}

void Write(const QString& fileName, const QStringList& entries) {
    FileSaving::WriteWhole(fileName, Encode(entries));
}

} // namespace ScheduleFile
