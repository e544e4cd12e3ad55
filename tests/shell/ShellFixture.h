#pragma once

#include "platform/help/Help.h"
#include "platform/profile/Profile.h"
#include "platform/system/System.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"
#include "tests/support/Installation.h"
#include "tests/support/TempFolder.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStringList>

// An installation of its own for one test (program folder with key file, data folder), with the computer
// name fixed to "PC1", a local start, and help display recorded instead of shown. The program's start-up
// sets the folder names itself, so they are cleared first.
struct ShellFixture : Installation {
    QStringList shown; // "file|page" of every help display

    ShellFixture() {
        ResetGlobals();
        sys::setComputerNameOverride(QStringLiteral("PC1"));
        sys::setNetworkFolderOverride(false);
        help::setDisplayHook([this](const QString& file, const QString& page) { shown.append(file + "|" + page); });
        catalogue({"Korvalisto 2006"});
    }
    // The year catalogue prog/Korvalisto.mdb anew with these books, in this (natural) order.
    void catalogue(const QStringList& books) const {
        const QString path = prog + "Korvalisto.mdb";
        QFile::remove(path);
        StoreTable::createDatabase(path, "Jahr", {StoreTable::textField("Bezeichnung", 50)},
                                   store::PasswordRole::Catalogue);
        for (const QString& book : books)
            StoreTable::writeColumns(path, store::PasswordRole::Catalogue, "Jahr", -1, {"Bezeichnung"}, {book}, false);
    }

    // Creates `relative` (below the test's folder) with `content`; returns its full path.
    QString write(const QString& relative, const QByteArray& content = {}) const {
        return temp.write(relative, content);
    }
    QString folder(const QString& relative) const {
        QDir().mkpath(temp.path() + relative);
        return temp.path() + relative;
    }
    // An installation whose data folder prog/DATA/ (recorded in inst.ini) holds eigentum.mdb, with the settings
    // file prog/DATA/PC1/Korvalisto_Mervale_Vela.ini when `settings` is given; returns the settings file's path.
    QString installed(const QByteArray& settings = {}) const {
        write("prog/DATA/eigentum.mdb");
        write("prog/inst.ini", ("[Daten]\nPath=" + prog + "DATA/\n").toUtf8());
        const QString file = prog + "DATA/PC1/Korvalisto_Mervale_Vela.ini";
        if (!settings.isNull())
            write("prog/DATA/PC1/Korvalisto_Mervale_Vela.ini", settings);
        return file;
    }
    static QString ini(const QString& file, const QString& section, const QString& key, const QString& def = "?") {
        return profile::GetPrivateProfileString(section, key, def, file);
    }
};

// Clicks the push button "id<number>" of a dialog.
inline void clickButton(QDialog* dialog, int id) {
    if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("id%1").arg(id)))
        button->click();
}
