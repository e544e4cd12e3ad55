#pragma once

#include <QString>

class ProgressField;
class QWidget;

// The copy run: the target folders, the uninstaller in the Windows folder, the medium's program, picture and
// data trees in the target folder, the picture archive, inst.ini; every file and folder the run makes is
// recorded in the uninstall log.
namespace setup {

// What the copy page shows while the run goes on; the run works without one as well.
class CopyView {
public:
    virtual ~CopyView() = default;
    virtual void showFile(const QString& name) = 0;
    virtual ProgressField* progressField() = 0;
    virtual QWidget* owner() = 0;
};

// Copy-run state.
inline int TotalFiles = 0;
inline double ProgressPos = 0;
inline double ProgressStep = 0;
inline ProgressField* CopyProgressField = nullptr;
// The file whose copy failed last (empty while every copy succeeded).
inline QString LastCopyFailure;

// Names of the medium and target folders, looked up without regard to case.
inline constexpr const char* ExeFolderName = "exe";
inline constexpr const char* PictureFolderName = "Bilder";
inline constexpr const char* DataTreeName = "Datenb";
inline constexpr const char* ArchivePath = "BilderZip/Bilder.zip";
// The picture folder in the target folder: one folder for the medium's pictures and the archive's.
inline constexpr const char* TargetPictureFolder = "BILDER";
// The template data folder inside the program folder, named as it is there.
inline constexpr const char* TemplateDataFolder = "DATA";

// Records a folder or a file in the uninstall log under the next number.
void LogFolder(const QString& path);
void LogFile(const QString& path);

// Makes `path` when nothing is in its place yet, logging it just before; true when it is a folder afterwards.
// A folder that was there before is not logged, so the uninstaller never removes it.
bool MakeFolderLogged(const QString& path);

// Makes every level of TargetFolder that is missing, logging each; gives TargetFolder its closing "/". The
// uninstall log belongs to one installation: a run into the folder the log names goes on with it while files
// of that installation are there (its numbering continues, so that what a run that stopped halfway made stays
// logged); once they are gone (uninstalled) the log starts anew with the entries of what stayed there, and a
// run into any other folder starts it anew altogether.
void CreateTargetFolders();

// What the target page finds for a folder.
struct InstallationCheck {
    enum Kind {
        Free,      // may be installed into: nothing there, or an installation the log shows unfinished
        Installed, // a whole installation of the product is there
        Elsewhere  // the log belongs to an installation in another folder that is still in place
    };
    Kind kind = Free;
    QString otherFolder; // with Elsewhere: that installation's folder
    // With Installed: the log names this installation, so the uninstaller removes it (and only then may
    // another folder be chosen); without, the log is an earlier installation's and another folder is free.
    bool logged = false;
    // With Elsewhere, and with a logged Installed, what the dealer can do about it: whether the
    // installation's group has its entry "Deinstallation" in the menu, and the uninstaller in the Windows
    // folder (empty when it is not there).
    bool uninstallMenuEntry = false;
    QString uninstaller;
};
InstallationCheck CheckInstallationAt(const QString& folder);

// The installation folder the setup proposes: SETUP.INI's "Version"/"Path", else "~/QVT/" and the product's
// name in the home folder; at most 255 characters.
QString ProposedTargetFolder();

// The whole copy run: 0 on success, -1 when a file could not be copied (LastCopyFailure names it).
int CopyAllFiles(CopyView* view);

// Copies the medium's folder `source` (relative to MediumFolder) into `destination` (ending with "/");
// mode 1 logs what it makes. 0, or -1 when a file copy failed.
int CopyFolderTree(CopyView* view, const QString& label, const QString& source, const QString& destination, int mode);

// The number of files below `folder`; entries beginning with "." are not counted.
int CountFilesInTree(const QString& folder);

// Copies one file, expanding it when it is compressed; mode 1 logs the destination. 0, or -1 when the copy
// failed (nothing is left at the destination then and nothing is logged).
int CopyFileLogged(const QString& source, const QString& destination, int mode);

// Whether `destination` may be written: asks before replacing an existing "Users.db" or "Users.mdb".
bool ConfirmOverwrite(QWidget* owner, const QString& destination, const QString& name);

// Writes inst.ini into the target folder; false when it cannot be written.
bool WriteInstIni();

struct ZipResult;
// What the picture archive of the last copy run gave.
const ZipResult& LastArchiveResult();

} // namespace setup
