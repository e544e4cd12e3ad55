#include "controls/SheetToolbar.h"

#include "controls/CommandTarget.h"
#include "controls/ToolbarBitmaps.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QLayout>
#include <QPixmap>
#include <QPointer>
#include <QToolBar>
#include <QWidget>

namespace controls {
namespace {

// Keeps the dialog at least as wide as its whole toolbar: a layout counts the height of its menu-bar
// widget but not its width, and a toolbar cut short would hide buttons behind an extension arrow.
class ToolbarWidthKeeper : public QObject {
public:
    ToolbarWidthKeeper(QWidget* parent, QToolBar* toolbar) : QObject(toolbar), m_parent(parent), m_toolbar(toolbar) {
        parent->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == QEvent::LayoutRequest)
            update();
        return false;
    }

private:
    void update() {
        QLayout* layout = m_parent->layout();
        const int content = layout ? layout->totalMinimumSize().width() : 0;
        const int width = std::max(content, m_toolbar->sizeHint().width());
        if (m_parent->minimumWidth() != width)
            m_parent->setMinimumWidth(width);
    }

    QWidget* m_parent;
    QToolBar* m_toolbar;
};

} // namespace

QToolBar* CreateSheetToolbar(QWidget* parent, const SheetToolbarTable& table) {
    if (!parent || ToolbarBitmapPictureCount(table.bitmapId) == 0)
        return nullptr;
    const QStringList texts = resources::LoadStringList(table.stringId);

    auto* toolbar = new QToolBar(parent);
    toolbar->setObjectName(QStringLiteral("id%1").arg(table.toolbarId));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(ToolbarPictureWidth, ToolbarPictureHeight));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    QPointer<QWidget> target(parent);
    for (const SheetToolbarButton& button : table.buttons) {
        if (button.separator) {
            toolbar->addSeparator();
            continue;
        }
        QIcon icon;
        for (qreal ratio : {1.0, 2.0}) {
            const QImage picture = ToolbarPicture(table.bitmapId, button.picture, ratio);
            if (!picture.isNull())
                icon.addPixmap(QPixmap::fromImage(picture));
        }
        const QString text = texts.value(button.text);
        QAction* action = toolbar->addAction(icon, text);
        action->setToolTip(text);
        action->setData(button.command);
        action->setObjectName(QStringLiteral("id%1").arg(button.command));
        if (QWidget* widget = toolbar->widgetForAction(action))
            widget->setObjectName(action->objectName());
        const int command = button.command;
        QObject::connect(action, &QAction::triggered, parent, [target, command]() { SendCommand(target, command); });
    }

    if (QLayout* layout = parent->layout()) {
        layout->setMenuBar(toolbar);
        new ToolbarWidthKeeper(parent, toolbar);
    } else {
        toolbar->move(0, 0);
        toolbar->resize(std::max(parent->width(), toolbar->sizeHint().width()), toolbar->sizeHint().height());
    }
    toolbar->show();
    return toolbar;
}

} // namespace controls
