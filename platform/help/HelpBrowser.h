#pragma once

#include <QTextBrowser>

namespace help {

class ChmArchive;

// A text browser that takes its pages and pictures out of a compiled help file. Pages are addressed as
// "chm:/Name.htm"; links inside the archive resolve against the page, links to the web or to mail go to the
// desktop's browser.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(const ChmArchive& archive, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
    // The start page that the note on a missing page links to (the main file's "Inhalt.htm" by default).
    void setHome(const QString& page) { m_home = page; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;

private:
    const ChmArchive& m_archive;
    QString m_home;
};

} // namespace help
