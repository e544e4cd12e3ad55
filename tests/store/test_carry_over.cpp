/*
 * Tests W::CarryOver, which copies the weapons still in stock from a source year book into a
 * target book. It also marks each of them in the source as given out on a given day to the
 * target's name. CarryOverTest builds source books from Weapon rows and reads both books back
 * through entries and stockCount. The tests check copies, marks, the stock and period queries, and
 * the count of weapons already in the target. They also check that missing or foreign sources,
 * damaged files, injected engine faults and a killed process leave both books unchanged, so a
 * later run does all of it.
 */
#include "StoreFixture.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoConstants.h"
#include "platform/dao/DaoFaultHook.h"
#include "store/Passwords.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using W = CWaffenDaten;

// The removal date the marks get; the period queries later find the marks by it.
const QString kToday = QStringLiteral("15.01.2007");

// An entry to write: with both ausgang and kaeufer empty it counts as in stock, and either one set
// takes it out.
struct Weapon {
    QString nummer;
    QString ausgang = {};
    QString kaeufer = {};
};

class CarryOverTest : public StoreFixture {
protected:
    // A source book of these weapons, each with a full previous owner and salutations.
    QString source(const QList<Weapon>& weapons, const QString& name = QStringLiteral("2006"), bool bare = false) {
        // The book starts empty, and each weapon is then written at -1; the salutations are set so
        // the tests can show which values the copy drops and which the mark keeps.
        const QString path = makeBook(name, 0, bare);
        for (const Weapon& w : weapons) {
            W e;
            e.setValue(W::Eingangsdatum, QStringLiteral("03.04.2006"));
            e.setValue(W::Waffennummer, w.nummer);
            e.setValue(W::Waffenhersteller, QStringLiteral("Hersteller"));
            e.setValue(W::Waffenkaliber, QStringLiteral("9mm"));
            e.setValue(W::WaffeBemerkung, QStringLiteral("Bem ") + w.nummer);
            e.setValue(W::VorbesitzerAnrede, QStringLiteral("Herr"));
            e.setValue(W::VorbesitzerName, QStringLiteral("Vorbesitzer"));
            e.setValue(W::AustragungAnrede, QStringLiteral("Frau"));
            e.setValue(W::Ausgangsdatum, w.ausgang);
            e.setValue(W::AustragungName, w.kaeufer);
            e.setValue(W::AustragungBemerkung, QString());
            EXPECT_EQ(e.Write(path, -1, 1, 1, 1, 0, 0), 1);
        }
        return path;
    }
    QString target() const { return m_folder.file(QStringLiteral("2007.MDB")); }

