#pragma once

#include <QWidget>

// The setup's full-screen window behind the wizard: the background picture stretched over the screen, or
// light grey when there is none or the screen shows 256 colours or fewer.
class BackgroundWindow : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundWindow(QWidget* parent = nullptr);

    // The screen depth the window paints for (tests set it; 0: the primary screen's).
    static void setDepthOverride(int depth);
    static int screenDepth();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Paints the background picture stretched over the screen size onto `painter`.
void PaintBackground(QPainter& painter);
