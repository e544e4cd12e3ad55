#include "platform/ui/PageScrollArea.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ui {

PageScrollArea::PageScrollArea(QWidget* page, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The area itself is no stop of the tab order: Tab goes from field to field as before.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setWidget(page);
    // The page shows the background of the dialog it stands in, as it did without the area.
    page->setAutoFillBackground(false);
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { showFocused(now); });
}

// The fields of the page go only in the base class's destructor, and the one with the focus hands it on as it
// goes: the area no longer exists as such then, so it stops listening first.
PageScrollArea::~PageScrollArea() {
    disconnect(m_focusWatch);
}

void PageScrollArea::setShortfall(const QSize& shortfall) {
    const QSize bounded = shortfall.expandedTo(QSize(0, 0));
    if (bounded == m_shortfall)
        return;
    m_shortfall = bounded;
    // The widgets around the area keep their least sizes until told: each of them learns it now, so that the
    // window's layout takes the new size at once.
    for (QWidget* w = this; w && !w->isWindow(); w = w->parentWidget())
        w->updateGeometry();
}

QSize PageScrollArea::pageMinimum() const {
    const QWidget* content = widget();
    if (!content)
        return {};
    QSize least = content->minimumSizeHint().expandedTo(QSize(0, 0));
    if (content->minimumWidth() > 0)
        least.setWidth(content->minimumWidth());
    if (content->minimumHeight() > 0)
        least.setHeight(content->minimumHeight());
    return least;
}

QSize PageScrollArea::sizeHint() const {
    const QWidget* content = widget();
    return content ? content->sizeHint().expandedTo(pageMinimum()) : QScrollArea::sizeHint();
}

QSize PageScrollArea::minimumSizeHint() const {
    const QSize page = pageMinimum();
    if (m_shortfall.isNull())
        return page;
    // Room for the scroll bars that a smaller area shows, so that the other direction need not scroll too.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int least = 2 * bar;
    QSize area = page;
    if (m_shortfall.height() > 0)
        area = QSize(page.width() + bar, std::max(least, page.height() - m_shortfall.height()));
    if (m_shortfall.width() > 0)
        area = QSize(std::max(least, area.width() - m_shortfall.width()), area.height() + bar);
    return area;
}

void PageScrollArea::showFocused(QWidget* focused) {
    QWidget* content = widget();
    if (!focused || !content || !content->isAncestorOf(focused) || !isVisible())
        return;
    // The whole field, with its focus frame, not only its text cursor (as a scroll area would show of a
    // multi-line edit): the dealer sees what he types into and the field's end.
    constexpr int kMargin = 4;
    const QRect place(focused->mapTo(content, QPoint(0, 0)), focused->size());
    ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + kMargin, place.height() / 2 + kMargin);
}

} // namespace ui
