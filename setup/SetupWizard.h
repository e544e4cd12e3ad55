#pragma once

#include <QWizard>

class QProcess;

// Page ids of the wizard: the numbers of the page dialogs.
namespace pages {
inline constexpr int Start = 316;
inline constexpr int Welcome = 300;
inline constexpr int Agreement = 301;
inline constexpr int User = 302;
inline constexpr int Target = 304;
inline constexpr int Group = 305;
inline constexpr int Copy = 307;
inline constexpr int Finish = 310;
} // namespace pages

// The installation wizard: eight pages from the optional start page to the finish page. Cancelling asks
// first; the answer Yes, like the pages' exit buttons, ends the setup.
class CSetupWizard : public QWizard {
    Q_OBJECT
public:
    explicit CSetupWizard(QWidget* parent = nullptr);
    ~CSetupWizard() override;

    // Ends the setup at once, without a question.
    void EndSetup();
    // Whether the setup was ended by a cancel path rather than by Finish.
    bool ended() const { return m_ended; }

    // Whether the copy run left the installation incomplete.
    bool installFailed() const { return m_installFailed; }
    void setInstallFailed(bool failed) { m_installFailed = failed; }

    // The welcome sound, played in the background while it lasts.
    void PlayWelcomeSound(const QString& file);
    void StopWelcomeSound();

    // Starts the help video `file` of the "Video" folder of the current directory with its player.
    void PlayHelpVideo(const QString& file);

    // Goes on to the next page as the Next button would (also on a commit page).
    void pressNext();

public slots:
    void reject() override;
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_ended = false;
    bool m_installFailed = false;
    QProcess* m_sound = nullptr;
};

// Builds and runs the wizard over `parent`; repaints the parent afterwards. Returns 1.
int RunSetupWizard(QWidget* parent);
