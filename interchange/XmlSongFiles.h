#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// Helpers the readers of XML song files share.
namespace XmlSongFiles {

// The bytes start, after a byte-order mark and blanks, like an XML document.
bool LooksLikeXml(const QByteArray& data);
// The local name of the root element; empty when there is none or the XML breaks before it.
QString RootName(const QByteArray& data);
// "line 3: <the parser's reason>", for a document that is not well-formed.
QString ErrorText(const QXmlStreamReader& xml);
// The text of the current element and all inside it; the reader ends on its end element.
QString ElementText(QXmlStreamReader& xml);

} // namespace XmlSongFiles
