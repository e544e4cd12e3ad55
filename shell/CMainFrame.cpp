#include "shell/CMainFrame.h"

#include "platform/help/Help.h"
#include "shell/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// One line of a menu: a command item, a separator (id 0, no text) or a submenu (id 0 with items).
struct MenuLine {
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

constexpr unsigned kHelpContext = 1;

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("CMainFrame"));
    setCentralWidget(new QWidget(this));
    buildMenu();
}

void CMainFrame::buildMenu() {
    std::function<void(QMenu*, const QList<MenuLine>&)> fill = [&](QMenu* menu, const QList<MenuLine>& lines) {
        for (const MenuLine& line : lines) {
            if (!line.text) {
                menu->addSeparator();
            } else if (line.id == 0) {
                fill(menu->addMenu(QString::fromUtf8(line.text)), line.items);
            } else {
                QAction* action = menu->addAction(QString::fromUtf8(line.text));
                action->setObjectName(QStringLiteral("id%1").arg(line.id));
                action->setData(line.id);
                action->setEnabled(false);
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

void CMainFrame::setCommandHandler(int id, std::function<void()> handler) {
    for (QAction* action : commandActions(id)) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    }
}

void CMainFrame::CheckMenuItem(int id, bool checked) {
    for (QAction* action : commandActions(id)) {
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool CMainFrame::isMenuItemChecked(int id) const {
    const QList<QAction*> actions = commandActions(id);
    return !actions.isEmpty() && actions.first()->isChecked();
}

QString CMainFrame::HelpPageFor(int id) {
    for (const HelpPage& entry : kHelpPages) {
        if (entry.id == id)
            return QString::fromUtf8(entry.page);
    }
    return QStringLiteral("Korvalisto.htm");
}

void CMainFrame::WinHelp(unsigned long context, unsigned command) {
    if (command != kHelpContext)
        return;
    help::ShowChmHelp(HelpPageFor(static_cast<int>(context & 0xFFFF)));
}
