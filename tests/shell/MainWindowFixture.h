#pragma once

#include "base/Globals.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "records/WaffenListModel.h"
#include "shell/CKorvalistoApp.h"
#include "shell/CKorvalistoView.h"
#include "shell/CMainFrame.h"
#include "store/CWaffenDaten.h"
#include "tests/shell/ShellFixture.h"

#include <QStringList>

#include <memory>

// One register entry as the list shows it: Eingangsdatum, Waffenart, Waffenkaliber, Waffenhersteller,
// Modellbezeichnung, Waffennummer, Ausgangsdatum, Waffe Bemerkung.
using Entry = QStringList;

// A started register program on a test installation of its own: catalogue, data folder prog/DATA/ with the
// settings file, and year books filled with entries.
struct MainWindowFixture : ShellFixture {
    std::unique_ptr<CKorvalistoApp> app;

    QString book(const QString& name) const { return prog + "DATA/" + name + ".MDB"; }

    // Creates book `name` with `entries` appended in this order.
    void makeBook(const QString& name, const QList<Entry>& entries) const {
        const QString path = book(name);
        CWaffenDaten::CreateYearDatabase(path);
        appendEntries(path, entries);
    }
    static void appendEntries(const QString& path, const QList<Entry>& entries) {
        static const QStringList fields = {"Eingangsdatum",     "Waffenart",    "Waffenkaliber", "Waffenhersteller",
                                           "Modellbezeichnung", "Waffennummer", "Ausgangsdatum", "Waffe Bemerkung"};
        CDaoDatabase db;
        db.Open(path, false, false, store::ConnectText(store::PasswordRole::YearBook));
        CDaoRecordset rs(&db);
        rs.Open(dao::dbOpenDynaset, "Select * from Waffen");
        for (const Entry& entry : entries) {
            rs.AddNew();
            for (int i = 0; i < entry.size() && i < fields.size(); ++i)
                rs.SetFieldValue(fields[i], entry[i]);
            rs.Update();
        }
        rs.Close();
        db.Close();
    }

    // Starts the program with the agreement accepted, no first-steps page and these settings lines.
    CMainFrame* start(const QByteArray& settings = {}) {
        installed("[Anfang]\nShow=1\n[Start]\nErsteSchritte=0\n" + settings);
        app = std::make_unique<CKorvalistoApp>(prog);
        if (!app->InitInstance())
            return nullptr;
        return app->mainFrame();
    }
    CMainFrame* frame() const { return app->mainFrame(); }
    CKorvalistoView* view() const { return app->mainFrame()->view(); }
    QString setting(const QString& section, const QString& key) const {
        return ini(prog + "DATA/PC1/Korvalisto_Mervale_Vela.ini", section, key);
    }

    // The texts of list column `column`, top to bottom.
    QStringList column(int column) const {
        QStringList texts;
        for (int row = 0; row < view()->model()->rowCount(); ++row)
            texts << view()->model()->text(row, column);
        return texts;
    }
};
