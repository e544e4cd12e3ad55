/*
 * Builds the register program's main window and routes every command by its numeric id. The window
 * has a menu bar built from a static table, toolbar 129, a dialog-bar band, and a status bar with
 * three lock-key panes. Menu items, toolbar actions and added buttons all carry their id and call
 * runCommand. runCommand either shows help or passes the id to SendCommand and the handler map.
 * Each of these controls is enabled only once setCommandHandler has registered its id. Shift+F1 or
 * the toolbar's help command switches on context-help mode, in which the application-wide event
 * filter turns the next click into a help page looked up by id. The globals MainToolBar and
 * MainDialogBar point at this frame's bars until it is destroyed.
 */
#include "shell/CMainFrame.h"

#include "base/Globals.h"
#include "controls/ErrorReport.h"
#include "platform/help/Help.h"
#include "resources/StringTable.h"
#include "shell/CKorvalistoView.h"
#include "shell/CToolbarDialog.h"
#include "shell/CommandIds.h"
#include "shell/FrameGlobals.h"
#include "shell/LockKeys.h"
#include "shell/MainPictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

// One line of a menu: a command item, a separator (id 0, no text) or a submenu (id 0 with items).
struct MenuLine {
    // buildMenu tests text before id: a null text is a separator whatever the id, and a text with
    // id 0 becomes a submenu even with no items.
    int id = 0;
    const char* text = nullptr;
    QList<MenuLine> items;
};

MenuLine item(int id, const char* text) {
    return {id, text, {}};
}
MenuLine separator() {
    return {};
}
MenuLine submenu(const char* text, QList<MenuLine> items) {
    return {0, text, std::move(items)};
}

// ID_DATENSICHERUNG and ID_JAHRESABSCHLUSS appear twice; commandActions finds both copies, so
// enabling and checking act on each.
QList<MenuLine> menu128() {
    using namespace cmd;
    return {
        submenu(
            "&Datei",
            {item(ID_EINSTELLUNG_EIGENTUEMER, "Einstellung &Eigentümer"),
             submenu("Einstellung", {item(ID_DATEN_VERZEICHNIS, "Einstellung Daten-Verzeichnis"),
                                     item(ID_DATENSICHERUNG, "&Datensicherung")}),
             submenu("Datentransfe&r",
                     {item(ID_DATENSICHERUNG, "&Datensicherung"), item(ID_DATENEXPORT, "Daten&export")}),
             submenu("&Drucken", {item(ID_JOURNAL_OHNE_ABSCHLUSS, "Korvalisto &ohne Jahresabschluss drucken"),
                                  item(ID_JAHRESABSCHLUSS, "Korvalisto &mit Jahresabschluss drucken"), separator(),
                                  item(ID_MITTEILUNG_KAUF, "Ausdruck Mitteilung an die Beh&örde nach dem Kauf"),
                                  item(ID_MITTEILUNG_VERKAUF, "Ausdruck Mitteilung an die Behörde nach dem &Verkauf"),
                                  separator(), item(ID_AUSDRUCK_VERKAEUFER, "&Ausdruck für den Verkäufer"),
                                  item(ID_AUSDRUCK_KAEUFER, "Aus&druck für den Käufer"), separator(),
                                  item(ID_AKTUELLE_WAFFEN_DRUCKEN, "aktuelle &Waffen drucken"),
                                  item(ID_ZEITRAUM_DRUCKEN, "&Zeitraum Waffen drucken")}),
             separator(), item(ID_WAFFE_EINTRAGEN, "Waffe &eintragen"), item(ID_WAFFE_AUSTRAGEN, "Waffe &austragen"),
             item(ID_SAMMELAUSTRAGUNG, "&Sammelaustragung"), separator(), item(ID_APP_EXIT, "&Beenden")}),
        submenu("&Bearbeiten", {item(ID_SUCHEN, "&Suchen")}),
        submenu("&Ansicht",
                {item(ID_VIEW_TOOLBAR, "&Symbolleiste"), item(ID_VIEW_STATUS_BAR, "Status&leiste"), separator(),
                 item(ID_TABELLE_ANZEIGEN, "Tabelle an&zeigen"), item(ID_TABELLE_AUSBLENDEN, "Tabelle au&sblenden"),
                 item(ID_ALLE_ANZEIGEN, "&Tabelle alle anzeigen"), separator(),
                 item(ID_ERSTE_SCHRITTE, "Erste Schritte anzeigen")}),
        submenu("&Journal", {item(ID_JAHRESABSCHLUSS, "Übertrag/Ausdruck &Jahresende")}),
        submenu("&Hilfe", {item(ID_HILFE_INHALT, "Inhalt"), item(ID_HILFE_ERSTBENUTZER, "Für &Erstbenutzer"),
                           item(ID_APP_ABOUT, "&Info ...")}),
    };
}