    static QList<W> entries(const QString& path) {
        QList<W> list;
        // Entries are read by position from 0 to Count-1, so the list keeps the book's order,
        // which the tests index into.
        const int n = W::Count(path);
        for (int i = 0; i < n; ++i) {
            W e;
            e.Read(path, i);
            list << e;
        }
        return list;
    }
    // In stock needs both the removal date and the buyer name empty; C in the first test, with a
    // name only, therefore does not count here.
    static bool inStock(const W& e) {
        return e.value(W::Ausgangsdatum).isEmpty() && e.value(W::AustragungName).isEmpty();
    }
    // How many times the weapon is in stock over both books.
    int stockCount(const QString& src, const QString& nummer) const {
        // Sums over the source and the target, skipping a target not yet made; after a correct
        // carry-over each number gives 1.
        int n = 0;
        for (const QString& path : {src, target()}) {
            if (!QFile::exists(path))
                continue;
            for (const W& e : entries(path))
                n += e.value(W::Waffennummer) == nummer && inStock(e) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(CarryOverTest, CopiesOnlyWeaponsInStockAndMarksThem) {
    // A is in stock, B is given out with a date and a buyer, C has a buyer but no date, and D is
    // in stock; only A and D are copied, so the result is 2.
    const QString src = source({{QStringLiteral("A")},
                                {QStringLiteral("B"), QStringLiteral("02.05.2006"), QStringLiteral("Käufer")},
                                {QStringLiteral("C"), QString(), QStringLiteral("Nur Name")},
                                {QStringLiteral("D")}});
    ASSERT_FALSE(QFile::exists(target()));
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 2);

    const QList<W> copied = entries(target());
    ASSERT_EQ(copied.size(), 2);
    EXPECT_EQ(copied[0].value(W::Waffennummer), QStringLiteral("A"));
    EXPECT_EQ(copied[1].value(W::Waffennummer), QStringLiteral("D"));
    for (const W& e : copied) {
        EXPECT_EQ(e.value(W::Eingangsdatum), QStringLiteral("03.04.2006"));
        EXPECT_EQ(e.value(W::VorbesitzerName), QStringLiteral("Vorbesitzer"));
        // The copies keep the previous owner's name but lose both salutations.
        EXPECT_EQ(e.value(W::VorbesitzerAnrede), QString());
        EXPECT_EQ(e.value(W::AustragungAnrede), QString());
        EXPECT_TRUE(inStock(e));
    }
    const QList<W> marked = entries(src);
    // Positions 0 and 3 are A and D. Their marks take the target's name as buyer and a single
    // space for the first name and the authority, and the removal salutation Frau stays as it was.
    for (int i : {0, 3}) {
        EXPECT_EQ(marked[i].value(W::Ausgangsdatum), kToday);
        EXPECT_EQ(marked[i].value(W::AustragungName), QStringLiteral("2007"));
        EXPECT_EQ(marked[i].value(W::AustragungVorname), QStringLiteral(" "));
        EXPECT_EQ(marked[i].value(W::AustragungBehoerde), QStringLiteral(" "));
        EXPECT_EQ(marked[i].value(W::AustragungAnrede), QStringLiteral("Frau")) << "a value is kept";
        EXPECT_EQ(marked[i].value(W::AustragungBemerkung), QString());
    }
    EXPECT_EQ(marked[1].value(W::AustragungName), QStringLiteral("Käufer"));
    // The buyer name alone keeps C out of both the copy and the mark.
    EXPECT_EQ(marked[2].value(W::Ausgangsdatum), QString()) << "a weapon with a buyer name stays as it is";
    // The marked entries are out of stock for the stock queries too.
    EXPECT_EQ(W::CountCurrent(src), 1);
    EXPECT_EQ(W::PositionsOfCurrent(src), QVector<int>({2}));
    // The period queries find the marks by their removal date.
    EXPECT_EQ(W::CountInPeriod(src, kToday, kToday, 2), 2);
    EXPECT_EQ(W::IndexInPeriod(src, 1, kToday, kToday, 2), 3);
    // A second run finds nothing left.
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 0);
    EXPECT_EQ(W::Count(target()), 2);
}

// A book made elsewhere, without the hidden indexes, is read and marked alike.
TEST_F(CarryOverTest, BareSourceBookIsMarkedAlike) {
    // The same two weapons in a book without the indexes: both are copied, none is left current in
    // the source, and both are found by their date.
    const QString src = source({{QStringLiteral("A")}, {QStringLiteral("B")}}, QStringLiteral("2006"), true);
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 2);
    EXPECT_EQ(W::CountCurrent(src), 0);
    EXPECT_EQ(W::CountInPeriod(src, kToday, kToday, 2), 2);
    EXPECT_EQ(W::CountCurrent(target()), 2);
}

// A weapon the target holds already is not copied again but marked in the source all the same, and counted
// apart: after the year end no weapon is in stock in both books.
TEST_F(CarryOverTest, MarksWeaponsTheTargetHoldsAndCountsThemApart) {
    // The source holds A, B and a second A.
    const QString src = source({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("A")}});
    // Naming this book 2007 makes it the target file, so B is there before the run. Only the first
    // A is copied (result 1), while B and the second A count as already there (2), and all three
    // are marked.
    source({{QStringLiteral("B")}}, QStringLiteral("2007"));
    int alreadyThere = -1;
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday, {}, &alreadyThere), 1);
    EXPECT_EQ(alreadyThere, 2) << "B was in the target, the second A went over with the first";
    for (const W& e : entries(src)) {
        EXPECT_EQ(e.value(W::Ausgangsdatum), kToday);
        EXPECT_EQ(e.value(W::AustragungName), QStringLiteral("2007"));
        EXPECT_EQ(e.value(W::AustragungVorname), QStringLiteral(" "));
    }
    EXPECT_EQ(W::Count(target()), 2);
    for (const QString& nummer : {QStringLiteral("A"), QStringLiteral("B")})
        EXPECT_EQ(stockCount(src, nummer), 1) << nummer.toStdString();
    // Nothing is left for a second run.
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday, {}, &alreadyThere), 0);
    // alreadyThere is written on the second run as well, now with 0.
    EXPECT_EQ(alreadyThere, 0);
}

