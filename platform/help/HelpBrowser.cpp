/*
 * Serves a QTextBrowser's resources from a ChmArchive for "chm:" URLs. The path is resolved
 * case-insensitively when the exact name is missing. HTML and style sheets are decoded to text and
 * other resources come back as bytes. A missing page gets a note from string 2091. Web and mail
 * links go to the desktop instead of the browser.
 */
#include "platform/help/HelpBrowser.h"

#include "platform/help/ChmArchive.h"
#include "resources/StringTable.h"

#include <QDesktopServices>
#include <QStringDecoder>

namespace help {

HelpBrowser::HelpBrowser(const ChmArchive& archive, QWidget* parent) : QTextBrowser(parent), m_archive(archive) {
    setOpenLinks(true);
    // With external links off, every clicked link passes through setSource, so doSetSource gets to
    // route web and mail links.
    setOpenExternalLinks(false);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != u"chm")
        return QTextBrowser::loadResource(type, name);
    QString path = name.path();
    if (!m_archive.contains(path)) {
        // Topic names are not case-sensitive in compiled help.
        for (const QString& file : m_archive.files()) {
            // Names from files() begin with "/", so the path gets one for the comparison;
            // "inhalt.htm" then finds "/Inhalt.htm".
            if (file.compare(path.startsWith(u'/') ? path : u'/' + path, Qt::CaseInsensitive) == 0) {
                path = file;
                break;
            }
        }
    }
    const QByteArray data = m_archive.read(path);
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        if (data.isEmpty() && type == QTextDocument::HtmlResource) {
            // The name drops the URL path's leading "/" and is HTML-escaped before it fills the
            // string's placeholder.
            QString note = resources::LoadString(2091).arg(name.path().mid(1).toHtmlEscaped());
            // A help file without "Inhalt.htm" (the first steps) links to its own start page.
            if (!m_home.isEmpty())
                note.replace(QLatin1String("href=\"Inhalt.htm\""),
                             QStringLiteral("href=\"%1\"").arg(m_home.toHtmlEscaped()));
            return note;
        }
        // Takes the charset from a byte-order mark or a meta tag in the page, else falls back to
        // UTF-8.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        return QString(decoder(data));
    }
    // Pictures and other resources come back as raw bytes, empty when missing.
    return data;
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    const QString scheme = name.scheme();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") {
        QDesktopServices::openUrl(name);
        return;
    }
    QTextBrowser::doSetSource(name, type);
}

} // namespace help