struct HelpPage {
    int id;
    const char* page;
};

// HelpPageFor searches this table in order; an id that is not listed gets the general page
// Korvalisto.htm.
constexpr HelpPage kHelpPages[] = {
    {666, "DatenSicherung.htm"},
    {667, "ExportExcel.htm"},
    {668, "DatenDrucken.htm"},
    {669, "Sammelaustragung.htm"},
    {670, "Daten_Verzeichnis.htm"},
    {671, "CHMHilfe_remote.htm"},
    {672, "aktuelle_Waffen_drucken.htm"},
    {673, "Zeitraum_Waffen_drucken.htm"},
    {1032, "Austragung.htm"},
    {1071, "Korvalisto_auswahl.htm"},
    {32771, "Eintragung.htm"},
    {32772, "suche.htm"},
    {32775, "Eigentümer.htm"},
    {32781, "Tabelle_anzeigen.htm"},
    {32782, "Tabelle_ausblenden.htm"},
    {32786, "Alle_anzeigen.htm"},
    {32792, "Inhalt.htm"},
    {32793, "Erstbenutzer.htm"},
    {32794, "Journal.htm"},
    {32795, "Erste_Schritte_anzeigen.htm"},
    {32797, "Behörde_kauf.htm"},
    {32798, "Behörde_verkauf.htm"},
    {57664, "Info.htm"},
    {57665, "Beenden.htm"},
    {57669, "DirektHilfe.htm"},
    {59392, "Toolbar.htm"},
    {59393, "Statusleiste.htm"},
};

// WinHelp acts on this command value only and ignores every other.
constexpr unsigned kHelpContext = 1;
// Help contexts of commands are the command id above this base; WinHelp looks at the low 16 bits only.
constexpr unsigned long kHelpBaseCommand = 0x10000;
// The help context of a window is its resource id above this base; the main window's resource is 128.
constexpr unsigned long kHelpBaseResource = 0x20000;
// F1 asks for 0x20000 + 128; WinHelp keeps the low 16 bits, 128, which the table does not list, so
// the general page opens.
constexpr unsigned long kMainFrameResource = 128;

// Toolbar 129; 0 stands for a separator.
constexpr int kToolbar129[] = {cmd::ID_EINSTELLUNG_EIGENTUEMER,
                               0,
                               cmd::ID_TABELLE_ANZEIGEN,
                               cmd::ID_TABELLE_AUSBLENDEN,
                               0,
                               cmd::ID_MITTEILUNG_KAUF,
                               cmd::ID_MITTEILUNG_VERKAUF,
                               0,
                               cmd::ID_SUCHEN,
                               cmd::ID_ALLE_ANZEIGEN,
                               0,
                               cmd::ID_APP_ABOUT,
                               cmd::ID_CONTEXT_HELP};

// The status bar panes, in this order; each shows the string loaded under its own id.
constexpr int kIndicators[] = {cmd::ID_INDICATOR_CAPS, cmd::ID_INDICATOR_NUM, cmd::ID_INDICATOR_SCRL};

// A command's string is "status text\ntooltip".
QString statusTextOf(int id) {
    // "A\nB" gives the status text "A" and the tooltip "B"; a string without a line break gives an
    // empty tooltip.
    return resources::LoadString(id).section(u'\n', 0, 0);
}
QString tooltipOf(int id) {
    return resources::LoadString(id).section(u'\n', 1);
}

QString controlName(int id) {
    // HelpIdAt reads these "id<number>" names back, so naming a widget this way is what gives it a
    // help page.
    return QStringLiteral("id%1").arg(id);
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("CMainFrame"));
    // This placeholder central widget stays until setView replaces it; QMainWindow deletes the
    // replaced widget.
    setCentralWidget(new QWidget(this));
    // The menu exists from construction, with every command item disabled until a handler is set.
    buildMenu();
    // The bars' own context menu would be a second, unlisted way to hide them.
    setContextMenuPolicy(Qt::NoContextMenu);
    // The application-wide filter sees the events of every object: it keeps the lock-key panes
    // current and, in help mode, intercepts clicks and Escape.
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame() {
    // Ending help mode here restores the override cursor that help mode pushed.
    if (m_contextHelp)
        endContextHelp();
    // The globals are cleared only while they still point at this frame's bars.
    if (MainDialogBar == m_dialogBar)
        MainDialogBar = nullptr;
    if (MainToolBar == m_toolBar)
        MainToolBar = nullptr;
}

