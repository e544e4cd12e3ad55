#pragma once

#include <QFrame>

// The progress field of the copy and removal pages: a black-framed field filled green from the left.
class ProgressField : public QFrame {
    Q_OBJECT
public:
    explicit ProgressField(QWidget* parent = nullptr);
    // The filled width in pixels of the field's inside.
    int filledWidth() const { return m_filled; }
    void setFilledWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_filled = 0;
};

// Fills `field` green up to `width` pixels, or completely for -1 or a width beyond the field, and shows it
// at once (the copy and removal runs do not return to the event loop between files).
void PaintProgressBar(ProgressField* field, int width);
