#pragma once

#include <QWizardPage>

// A page of the uninstallation wizard: side picture, icons and the white header band with its text.
class UninstallPage : public QWizardPage {
    Q_OBJECT
public:
    explicit UninstallPage(QWidget* parent = nullptr);

    QString headerText() const { return m_header; }
    // Sets the band's text and paints it at once.
    void setHeaderText(const QString& text);

protected:
    // Puts the side picture and the icons into the page's controls once they exist.
    void decorate();
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_header;
};
