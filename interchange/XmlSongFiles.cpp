/*
 * XML helpers shared by the readers: a cheap test of the first bytes, the root element's name, and
 * error and text extraction from a QXmlStreamReader.
 */
#include "interchange/XmlSongFiles.h"

namespace XmlSongFiles {

bool LooksLikeXml(const QByteArray& data) {
    // Skips a UTF-8 byte-order mark, then spaces, tabs and line breaks.
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return i < data.size() && data[i] == '<';
}

QString RootName(const QByteArray& data) {
    if (!LooksLikeXml(data))
        return {};
    QXmlStreamReader xml(data);
    // Stops at the first start element; a parse error ends the loop and gives an empty name.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name().toString();
    return {};
}

QString ErrorText(const QXmlStreamReader& xml) {
    QString reason = xml.errorString();
    if (reason.endsWith(u'.'))
        reason.chop(1);
    return QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(reason);
}

QString ElementText(QXmlStreamReader& xml) {
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

} // namespace XmlSongFiles