int CMainFrame::OnCreate() {
    // OnCreate answers 0 on success and -1 when a bar cannot be made.
    if (!createToolBar()) {
        // The text is kept for the record but not shown.
        const QString unused = resources::LoadString(2003);
        Q_UNUSED(unused);
        return -1;
    }
    if (!createDialogBar() || !createStatusBar())
        return -1;
    // The bar toggles are registered here, after the bars exist, and their items start checked
    // because both bars are shown.
    setCommandHandler(cmd::ID_VIEW_TOOLBAR, [this] { toggleBar(m_toolBar, cmd::ID_VIEW_TOOLBAR); });
    setCommandHandler(cmd::ID_VIEW_STATUS_BAR, [this] { toggleBar(statusBar(), cmd::ID_VIEW_STATUS_BAR); });
    CheckMenuItem(cmd::ID_VIEW_TOOLBAR, true);
    CheckMenuItem(cmd::ID_VIEW_STATUS_BAR, true);
    setCommandHandler(cmd::ID_CONTEXT_HELP, [this] { OnContextHelp(); });
    // Shift+F1 enters help mode just as the toolbar's help command does.
    auto* shiftF1 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(shiftF1, &QShortcut::activated, this, [this] { OnContextHelp(); });
    // F1 asks for the main window's own help, the page of its resource id.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 leaves help mode if it is on and opens the main window's page.
    connect(f1, &QShortcut::activated, this, [this] {
        endContextHelp();
        WinHelp(kHelpBaseResource + kMainFrameResource, kHelpContext);
    });
    return 0;
}

bool CMainFrame::createToolBar() {
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(controlName(cmd::IDW_TOOLBAR));
    // The title is the first word of the ID_VIEW_TOOLBAR tooltip: a tooltip "A B" gives "A".
    m_toolBar->setWindowTitle(tooltipOf(cmd::ID_VIEW_TOOLBAR).section(u' ', 0, 0));
    m_toolBar->setIconSize(QSize(mainpictures::ToolbarPictureSize, mainpictures::ToolbarPictureSize));
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Each action is enabled only when its handler is already registered; a later
    // setCommandHandler enables the rest.
    for (int id : kToolbar129) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = m_toolBar->addAction(mainpictures::ToolbarIcon(id), tooltipOf(id));
        action->setObjectName(QStringLiteral("toolbar%1").arg(id));
        action->setData(id);
        action->setToolTip(tooltipOf(id));
        action->setStatusTip(statusTextOf(id));
        action->setEnabled(m_handlers.contains(id));
        connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
        // The button's name "id<number>" lets HelpIdAt find it, though its default action's data
        // is checked first.
        m_toolBar->widgetForAction(action)->setObjectName(controlName(id));
        m_toolbarActions.insert(id, action);
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    // MainToolBar is published for code outside the frame and cleared again in the destructor.
    MainToolBar = m_toolBar;
    return true;
}

bool CMainFrame::createDialogBar() {
    // The two bands of the top bar: the toolbar, then the dialog bar beside it, each with its gripper.
    m_dialogBand = new QToolBar(this);
    m_dialogBand->setObjectName(controlName(cmd::IDW_REBAR));
    m_dialogBand->setFloatable(false);
    m_dialogBar = new CToolbarDialog(m_dialogBand);
    // A failed Create makes OnCreate return -1.
    if (!m_dialogBar->Create(this))
        return false;
    m_dialogBand->addWidget(m_dialogBar);
    addToolBar(Qt::TopToolBarArea, m_dialogBand);
    MainDialogBar = m_dialogBar;
    return true;
}

bool CMainFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(controlName(cmd::IDW_STATUS_BAR));
    auto* text = new QLabel(resources::LoadString(57345), bar);
    text->setObjectName(QStringLiteral("statusText"));
    // The stretching text label takes the space to the left of the three permanent panes.
    bar->addWidget(text, 1);
    for (int id : kIndicators) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(controlName(id));
        pane->setFrameShape(QFrame::Panel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // Every pane is wide enough for "NUM" plus 12 pixels.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 12);
        bar->addPermanentWidget(pane);
        m_indicators.insert(id, pane);
    }
    // The panes get their first text at once instead of waiting for the first key event.
    UpdateIndicators();
    return true;
}

