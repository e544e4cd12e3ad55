#pragma once

#include <QString>

#include <functional>

class QWidget;

// Message boxes and common dialogs. Every box and file or folder dialog of the programs goes
// through these functions, so that a test can answer them without a real window appearing.
namespace ui {

// Button and icon flags of a message box, with the values the rest of the code is written against.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    // The second button is the default one (Enter answers "Nein" of a Ja/Nein box).
    MB_DEFBUTTON2 = 0x100,
};

// Results of a message box or a modal dialog.
enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// What a program asks the user, as a test sees it.
struct Request {
    enum Kind { Message, Folder, OpenFile, SaveFile };
    Kind kind = Message;
    QWidget* owner = nullptr;
    QString text;    // the message, or the file dialog's initial folder or name as the program gives it
    QString folder;  // file and folder dialogs: the folder the dialog opens in
    QString caption; // the box's caption, or the dialog's title
    QString filter;  // file dialogs: the filter text
    unsigned type = MB_OK;
    int filterIndex = 0; // open dialog with a filter index: the filter shown first (from 1)
};

// How a test answers a request: `button` for a message box, `path` for a dialog (empty = cancelled).
struct Answer {
    int button = IDOK;
    QString path;
    int filterIndex = 0; // open dialog with a filter index: the one selected (from 1); 0 keeps the first shown
};

using Handler = std::function<Answer(const Request&)>;

// Installs the handler that answers every request instead of the user; an empty handler shows real dialogs again.
void setHandler(Handler handler);

// Shows a message box with the given text, caption and flags; returns IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type);

// The answer of the box's default button, the one Enter presses: the first, or the second with MB_DEFBUTTON2.
int DefaultAnswer(unsigned type);

// A message box with the text of string `textId` and the caption of string `captionId` ("Hinweis" by default).
int MessageBoxId(QWidget* owner, int textId, unsigned type = MB_OK | MB_ICONINFORMATION, int captionId = 1000);

// The folder a file or folder dialog with the start `start` opens in: the folder that an absolute `start`
// names (or holds), else the folder of the last file or folder chosen in a dialog, at first the home folder.
QString DialogFolder(const QString& start);

// The folder browser, opened at `start` (when given): returns the chosen folder's path, or an empty text when
// the user cancels.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start = {});

// The folder browser with title string 1017; on a choice the folder becomes the text of the child control
// named "id" + controlId (a label or a line edit) of `owner`; on cancel the control stays unchanged.
// Returns whether a folder was chosen.
bool ChooseFolder(QWidget* owner, int controlId);

// Open and save file dialogs: the chosen path, or empty when cancelled. `filter` uses Qt's filter syntax.
QString GetOpenFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter);
QString GetSaveFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter);
// The open dialog that also tells which filter was selected when the user confirmed: `filterIndex` (from
// 1) names the filter shown first and returns the selected one; unchanged when the user cancels.
QString GetOpenFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                        int& filterIndex);

} // namespace ui
