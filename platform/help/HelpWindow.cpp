/*
 * Builds the help viewer: a HelpBrowser reading from the window's own ChmArchive, a toolbar whose
 * back and forward follow the browser's history, and, when the archive has a .hhc sitemap, a
 * contents tree in a fixed left dock. openFile or openTextFile has to come first. showTopic then
 * uses the first page shown as home when the archive has no "Inhalt.htm". ParseContents flattens
 * the sitemap into entries with depths, and buildContents rebuilds the tree from them.
 */
#include "platform/help/HelpWindow.h"

#include "platform/help/HelpBrowser.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace help {

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Help stays beside the program: it neither keeps the program alive nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Closing deletes the window, so the QPointer that Help keeps for it turns null and the next
    // request for that file makes a fresh window.
    setAttribute(Qt::WA_DeleteOnClose, true);
    // The browser reads every page through a reference to m_archive, so it serves whatever file
    // openFile opens later.
    m_browser = new HelpBrowser(m_archive, this);
    setCentralWidget(m_browser);
    QToolBar* bar = addToolBar(QStringLiteral("Hilfe"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Zurück"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("Vorwärts"), m_browser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Startseite"), this, &HelpWindow::showHome);
    // Both buttons stay disabled until the browser's history signals report a step in that
    // direction.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The title follows each new page: the page's HTML title, or the file name when the page has
    // none.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QFileInfo(m_file).fileName() : title);
    });
    // Escape and Ctrl+W close the window, as the desktop's viewers do.
    auto* close = new QAction(QStringLiteral("Schließen"), this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
    // Window context lets the shortcuts work wherever the focus is in this window, the contents
    // tree included.
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
    resize(760, 620);
}

HelpWindow::~HelpWindow() = default;

bool HelpWindow::openFile(const QString& chmFile) {
    if (!m_archive.open(chmFile))
        return false;
    m_file = chmFile;
    // The start page of the main help file; a file without it starts on the page it was opened on.
    m_home = m_archive.contains(QStringLiteral("Inhalt.htm")) ? QStringLiteral("Inhalt.htm") : QString();
    m_browser->setHome(m_home);
    buildContents();
    return true;
}

bool HelpWindow::openTextFile(const QString& file) {
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly))
        return false;
    m_file = file;
    m_text = QString::fromUtf8(text.readAll());
    // The text is kept so that showHome can put it back after the browser has shown something
    // else.
    m_browser->setPlainText(m_text);
    setWindowTitle(QFileInfo(file).fileName());
    return true;
}

void HelpWindow::showTopic(const QString& page) {
    // Only the first topic becomes home, so a file without "Inhalt.htm" returns to the page it was
    // opened on.
    if (m_home.isEmpty()) {
        m_home = page;
        m_browser->setHome(m_home);
    }
    // The "chm:/" scheme sends the load to HelpBrowser::loadResource, which reads it from the
    // archive.
    m_browser->setSource(QUrl(QStringLiteral("chm:/") + page), QTextDocument::HtmlResource);
}

void HelpWindow::showHome() {
    // A text window has no archive, so home shows its text again.
    if (!m_archive.isOpen()) {
        m_browser->setPlainText(m_text);
        return;
    }
    if (!m_home.isEmpty())
        showTopic(m_home);
}

void HelpWindow::buildContents() {
    QString hhc;
    // The first .hhc in the archive's order is the one used.
    for (const QString& name : m_archive.files()) {
        if (name.endsWith(QLatin1String(".hhc"), Qt::CaseInsensitive)) {
            hhc = name;
            break;
        }
    }
    const QList<ContentsEntry> entries = hhc.isEmpty() ? QList<ContentsEntry>() : ParseContents(m_archive.read(hhc));
    // With no sitemap, or one without named entries, no dock is added and contents() stays null.
    if (entries.isEmpty())
        return;
    m_contents = new QTreeWidget;
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderHidden(true);
    m_contents->setColumnCount(1);
    QList<QTreeWidgetItem*> parents;
    // After each entry, parents holds depth + 1 items, and its last is the entry itself. A later
    // entry of depth e hangs under the item at index e - 1. For depths 0, 1, 1, 0: A is top-level
    // [A], B goes under A [A,B], C is cut back to [A] and goes under A [A,C], and D is cut to []
    // and is top-level.
    for (const ContentsEntry& entry : entries) {
        while (parents.size() > entry.depth)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.name);
        item->setData(0, Qt::UserRole, entry.local);
        while (parents.size() < entry.depth)
            parents.append(item);
        parents.append(item);
    }
    m_contents->expandAll();
    connect(m_contents, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const QString page = item->data(0, Qt::UserRole).toString();
        if (!page.isEmpty())
            showTopic(page);
    });
    // A single click opens the page as well, not only a double click or Enter.
    connect(m_contents, &QTreeWidget::itemClicked, m_contents, &QTreeWidget::itemActivated);
    auto* dock = new QDockWidget(QStringLiteral("Inhalt"), this);
    dock->setObjectName(QStringLiteral("HelpContentsDock"));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    dock->setWidget(m_contents);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    // The dock starts 240 units wide, and the window widens to 1000 to make room for it beside the
    // page.
    resizeDocks({dock}, {240}, Qt::Horizontal);
    resize(1000, height());
}

// Walks the sitemap's tokens in order. Each <ul> goes one level deeper and each </ul> one level
// up, and each <object> block becomes an entry at the current depth. depth starts at -1, so
// objects in the outermost list are at 0, and std::max puts any object before the first <ul> at 0.
QList<ContentsEntry> ParseContents(const QByteArray& hhc) {
    static const QRegularExpression token(
        QStringLiteral("(<\\s*ul\\b[^>]*>)|(<\\s*/\\s*ul\\s*>)|<\\s*object\\b[^>]*>(.*?)<\\s*/\\s*object\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression param(
        QStringLiteral("<\\s*param\\s+name\\s*=\\s*\"([^\"]*)\"\\s+value\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    // "&amp;" is replaced last, so "&amp;lt;" becomes "&lt;" and not "<".
    const auto unescape = [](QString text) {
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
        return text;
    };
    QList<ContentsEntry> entries;
    int depth = -1;
    for (const QRegularExpressionMatch& m : token.globalMatch(QString::fromUtf8(hhc))) {
        if (m.capturedLength(1) > 0) {
            ++depth;
        } else if (m.capturedLength(2) > 0) {
            --depth;
        } else {
            ContentsEntry entry;
            entry.depth = std::max(0, depth);
            for (const QRegularExpressionMatch& p : param.globalMatch(m.captured(3))) {
                // The pattern needs the name attribute before the value, both in double quotes. A
                // repeated Name or Local keeps the last one.
                const QString key = p.captured(1);
                if (key.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
                    entry.name = unescape(p.captured(2));
                else if (key.compare(QLatin1String("Local"), Qt::CaseInsensitive) == 0)
                    entry.local = unescape(p.captured(2));
            }
            // Objects without a Name, such as one holding only other parameters, make no entry.
            if (!entry.name.isEmpty())
                entries.append(entry);
        }
    }
    return entries;
}

} // namespace help