TEST_F(CarryOverTest, CreatesTheTargetEvenWhenNothingIsCopied) {
    // An empty source still leaves an existing, empty target.
    const QString src = source({});
    EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 0);
    EXPECT_TRUE(QFile::exists(target()));
    EXPECT_EQ(W::Count(target()), 0);
}

TEST_F(CarryOverTest, MissingSourceRaisesAndWritesNothing) {
    // The target exists beforehand so the test can show it stays empty: the missing source raises
    // ErrFileNotFound.
    makeBook(QStringLiteral("2007"));
    EXPECT_EQ(errorOf([&] {
                  W::CarryOver(m_folder.file(QStringLiteral("fehlt.MDB")), target(), QStringLiteral("2007"), kToday);
              }),
              dao::ErrFileNotFound);
    EXPECT_EQ(W::Count(target()), 0);
}

TEST_F(CarryOverTest, SourceWithAnotherKeyIsRefusedAndNothingIsWritten) {
    const QString src = source({{QStringLiteral("A")}});
    // The bytes are taken before the password changes, to show that the refused run leaves the
    // source file untouched.
    const QByteArray before = bytes(src);
    // Changing the year book password after the source was written makes the source's key a
    // different one; the target is made after the change.
    store::SetPassword(store::PasswordRole::YearBook, QStringLiteral("anderes-pw"));
    makeBook(QStringLiteral("2007"));
    EXPECT_EQ(errorOf([&] { W::CarryOver(src, target(), QStringLiteral("2007"), kToday); }), dao::ErrWrongPassword);
    EXPECT_EQ(W::Count(target()), 0);
    EXPECT_EQ(bytes(src), before);
}

