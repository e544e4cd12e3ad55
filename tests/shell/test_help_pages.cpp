/*
 * Checks that the built help archive holds every page the main window can name. Each listed
 * command id must map, through CMainFrame::HelpPageFor, to a page in the list. Each page in the
 * list must then be in the archive and carry an h1 heading.
 */
#include "platform/help/ChmArchive.h"
#include "shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QStringList>

// The built help file holds the pages that the main window's help map and its print previews name.
TEST(HelpPages, MainWindowPagesAreInTheHelpFile) {
    help::ChmArchive archive;
    // PROGRAM_DIR is pasted onto the file name at compile time. ASSERT ends the test here, because
    // with no archive every check below would fail.
    ASSERT_TRUE(archive.open(QStringLiteral(PROGRAM_DIR "Korvalisto.chm")));
    QStringList pages = {"Tabelle_anzeigen.htm",
                         "Tabelle_ausblenden.htm",
                         "Alle_anzeigen.htm",
                         "Korvalisto_auswahl.htm",
                         "Toolbar.htm",
                         "Statusleiste.htm",
                         "DirektHilfe.htm",
                         "Daten_Verzeichnis.htm",
                         "Korvalisto.htm",
                         "Info.htm",
                         "Beenden.htm",
                         "Austragung_Druck_Vorschau.htm",
                         "Eingabe_Druck_Vorschau.htm",
                         "Behörde_Druck_Vorschau_verkauf.htm",
                         "Behörde_Duck_Vorschau_Kauf.htm",
                         "Journal_Druck_Vorschau.htm",
                         "DB_Behörde.htm",
                         "DB_Behörde_neu.htm",
                         "DB_Kunde.htm",
                         "DB_Kunde_neu.htm",
                         "DBImportBehoerde.htm",
                         "DBImportKunden.htm",
                         "Text_Import.htm",
                         "Tabelle_auswahl.htm",
                         "Export_Behoerde.htm",
                         "Export_Kunden.htm",
                         "ExportExcel.htm",
                         "DatenSicherung.htm"};
    // The id streamed after the check names the command whose page is missing from the list.
    for (int id : {670, 1071, 32781, 32782, 32786, 57664, 57665, 57669, 59392, 59393, 4711, 666, 667})
        EXPECT_TRUE(pages.contains(CMainFrame::HelpPageFor(id))) << id;
    for (const QString& page : pages) {
        EXPECT_TRUE(archive.contains(page)) << page.toStdString();
        // The archive returns raw bytes, which are decoded as UTF-8. Requiring an h1 makes a page
        // that exists but is empty fail as well.
        EXPECT_TRUE(QString::fromUtf8(archive.read(page)).contains(QStringLiteral("<h1>"))) << page.toStdString();
    }
}