void CMainFrame::toggleBar(QWidget* bar, int id) {
    // The new state is the opposite of the current one, and the menu item's check follows it.
    const bool show = bar->isHidden();
    bar->setVisible(show);
    CheckMenuItem(id, show);
}

void CMainFrame::setView(CKorvalistoView* view) {
    m_view = view;
    setCentralWidget(view);
}

void CMainFrame::buildMenu() {
    // The std::function refers to itself, so a submenu is filled by the same code to any depth.
    std::function<void(QMenu*, const QList<MenuLine>&)> fill = [&](QMenu* menu, const QList<MenuLine>& lines) {
        for (const MenuLine& line : lines) {
            if (!line.text) {
                menu->addSeparator();
            } else if (line.id == 0) {
                fill(menu->addMenu(QString::fromUtf8(line.text)), line.items);
            } else {
                QAction* action = menu->addAction(QString::fromUtf8(line.text));
                const int id = line.id;
                action->setObjectName(QStringLiteral("id%1").arg(id));
                action->setData(id);
                action->setStatusTip(statusTextOf(id));
                // Disabled until setCommandHandler registers this id.
                action->setEnabled(false);
                connect(action, &QAction::triggered, this, [this, id] { runCommand(id); });
                // m_commands keeps every command item, duplicates included; commandActions
                // searches it by the id in data().
                m_commands.append(action);
            }
        }
    };
    for (const MenuLine& top : menu128()) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(top.text));
        fill(menu, top.items);
    }
}

QList<QAction*> CMainFrame::commandActions(int id) const {
    QList<QAction*> found;
    for (QAction* action : m_commands) {
        if (action->data().toInt() == id)
            found.append(action);
    }
    return found;
}

QAction* CMainFrame::toolbarAction(int id) const {
    return m_toolbarActions.value(id);
}

void CMainFrame::setCommandHandler(int id, std::function<void()> handler) {
    // A second registration for an id replaces the first.
    m_handlers.insert(id, std::move(handler));
    for (QAction* action : commandActions(id))
        action->setEnabled(true);
    if (QAction* action = toolbarAction(id))
        action->setEnabled(true);
    // Buttons added by addCommandButton before their handler are enabled now.
    for (QAbstractButton* button : m_buttons.value(id))
        button->setEnabled(true);
}

bool CMainFrame::hasCommandHandler(int id) const {
    return m_handlers.contains(id);
}

void CMainFrame::addCommandButton(int id, QAbstractButton* button) {
    m_buttons[id].append(button);
    // A button added after its handler is enabled at once.
    button->setEnabled(m_handlers.contains(id));
    connect(button, &QAbstractButton::clicked, this, [this, id] { runCommand(id); });
}

void CMainFrame::SendCommand(int id) {
    // value() gives an empty function for an unknown id, so such a command does nothing; the
    // handler is copied out of the map before it runs.
    const auto handler = m_handlers.value(id);
    // A database error ends the command here, before it could pass through Qt's signal delivery.
    if (handler)
        controls::RunCommand(handler);
}

void CMainFrame::PostCommand(int id) {
    // Runs on a later pass of the event loop; because it is tied to this frame, it is dropped if
    // the frame is destroyed first.
    QTimer::singleShot(0, this, [this, id] { SendCommand(id); });
}

void CMainFrame::runCommand(int id) {
    if (m_contextHelp) {
        // A command chosen by keyboard in help mode shows its help instead.
        endContextHelp();
        WinHelp(kHelpBaseCommand + id, kHelpContext);
        return;
    }
    SendCommand(id);
}

void CMainFrame::PressButton(int id, bool pressed) {
    // Only ids on the toolbar have a button; the action becomes checkable at its first press.
    if (QAction* action = toolbarAction(id)) {
        action->setCheckable(true);
        action->setChecked(pressed);
    }
}

bool CMainFrame::IsButtonPressed(int id) const {
    const QAction* action = toolbarAction(id);
    return action && action->isChecked();
}