// The error of a source that cannot be read or written names the source, not the target the carry-over opened:
// a damaged page of the source, and a journal of the source that cannot be made.
TEST_F(CarryOverTest, ErrorsOfTheSourceNameTheSource) {
    QList<Weapon> weapons;
    // Four hundred weapons with long numbers make the source bigger than 8 pages of 4096 bytes,
    // which the damaged-page case requires.
    for (int i = 0; i < 400; ++i)
        weapons << Weapon{QStringLiteral("Seriennummer-%1").arg(i, 5, 10, QLatin1Char('0'))};
    struct Case {
        const char* what;
        std::function<void(const QString& src)> spoil;
        long error;
    };
    // Each case spoils the source in its own way; an error of -1 accepts any nonzero code.
    const QList<Case> cases = {
        {"damaged page",
         [](const QString& src) {
             QFile file(src);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             const qint64 size = file.size();
             ASSERT_GT(size, 8 * 4096);
             // Every page but the first one, which the attach reads, is garbled.
             for (qint64 at = 4096; at + 4096 <= size; at += 4096) {
                 file.seek(at + 100);
                 file.write(QByteArray(64, '\x5a'));
             }
         },
         dao::ErrDamaged},
        {"journal cannot be made",
         [](const QString& src) { ASSERT_TRUE(QDir().mkpath(src + QStringLiteral("-journal/x"))); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString src = source(weapons, QStringLiteral("Quelle %1").arg(c.what));
        // The target is removed and made empty again for each case, so Count(target) being 0 shows
        // that the failed run wrote no rows.
        QFile::remove(target());
        makeBook(QStringLiteral("2007"));
        c.spoil(src);
        QString description;
        long code = 0;
        try {
            W::CarryOver(src, target(), QStringLiteral("2007"), kToday);
        } catch (const CDaoException& error) {
            code = error.GetErrorCode();
            description = error.GetDescription();
        }
        ASSERT_NE(code, 0) << "the carry-over went through";
        if (c.error >= 0) {
            EXPECT_EQ(code, c.error);
        }
        EXPECT_TRUE(description.contains(src)) << description.toStdString();
        EXPECT_FALSE(description.contains(target())) << description.toStdString();
        EXPECT_EQ(W::Count(target()), 0);
        // The journal directory is removed so it does not outlast its case; in the damaged-page
        // case there is none, and the call does nothing.
        QDir(src + QStringLiteral("-journal")).removeRecursively();
    }
}

// An engine error at any write or at the commit leaves both books as they were; the next run does it all.
TEST_F(CarryOverTest, EngineErrorAtAnyPointLeavesBothBooksWhole) {
    const QList<Weapon> weapons = {{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}};
    // Writes: append A, mark A, append B, mark B, append C, mark C; then the commit.
    for (int fault = 1; fault <= 7; ++fault) {
        // Faults 1 to 6 fail the n-th write and fault 7 fails the commit; for example, fault 4
        // lets A's append and mark and B's append through and fails at B's mark.
        SCOPED_TRACE(fault);
        const QString src = source(weapons, QStringLiteral("S%1").arg(fault));
        QFile::remove(target());
        makeBook(QStringLiteral("2007"));
        const QByteArray before = bytes(src);
        // The fault is armed only after the source and target are made, so their own writes are
        // not counted.
        if (fault <= 6)
            dao::failWriteAfter(fault, dao::ErrDiskFull);
        else
            dao::failCommitAfter(1, dao::ErrDiskFull);
        EXPECT_EQ(errorOf([&] { W::CarryOver(src, target(), QStringLiteral("2007"), kToday); }), dao::ErrDiskFull);
        // The fault is cleared so that the rerun below is not failed too.
        dao::clearWriteFault();
        EXPECT_EQ(bytes(src), before);
        EXPECT_EQ(W::Count(target()), 0);
        // The rerun without a fault copies all three weapons, which shows the failed run left
        // nothing marked in the source.
        EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 3);
        for (const Weapon& w : weapons)
            EXPECT_EQ(stockCount(src, w.nummer), 1) << w.nummer.toStdString();
    }
}

// A process killed in the middle of the loop leaves both books as they were.
TEST_F(CarryOverTest, KilledProcessLeavesBothBooksWhole) {
    QList<Weapon> weapons;
    for (int i = 0; i < 20; ++i)
        weapons << Weapon{QStringLiteral("W%1").arg(i)};
    // The kill comes at the first, a middle and the last progress report; even at 20, after every
    // row, nothing may be kept.
    for (int killAt : {1, 10, 20}) {
        SCOPED_TRACE(killAt);
        const QString src = source(weapons, QStringLiteral("K%1").arg(killAt));
        QFile::remove(target());
        makeBook(QStringLiteral("2007"));
        // The child SIGKILLs itself from the progress callback, so none of its cleanup code runs;
        // it reaches _exit(0) only if the callback never sees killAt.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            W::CarryOver(src, target(), QStringLiteral("2007"), kToday, [killAt](int done, int) {
                if (done == killAt)
                    ::kill(::getpid(), SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WIFSIGNALED confirms that the child died by the kill rather than by finishing.
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(W::Count(target()), 0);
        // All 20 weapons still current in the source shows that no mark survived.
        EXPECT_EQ(W::CountCurrent(src), 20);
        EXPECT_EQ(W::CarryOver(src, target(), QStringLiteral("2007"), kToday), 20);
        for (const Weapon& w : weapons)
            EXPECT_EQ(stockCount(src, w.nummer), 1) << w.nummer.toStdString();
    }
}

TEST_F(CarryOverTest, PositionsAgreeWithTheIndexQueries) {
    // A is in stock, B is given out on the range's last day, C is in stock, D is given out the day
    // after, and E has a single-space date and no buyer.
    const QString src = source({{QStringLiteral("A")},
                                {QStringLiteral("B"), QStringLiteral("31.12.2006"), QStringLiteral("K")},
                                {QStringLiteral("C")},
                                {QStringLiteral("D"), QStringLiteral("01.01.2007"), QStringLiteral("K")},
                                {QStringLiteral("E"), QStringLiteral(" "), QString()}});
    // PositionsOfCurrent must list the same positions, in the same order, as IndexOfCurrent gives
    // one by one; the loop below checks the same for period modes 0 to 4.
    const QVector<int> stock = W::PositionsOfCurrent(src);
    ASSERT_EQ(stock.size(), W::CountCurrent(src));
    for (int n = 0; n < stock.size(); ++n)
        EXPECT_EQ(stock[n], W::IndexOfCurrent(src, n));
    const QString from = QStringLiteral("01.01.2006");
    const QString to = QStringLiteral("31.12.2006");
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        const QVector<int> period = W::PositionsInPeriod(src, from, to, mode);
        ASSERT_EQ(period.size(), W::CountInPeriod(src, from, to, mode));
        for (int n = 0; n < period.size(); ++n)
            EXPECT_EQ(period[n], W::IndexInPeriod(src, n, from, to, mode));
    }
    // Mode 2 over 2006 finds only B, removed on 31.12.2006; D, removed on 01.01.2007, lies past
    // the range, and E's single space matches no date in it.
    EXPECT_EQ(W::PositionsInPeriod(src, from, to, 2), QVector<int>({1}));
    // An empty book gives an empty list rather than an error.
    EXPECT_TRUE(W::PositionsOfCurrent(makeBook(QStringLiteral("leer"))).isEmpty());
}

} // namespace
