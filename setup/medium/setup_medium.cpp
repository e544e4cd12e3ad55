// Assembles the installation medium from the register program's folder:
//   setup_medium MEDIUM PROG UNINSTALLER SETUP LICENCE FILE...
// MEDIUM is made anew: the setup program "Setup" at its root; "exe/" with the program folder's FILEs
// (relative to PROG), its help files, the background picture "Aufruf.bmp", "start.wav" when PROG has one and
// the uninstaller; "SETUP.INI";
// "BilderZip/Bilder.zip" with the program's pictures, encrypted with the archive password of the key file;
// "n1.hlp" and "LIZENZTEXT.txt". The key file gets an archive password when it has none. The medium is built
// beside its place and moved there whole.
#include "setup/medium/ZipWriter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>
#include <stdexcept>

#include <exception>
#include <sys/stat.h>
#include <utime.h>

namespace {

constexpr const char* KeyFileName = "Korvalisto.key";
constexpr int ArchivePasswordLength = 9;

[[noreturn]] void fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

void copyFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        fail(QStringLiteral("cannot copy %1 to %2").arg(from, to));
    QFile::setPermissions(to, QFile::permissions(from));
}

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// The archive password of the key file; one is added when it has none, keeping the file's times so that the
// databases keyed from it are not made again.
QString archivePassword(const QString& keyFile) {
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read the key file %1").arg(keyFile));
    bool inSetup = false;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inSetup = line.compare(QLatin1String("[Setup]"), Qt::CaseInsensitive) == 0;
        else if (inSetup && line.startsWith(QLatin1String("Archiv="), Qt::CaseInsensitive) &&
                 line.size() == 7 + ArchivePasswordLength)
            return line.mid(7);
    }
    file.close();
    static const char letters[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString password;
    for (int i = 0; i < ArchivePasswordLength; ++i)
        password += QLatin1Char(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    struct stat before {};
    const QByteArray name = QFile::encodeName(keyFile);
    const bool haveTimes = ::stat(name.constData(), &before) == 0;
    QFile append(keyFile);
    if (!append.open(QIODevice::WriteOnly | QIODevice::Append) ||
        append.write("\n# Kennwort des Bildarchivs auf dem Installationsmedium\n[Setup]\nArchiv=" + password.toUtf8() +
                     "\n") < 0)
        fail(QStringLiteral("cannot extend the key file %1").arg(keyFile));
    append.close();
    if (haveTimes) {
        utimbuf times{before.st_atime, before.st_mtime};
        ::utime(name.constData(), &times);
    }
    return password;
}

// The medium is copied and run by whoever installs: every file and folder of it is readable by every user
// (the key files too: the setup makes the installed copies its own user's alone), every program runnable.
void readableByAll(const QString& folder) {
    const QFileDevice::Permissions read =
        QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions run =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QFile::setPermissions(folder, QFile::permissions(folder) | read | run);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            readableByAll(entry.filePath());
            continue;
        }
        const QFileDevice::Permissions now = entry.permissions();
        QFile::setPermissions(entry.filePath(),
                              now | read | ((now & QFileDevice::ExeOwner) ? run : QFileDevice::Permissions()));
    }
}

QImage picture(int width, int height, const QColor& from, const QColor& to, const QString& text) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(10, height / 10));
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    return image;
}

QByteArray bmp(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        fail(QStringLiteral("cannot make a picture"));
    return bytes;
}

QByteArray setupIni() {
    return "; Einstellungen des Installationsmediums\r\n"
           "[START]\r\nCD=0\r\n"
           "[EXE]\r\nAnz=-1\r\n"
           "[BACK]\r\nPath=exe/Aufruf.bmp\r\n"
           "[VideoHilfe]\r\nINI=0\r\n"
           "[DB]\r\nHP=\r\n"
           "[Version]\r\n"
           "; Path=Vorschlag fuer das Zielverzeichnis (sonst $HOME/QVT/ und der Programmname)\r\n"
           "; Gruppe=Name der Programmgruppe\r\n"
           "; Desktop=Name der Verknuepfung auf dem Desktop\r\n";
}

void build(const QStringList& args) {
    if (args.size() < 5)
        fail(QStringLiteral("usage: setup_medium MEDIUM PROG UNINSTALLER SETUP LICENCE FILE..."));
    const QString medium = QDir::cleanPath(args[0]);
    const QString prog = QDir::cleanPath(args[1]) + u'/';
    const QString uninstaller = args[2];
    const QString setupProgram = args[3];
    const QString licence = args[4];
    const QString work = medium + QStringLiteral(".neu/");
    QDir(work).removeRecursively();
    const QString exe = work + QStringLiteral("exe/");

    const QString password = archivePassword(prog + QLatin1String(KeyFileName));
    QStringList files = args.mid(5);
    files << QLatin1String(KeyFileName);
    const QDir progDir(prog);
    for (const QString& help : progDir.entryList({QStringLiteral("*.chm"), QStringLiteral("n1.hlp")}, QDir::Files))
        files << help;
    if (progDir.exists(QStringLiteral("start.wav")))
        files << QStringLiteral("start.wav");
    files.removeDuplicates();
    for (const QString& file : files)
        copyFile(prog + file, exe + file);
    copyFile(uninstaller, exe + QFileInfo(uninstaller).fileName());

    const QImage background = picture(800, 600, QColor(0, 40, 120), QColor(90, 150, 220),
                                      QStringLiteral("Korvalisto Mervale Vela\nInstallation"));
    writeFile(exe + QStringLiteral("Aufruf.bmp"), bmp(background));

    const QDateTime when(QDate(2024, 1, 15), QTime(9, 30, 0));
    QDir().mkpath(work + QStringLiteral("BilderZip"));
    ZipWriter archive(work + QStringLiteral("BilderZip/Bilder.zip"));
    if (!archive.isOpen())
        fail(QStringLiteral("cannot make the picture archive"));
    archive.addFile(QStringLiteral("Aufruf.bmp"), bmp(background.scaled(400, 300)), when, password);
    archive.addFolder(QStringLiteral("Symbole/"), when);
    archive.addFile(QStringLiteral("Symbole/Waffenbuch.bmp"),
                    bmp(picture(64, 64, QColor(120, 60, 0), QColor(200, 140, 60), QStringLiteral("K"))), when,
                    password);
    archive.addFile(QStringLiteral("Symbole/Behoerde.bmp"),
                    bmp(picture(64, 64, QColor(0, 90, 40), QColor(80, 180, 120), QStringLiteral("B"))), when, password);
    if (!archive.close())
        fail(QStringLiteral("cannot write the picture archive"));

    writeFile(work + QStringLiteral("SETUP.INI"), setupIni());
    copyFile(prog + QStringLiteral("n1.hlp"), work + QStringLiteral("n1.hlp"));
    copyFile(licence, work + QStringLiteral("LIZENZTEXT.txt"));
    // Started from the medium's root, which it takes for the medium.
    copyFile(setupProgram, work + QStringLiteral("Setup"));
    readableByAll(work);

    QDir(medium).removeRecursively();
    if (!QDir().rename(work, medium))
        fail(QStringLiteral("cannot move the medium to %1").arg(medium));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        build(app.arguments().mid(1));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "setup_medium: %s\n", e.what());
    }
    return 1;
}
