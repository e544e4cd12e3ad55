#pragma once

#include <QString>

// What the removal shows while it works: the page with the file name and the progress field.
class RemovalProgress {
public:
    virtual ~RemovalProgress() = default;
    // Redraws the part of the screen the removal page was drawn over before the long work begins.
    virtual void redrawBackground() = 0;
    // Shows the name of the file being deleted.
    virtual void showFileName(const QString& name) = 0;
    // The inner width of the progress field in pixels.
    virtual int progressFieldWidth() const = 0;
    // Fills the progress field `width` pixels wide.
    virtual void paintProgressBar(int width) = 0;
};