void CMainFrame::CheckMenuItem(int id, bool checked) {
    // Checks every copy of the item, as some commands appear in two menus.
    for (QAction* action : commandActions(id)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool CMainFrame::isMenuItemChecked(int id) const {
    // The first copy answers for all.
    const QList<QAction*> actions = commandActions(id);
    return !actions.isEmpty() && actions.first()->isChecked();
}

QString CMainFrame::HelpPageFor(int id) {
    for (const HelpPage& entry : kHelpPages) {
        if (entry.id == id)
            return QString::fromUtf8(entry.page);
    }
    // Ids not in the table, including 0 from a click on nothing known, fall back to the general
    // page.
    return QStringLiteral("Korvalisto.htm");
}

void CMainFrame::WinHelp(unsigned long context, unsigned command) {
    if (command != kHelpContext)
        return;
    // Only the low 16 bits pick the page: 0x10000 + 32772 leaves 32772, which gives "suche.htm".
    help::ShowChmHelp(HelpPageFor(static_cast<int>(context & 0xFFFF)));
}

void CMainFrame::OnContextHelp() {
    // The flag keeps the override cursor pushed once and popped once, as Qt stacks override
    // cursors.
    if (m_contextHelp)
        return;
    m_contextHelp = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    statusBar()->showMessage(resources::LoadString(57372));
}

void CMainFrame::endContextHelp() {
    if (!m_contextHelp)
        return;
    m_contextHelp = false;
    QApplication::restoreOverrideCursor();
    statusBar()->clearMessage();
}

void CMainFrame::showBarHelp(int id) {
    endContextHelp();
    WinHelp(kHelpBaseCommand + static_cast<unsigned long>(id), kHelpContext);
}

int CMainFrame::HelpIdAt(QWidget* widget, const QPoint& globalPos) {
    static const QRegularExpression idName(QStringLiteral("^id(\\d+)$"));
    // In a menu, the item under the pointer answers; a submenu entry or an empty spot gives 0.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        const QAction* action = menu->actionAt(menu->mapFromGlobal(globalPos));
        return action && !action->menu() ? action->data().toInt() : 0;
    }
    // Otherwise the widget and its parents are tried in turn, first a tool button's action id and
    // then an object name "id<number>". A click on a widget named "id670", or on any child of it,
    // therefore gives 670.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* button = qobject_cast<QToolButton*>(w);
            button && button->defaultAction() && button->defaultAction()->data().toInt() > 0)
            return button->defaultAction()->data().toInt();
        const QRegularExpressionMatch match = idName.match(w->objectName());
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

bool CMainFrame::contextHelpEvent(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        // Escape while a popup is open is left to the popup, and help mode stays on.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !QApplication::activePopupWidget()) {
            endContextHelp();
            return true;
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        if (!widget)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        // The menu bar opens its menus as usual; the choice of an item in them asks for its help.
        for (QWidget* w = widget; w; w = w->parentWidget()) {
            if (qobject_cast<QMenuBar*>(w))
                return false;
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            const QAction* action = menu->actionAt(menu->mapFromGlobal(global));
            // Submenu entries and separators pass through, so submenus open as usual.
            if (!action || action->menu() || action->isSeparator())
                return false;
            // The press is swallowed so that the item does not trigger; the release picks the help
            // page and closes every open popup, submenus included.
            if (event->type() == QEvent::MouseButtonRelease) {
                const int id = HelpIdAt(menu, global);
                while (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                showBarHelp(id);
            }
            return true;
        }
        // Releases and double clicks outside menus and the menu bar are swallowed, so no widget
        // reacts to the click that asked for help.
        if (event->type() != QEvent::MouseButtonPress)
            return true;
        // A right click leaves help mode without showing a page.
        if (mouse->button() == Qt::RightButton) {
            endContextHelp();
            return true;
        }
        showBarHelp(HelpIdAt(widget, global));
        return true;
    }
    default:
        return false;
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // In help mode, an event that contextHelpEvent handles goes no further.
    if (m_contextHelp && contextHelpEvent(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ApplicationActivate:
        // A key event reaches the filter once for each receiver it passes; updating only for the
        // focus widget or the application updates once per key, and activation brings the panes up
        // to date when the program comes back to the front.
        if (watched == qApp || qobject_cast<QWidget*>(watched) == QApplication::focusWidget())
            UpdateIndicators();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QString CMainFrame::indicatorText(int id) const {
    const QLabel* pane = m_indicators.value(id);
    // An id without a pane gives an empty text.
    return pane ? pane->text() : QString();
}

void CMainFrame::UpdateIndicators() {
    for (auto it = m_indicators.cbegin(); it != m_indicators.cend(); ++it) {
        // Where the desktop does not tell the state, the pane shows its name.
        const std::optional<bool> on = LockKeyOn(it.key());
        // A lock that is off shows an empty pane; one that is on, or whose state is unknown, shows
        // the string loaded under its id.
        it.value()->setText(on.value_or(true) ? resources::LoadString(it.key()) : QString());
    }
}
