/*
 * Reads and writes the program's configuration file through QSettings, using a line format of its
 * own that is registered once under the name "conf". The connection string sits at the top level
 * under ConnectionString, and the remote options sit in a Remote section as text. A missing file
 * makes the readers return an empty string or default options. The writers create the file's
 * folder first and throw Exception when that or the write fails.
 */
#include "data/ConnectionConfig.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>

namespace ConnectionConfig {

namespace {

const QString Key = QStringLiteral("ConnectionString");

// Qt's own INI reader takes ";" for the start of a comment and "," for a list separator, and a connection
// string is full of both. This format keeps a value as the whole rest of its line; a value in double
// quotes (as Qt writes one) loses its quotes and backslash escapes.
QString unquote(const QString& value) {
    // A value shorter than two characters, or not wrapped in double quotes at both ends, comes
    // back unchanged.
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value;
    QString plain;
    for (qsizetype i = 1; i < value.size() - 1; ++i) {
        // A backslash keeps the character after it, so the quoted value "x\"y" gives x"y; a
        // backslash right before the closing quote stays as it is.
        if (value[i] == u'\\' && i + 1 < value.size() - 1)
            ++i;
        plain += value[i];
    }
    return plain;
}

bool readConf(QIODevice& device, QSettings::SettingsMap& map) {
    QTextStream in(&device);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // ';' and '#' start a comment only at the start of a line; a ';' later in a line stays
        // part of the value.
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const auto equals = line.indexOf(u'=');
        // A line without '=' or with an empty key is skipped.
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Keys under [General] or before any section are top-level. Other keys become section/key,
        // so Port under [Remote] is read as Remote/Port, the name ReadRemote asks for.
        const QString fullKey =
            section.isEmpty() || section == QLatin1String("General") ? key : section + u'/' + key;
        // A later duplicate key replaces an earlier one.
        map.insert(fullKey, unquote(line.mid(equals + 1).trimmed()));
    }
    // Always reports success, so a malformed line never turns into a QSettings format error.
    return true;
}

bool writeConf(QIODevice& device, const QSettings::SettingsMap& map) {
    QTextStream out(&device);
    out << "[General]\n";
    for (auto it = map.begin(); it != map.end(); ++it)
        if (!it.key().contains(u'/'))
            out << it.key() << '=' << it.value().toString() << '\n';
    // Keys of other sections are someone's settings too: they are written back under their section.
    QString section;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const auto slash = it.key().indexOf(u'/');
        if (slash < 0)
            continue;
        // The map is sorted by key, so all keys of one section come together and each section
        // header is written once.
        if (it.key().left(slash) != section) {
            section = it.key().left(slash);
            out << "\n[" << section << "]\n";
        }
        // Values are written as plain text with no quoting; readConf reads them back as the whole
        // rest of the line.
        out << it.key().mid(slash + 1) << '=' << it.value().toString() << '\n';
    }
    return out.status() == QTextStream::Ok;
}

QSettings::Format confFormat() {
    // Registered on the first call only; every later call reuses the same format id.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), readConf, writeConf);
    return format;
}

} // namespace

QString DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quiremark/quiremark.conf");
}

QString ReadConnectionString(const QString& configPath) {
    // A missing file gives an empty string without creating the file.
    if (!QFileInfo::exists(configPath))
        return {};
    const QSettings settings(configPath, confFormat());
    return settings.value(Key).toString();
}

// The path goes last and as it is: a ";" in it is read as part of the path.
QString ConnectionStringFor(const QString& databaseFile) {
    // For example, /data/q.db gives DriverID=SQLite;Database=/data/q.db.
    return QStringLiteral("DriverID=SQLite;Database=") + databaseFile;
}

void WriteDatabasePath(const QString& databaseFile, const QString& configPath) {
    WriteConnectionString(ConnectionStringFor(databaseFile), configPath);
}

void WriteConnectionString(const QString& connectionString, const QString& configPath) {
    // Creates the file's folder, with any missing parents, before QSettings writes into it.
    if (!QDir().mkpath(QFileInfo(configPath).absolutePath()))
        throw Exception(QStringLiteral("Cannot create the folder of %1.").arg(configPath));
    QSettings settings(configPath, confFormat());
    settings.setValue(Key, connectionString);
    // sync writes at once, so a failure shows in status() here rather than going unseen when the
    // settings object is destroyed.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot write %1.").arg(configPath));
}

QString RemoteOptions::Problem() const {
    // The PIN must be digits only, from 4 to 8 of them: "0123" passes, while "123" and "12a4"
    // fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4,8}$"));
    if (!digits.match(Pin).hasMatch())
        return QStringLiteral("The remote needs a PIN of 4 to 8 digits.");
    if (Port < 1024 || Port > 65535)
        return QStringLiteral("The remote's port must be a number from 1024 to 65535.");
    // An empty string means the options are usable.
    return {};
}

RemoteOptions ReadRemote(const QString& configPath) {
    RemoteOptions options;
    if (!QFileInfo::exists(configPath))
        return options;
    const QSettings settings(configPath, confFormat());
    // Only the text "true", in any letter case, counts as on; a missing key or any other text
    // counts as off.
    const auto flag = [&settings](const char* key) {
        return settings.value(QStringLiteral("Remote/") + QLatin1String(key))
                   .toString()
                   .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    options.Enabled = flag("Enabled");
    options.PublicStage = flag("PublicStage");
    bool isNumber = false;
    const int port = settings.value(QStringLiteral("Remote/Port")).toString().toInt(&isNumber);
    // A missing or non-numeric port falls back to DefaultPort; a number out of range is kept, and
    // Problem() reports it.
    options.Port = isNumber ? port : RemoteOptions::DefaultPort;
    // Trimmed, so spaces around the PIN in the file do not fail the digit check.
    options.Pin = settings.value(QStringLiteral("Remote/Pin")).toString().trimmed();
    return options;
}

void WriteRemote(const RemoteOptions& options, const QString& configPath) {
    if (!QDir().mkpath(QFileInfo(configPath).absolutePath()))
        throw Exception(QStringLiteral("Cannot create the folder of %1.").arg(configPath));
    QSettings settings(configPath, confFormat());
    // Booleans are written as the text true or false, which the flag reader in ReadRemote reads
    // back.
    const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    settings.setValue(QStringLiteral("Remote/Enabled"), text(options.Enabled));
    settings.setValue(QStringLiteral("Remote/Port"), QString::number(options.Port));
    settings.setValue(QStringLiteral("Remote/Pin"), options.Pin);
    settings.setValue(QStringLiteral("Remote/PublicStage"), text(options.PublicStage));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw Exception(QStringLiteral("Cannot write %1.").arg(configPath));
}

} // namespace ConnectionConfig
