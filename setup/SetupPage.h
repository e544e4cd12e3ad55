#pragma once

#include <QWizardPage>

class QVBoxLayout;
class CSetupWizard;

// What every page of the setup wizard has: the picture at the top left (control 999), the icon and the
// maker's label at the top, the white header band with the page's text, and the page's own controls below.
class SetupPage : public QWizardPage {
    Q_OBJECT
public:
    SetupPage(int dialogId, int headerId, bool icon, QWidget* parent = nullptr);

    int dialogId() const { return m_dialogId; }
    QString headerText() const { return m_header; }
    void setHeaderText(const QString& text);
    int nextId() const override { return m_nextId; }
    void setNextPage(int id) { m_nextId = id; }

protected:
    QVBoxLayout* body() const { return m_body; }
    CSetupWizard* sheet() const;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_dialogId;
    int m_nextId = -1;
    QString m_header;
    QVBoxLayout* m_body;
};
