#pragma once

#include "platform/help/ChmArchive.h"

#include <QList>
#include <QMainWindow>

class QTreeWidget;

namespace help {

class HelpBrowser;

// One topic of a help file's table of contents (its .hhc sitemap): the title, the page and how deep it stands.
struct ContentsEntry {
    QString name;
    QString local;
    int depth = 0;
};

// The topics of a contents file in their order.
QList<ContentsEntry> ParseContents(const QByteArray& hhc);

// The help viewer: one window per compiled help file, with back, forward and home ("Startseite": the file's
// start page, or the text of a text window), the file's table of contents beside the page, and Escape and
// Ctrl+W to close it.
class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    ~HelpWindow() override;

    bool openFile(const QString& chmFile);
    void showTopic(const QString& page);
    // Shows a text file (UTF-8) as it stands; false when it cannot be read.
    bool openTextFile(const QString& file);

    HelpBrowser* browser() const { return m_browser; }
    QString fileName() const { return m_file; }
    // The table of contents; null when the file has none.
    QTreeWidget* contents() const { return m_contents; }
    // Back to the start page.
    void showHome();

private:
    void buildContents();

    ChmArchive m_archive;
    HelpBrowser* m_browser = nullptr;
    QTreeWidget* m_contents = nullptr;
    QString m_file;
    QString m_home;
    // The text of a text window, which "Startseite" shows again.
    QString m_text;
};

} // namespace help
