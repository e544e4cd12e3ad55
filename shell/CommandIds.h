#pragma once

// Command ids of the main window's menu, toolbar and dialog bar; the help page map and the tests address
// the commands by these numbers.
namespace cmd {
inline constexpr int ID_WAFFE_EINTRAGEN = 32771;
inline constexpr int ID_SUCHEN = 32772;
inline constexpr int ID_EINSTELLUNG_EIGENTUEMER = 32775;
inline constexpr int ID_TABELLE_ANZEIGEN = 32781;
inline constexpr int ID_TABELLE_AUSBLENDEN = 32782;
inline constexpr int ID_ALLE_ANZEIGEN = 32786;
inline constexpr int ID_HILFE_INHALT = 32792;
inline constexpr int ID_HILFE_ERSTBENUTZER = 32793;
inline constexpr int ID_JAHRESABSCHLUSS = 32794;
inline constexpr int ID_ERSTE_SCHRITTE = 32795;
inline constexpr int ID_MITTEILUNG_KAUF = 32797;
inline constexpr int ID_MITTEILUNG_VERKAUF = 32798;
inline constexpr int ID_AUSDRUCK_VERKAEUFER = 32800;
inline constexpr int ID_AUSDRUCK_KAEUFER = 32802;
inline constexpr int ID_DATENSICHERUNG = 666;
inline constexpr int ID_DATENEXPORT = 667;
inline constexpr int ID_JOURNAL_OHNE_ABSCHLUSS = 668;
inline constexpr int ID_SAMMELAUSTRAGUNG = 669;
inline constexpr int ID_DATEN_VERZEICHNIS = 670;
inline constexpr int ID_CHM_HILFE_REMOTE = 671;
inline constexpr int ID_AKTUELLE_WAFFEN_DRUCKEN = 672;
inline constexpr int ID_ZEITRAUM_DRUCKEN = 673;
inline constexpr int ID_WAFFE_AUSTRAGEN = 1032;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_CONTEXT_HELP = 57669;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
// Panes of the status bar.
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
// The bars of the main window and the controls of the dialog bar and the view.
inline constexpr int IDW_TOOLBAR = 59392;
inline constexpr int IDW_STATUS_BAR = 59393;
inline constexpr int IDW_REBAR = 59396;
inline constexpr int IDW_DIALOGBAR = 59397;
inline constexpr int IDC_JAHR = 1071;
inline constexpr int IDC_LIST = 111;
} // namespace cmd
