#include "platform/help/HelpWindow.h"

#include "platform/help/HelpBrowser.h"

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QFileInfo>
#include <QToolBar>
#include <QUrl>

namespace help {

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    // Help stays beside the program: it neither keeps the program alive nor ends it.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_DeleteOnClose, true);
    m_browser = new HelpBrowser(m_archive, this);
    setCentralWidget(m_browser);
    QToolBar* bar = addToolBar(QStringLiteral("Hilfe"));
    bar->setMovable(false);
    QAction* back = bar->addAction(QStringLiteral("Zurück"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(QStringLiteral("Vorwärts"), m_browser, &QTextBrowser::forward);
    bar->addAction(QStringLiteral("Startseite"), this, [this] { showTopic(m_home); });
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QFileInfo(m_file).fileName() : title);
    });
    // Escape and Ctrl+W close the window, as the desktop's viewers do.
    auto* close = new QAction(QStringLiteral("Schließen"), this);
    close->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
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
    m_home = QStringLiteral("Inhalt.htm");
    return true;
}

bool HelpWindow::openTextFile(const QString& file) {
    QFile text(file);
    if (!text.open(QIODevice::ReadOnly))
        return false;
    m_file = file;
    m_browser->setPlainText(QString::fromUtf8(text.readAll()));
    setWindowTitle(QFileInfo(file).fileName());
    return true;
}

void HelpWindow::showTopic(const QString& page) {
    m_browser->setSource(QUrl(QStringLiteral("chm:/") + page), QTextDocument::HtmlResource);
}

} // namespace help
