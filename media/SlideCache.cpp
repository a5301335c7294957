/*
 * Keeps converted presentations as PDF files in one folder, each named by the SHA-256 hex digest
 * of the source file's bytes, so renamed copies share one entry. KeyOf gives the key, Has and
 * PdfPath look it up, and Store moves a freshly converted PDF into place. ConverterArguments
 * builds the command line of the converter that produces that PDF.
 */
#include "media/SlideCache.h"

#include "platform/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

TSlideCache::TSlideCache(QString folder) : FFolder(std::move(folder)) {}

QString TSlideCache::DefaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/slides");
}

bool TSlideCache::NeedsConversion(const QString& file) {
    // Only the last suffix counts, in any letter case: "Talk.PDF" needs no conversion, while
    // "talk.pdf.pptx" or a file with no suffix does.
    return QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0;
}

QString TSlideCache::KeyOf(const QString& file) {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(file, input.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&input))
        throw Exception(QStringLiteral("Cannot read \"%1\": %2").arg(file, input.errorString()));
    // The 32-byte digest becomes 64 lowercase hex characters, which PdfPath turns into "<key>.pdf"
    // inside the folder.
    return QString::fromLatin1(hash.result().toHex());
}

QString TSlideCache::PdfPath(const QString& key) const {
    return FFolder + QLatin1Char('/') + key + QStringLiteral(".pdf");
}

bool TSlideCache::Has(const QString& key) const {
    return QFileInfo(PdfPath(key)).isFile();
}

QString TSlideCache::Store(const QString& pdf, const QString& key) const {
    // QFile::rename does not replace an existing file, so a second conversion of the same content
    // fails to rename; that still counts as success when the cached PDF is already there.
    const QString target = PdfPath(key);
    // Another conversion of the same content may have finished first; its PDF is as good.
    if (!QFile::rename(pdf, target) && !Has(key))
        throw Exception(QStringLiteral("Cannot keep the converted slides in \"%1\".").arg(FFolder));
    return target;
}

QString TSlideCache::ProfileUrl() const {
    return QUrl::fromLocalFile(FFolder + QStringLiteral("/profile")).toString();
}

QStringList ConverterArguments(const QString& profileUrl, const QString& outFolder, const QString& file) {
    return {QStringLiteral("-env:UserInstallation=") + profileUrl,
            QStringLiteral("--headless"),
            QStringLiteral("--convert-to"),
            QStringLiteral("pdf"),
            QStringLiteral("--outdir"),
            outFolder,
            file};
}
