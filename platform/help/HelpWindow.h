#pragma once

#include "platform/help/ChmArchive.h"

#include <QMainWindow>

namespace help {

class HelpBrowser;

// The help viewer: one window per compiled help file, with back, forward and home.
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

private:
    ChmArchive m_archive;
    HelpBrowser* m_browser = nullptr;
    QString m_file;
    QString m_home;
};

} // namespace help
