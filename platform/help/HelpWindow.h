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

    HelpBrowser* browser() const { return m_browser; }
    QString fileName() const { return m_file; }

private:
    ChmArchive m_archive;
    HelpBrowser* m_browser = nullptr;
    QString m_file;
    QString m_home;
};

} // namespace help
