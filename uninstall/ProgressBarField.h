#pragma once

#include <QFrame>

// A framed field that fills from the left in green as a piece of work goes on.
class ProgressBarField : public QFrame {
    Q_OBJECT
public:
    explicit ProgressBarField(QWidget* parent = nullptr);

    // The filled width in pixels: 0 empty, -1 full.
    int filledWidth() const { return m_width; }
    void setFilledWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_width = 0;
};

// Fills `field` `width` pixels wide (the whole field for -1 or a width beyond it) and shows it at once.
void PaintProgressBar(ProgressBarField* field, int width);
