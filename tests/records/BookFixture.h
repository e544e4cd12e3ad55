#pragma once

#include "base/Clock.h"
#include "base/Globals.h"
#include "platform/help/Help.h"
#include "records/CAdr_Behoerde.h"
#include "records/CAdr_Kunde.h"
#include "store/CBehoerdeDaten.h"
#include "store/CKundeDaten.h"
#include "store/Passwords.h"
#include "tests/support/Installation.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestClock.h"
#include "tests/support/UiScript.h"

#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <type_traits>

// An installation of its own (program and data folder, fresh passwords for every role), the day fixed,
// message boxes answered by a UiScript and help pages recorded instead of shown.
struct BookFixture : Installation {
    UiScript script;
    QStringList helpPages;

    // The day every test of the records runs on (UTC): the tests' fixed instant, 15.12.2026, 10:00.
    static inline const QDate kToday = testclock::kToday;
    static inline const QString kTodayText = testclock::kTodayText;

    BookFixture() {
        help::setChmOpener([this](const QString& page) { helpPages << page; });
    }

    static QString behoerdePath() { return DataFolder + QStringLiteral("Adresse_Behörde.MDB"); }
    static QString kundePath() { return DataFolder + QStringLiteral("Adresse_Kunde.MDB"); }

    // Appends authorities (Name, Abteilung, Strasse, PLZ, Ort) to a new authority book.
    static void behoerden(const QList<QStringList>& rows) {
        CBehoerdeDaten::CreateDatabase(behoerdePath());
        for (const QStringList& row : rows) {
            CBehoerdeDaten record;
            record.m_name = row.value(0);
            record.m_abteilung = row.value(1);
            record.m_strasse = row.value(2);
            record.m_plz = row.value(3);
            record.m_ort = row.value(4);
            QVERIFY(record.Write(behoerdePath(), -1));
        }
    }
    // Appends customers, texts in list order (Name, Vorname, Geburtstag, Strasse, PLZ, Ort, WBK,
    // Gültigkeit EWB, Behörde), to a new customer book.
    static void kunden(const QList<QStringList>& rows) {
        CKundeDaten::CreateDatabase(kundePath());
        for (const QStringList& row : rows) {
            CKundeDaten record;
            record.m_name = row.value(0);
            record.m_vorname = row.value(1);
            record.m_geburtstag = row.value(2);
            record.m_strasse = row.value(3);
            record.m_plz = row.value(4);
            record.m_ort = row.value(5);
            record.m_wbk = row.value(6);
            record.m_gueltigkeitEwb = row.value(7);
            record.m_behoerde = row.value(8);
            QVERIFY(record.Write(kundePath(), -1));
        }
    }
    // The book `Book` on its usual file, shown (which creates the file and fills the list).
    template <class Book> static std::unique_ptr<Book> open() {
        auto book = std::make_unique<Book>();
        book->DatabaseName =
            std::is_same_v<Book, CAdr_Kunde> ? QStringLiteral("Adresse_Kunde") : QStringLiteral("Adresse_Behörde");
        book->show();
        return book;
    }
    // The names (field Name) of the authority book in table order.
    static QStringList behoerdeNames() {
        QStringList names;
        for (int i = 0; i < CBehoerdeDaten::Count(behoerdePath()); ++i) {
            CBehoerdeDaten record;
            record.Read(behoerdePath(), i);
            names << record.m_name;
        }
        return names;
    }
};

// The toolbar button sending `command` in `dialog`.
inline QToolButton* toolButton(QWidget* dialog, int command) {
    auto* toolbar = dialog->findChild<QToolBar*>("id40");
    return toolbar ? toolbar->findChild<QToolButton*>(QStringLiteral("id%1").arg(command)) : nullptr;
}
inline void clickTool(QWidget* dialog, int command) {
    QToolButton* button = toolButton(dialog, command);
    QVERIFY2(button, qPrintable(QStringLiteral("no tool button id%1").arg(command)));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The texts of one list column, top to bottom.
inline QStringList columnTexts(const QAbstractItemView* list, int column) {
    QStringList texts;
    for (int row = 0; row < list->model()->rowCount(); ++row)
        texts << list->model()->index(row, column).data().toString();
    return texts;
}

// Clicks the header of `column` (hidden column 0 cannot be clicked, so it is sent as the header's signal).
inline void clickHeader(QTableWidget* list, int column) {
    QHeaderView* header = list->horizontalHeader();
    if (header->isSectionHidden(column)) {
        emit header->sectionClicked(column);
        return;
    }
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}
