#pragma once

#include <QScrollArea>
#include <QSize>

// A scroll area around one page of a dialog that is as large as its page wants: as long as the dialog fits on
// the screen it looks as if the page stood there alone (no frame, no scroll bars, the page's own background).
// Only when the dialog's least size is larger than the screen's available area does the dialog fit
// (ui::KeepDialogsOnScreen) let the area be smaller than its page by the shortfall; the page then scrolls, and
// whichever field of it takes the focus, by Tab, by its letter or from the program, is scrolled into view.
// The page keeps its place in the dialog's focus chain, so the tab order stays as it was.
namespace ui {

class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    // `page` goes into the area; the area is made a child of `parent` first, so that the page stays in
    // the same window and its tab order is kept.
    PageScrollArea(QWidget* page, QWidget* parent);
    ~PageScrollArea() override;

    QWidget* page() const { return widget(); }

    // How much smaller than its page's least size the area may become (none: as large as the page).
    void setShortfall(const QSize& shortfall);
    QSize shortfall() const { return m_shortfall; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The least size of the page as a layout would give it, its own minimum size included.
    QSize pageMinimum() const;
    void showFocused(QWidget* focused);

    QSize m_shortfall;
    // To the application's focus changes, which go on while the base class takes the page's fields away.
    QMetaObject::Connection m_focusWatch;
};

} // namespace ui
