/*
 * Shows message boxes and file or folder choosers, either with Qt's own dialogs or, once
 * setHandler has installed a Handler, by passing it a Request and taking its Answer instead. The
 * bits of a message type choose the icon (mask 0xF0), the set of buttons (mask 0x0F) and the
 * default button; answersOf and defaultIndex hold that mapping for both MessageBox and
 * DefaultAnswer. File and folder choices all go through askPath. It picks the starting folder with
 * DialogFolder and remembers the folder of each non-empty choice in a static that setHandler
 * clears.
 */
#include "platform/ui/Ui.h"

#include "resources/StringTable.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

// When this holds no callable, the functions below show real dialogs.
Handler& handler() {
    static Handler h;
    return h;
}

// Only the icon bits are read; any other value there gives a box without an icon.
QMessageBox::Icon iconOf(unsigned type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

namespace {

// The folder of the last file or folder chosen in a dialog.
QString& lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

void setHandler(Handler h) {
    handler() = std::move(h);
    // A new handler starts afresh, as a new run of the program would.
    lastFolder().clear();
}

// An existing absolute folder is used as is. For an absolute file path whose folder exists, that
// folder is used even if the file does not exist: "/tmp/a.txt" gives "/tmp". A relative or empty
// start falls to the last folder, if it is still a directory, and then to home.
QString DialogFolder(const QString& start) {
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isAbsolute()) {
            if (info.isDir())
                return info.absoluteFilePath();
            if (info.absoluteDir().exists())
                return info.absolutePath();
        }
    }
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    return QDir::homePath();
}

namespace {

// The results of a box's buttons, in their order.
QList<int> answersOf(unsigned type) {
    // Any other button bits, including an unknown value, give a single OK.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    default:
        return {IDOK};
    }
}

// MB_DEFBUTTON2 on a one-button box falls back to index 0, so at() never goes past the list.
int defaultIndex(unsigned type) {
    const int count = int(answersOf(type).size());
    return (type & MB_DEFBUTTON2) && count > 1 ? 1 : 0;
}

} // namespace

// MB_YESNO | MB_DEFBUTTON2 gives {IDYES, IDNO}.at(1), which is IDNO.
int DefaultAnswer(unsigned type) {
    return answersOf(type).at(defaultIndex(type));
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
    // The handler's button is returned unchecked; it need not be one of the box's answers.
    if (handler()) {
        Request request;
        request.kind = Request::Message;
        request.owner = owner;
        request.text = text;
        request.caption = caption;
        request.type = type;
        return handler()(request).button;
    }
    QMessageBox box(iconOf(type), caption, text, QMessageBox::NoButton, owner);
    struct ButtonDef {
        const char* label;
        int result;
        QMessageBox::ButtonRole role;
    };
    QList<ButtonDef> defs;
    // This order must match answersOf, since defaultIndex indexes both this list and those
    // answers.
    switch (type & 0x0F) {
    case MB_OKCANCEL:
        defs = {{"OK", IDOK, QMessageBox::AcceptRole}, {"Abbrechen", IDCANCEL, QMessageBox::RejectRole}};
        break;
    case MB_YESNOCANCEL:
        defs = {{"&Ja", IDYES, QMessageBox::YesRole},
                {"&Nein", IDNO, QMessageBox::NoRole},
                {"Abbrechen", IDCANCEL, QMessageBox::RejectRole}};
        break;
    case MB_YESNO:
        defs = {{"&Ja", IDYES, QMessageBox::YesRole}, {"&Nein", IDNO, QMessageBox::NoRole}};
        break;
    default:
        defs = {{"OK", IDOK, QMessageBox::AcceptRole}};
        break;
    }
    QList<QPushButton*> buttons;
    for (const ButtonDef& def : defs)
        buttons.append(box.addButton(QString::fromUtf8(def.label), def.role));
    box.setDefaultButton(buttons.at(defaultIndex(type)));
    // A box with only OK closes with Escape as if OK were clicked.
    if (defs.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();
    for (int i = 0; i < buttons.size(); ++i) {
        if (box.clickedButton() == buttons[i])
            return defs[i].result;
    }
    // Closed without a button: the box's escape answer.
    return defs.size() == 2 && (type & 0x0F) == MB_YESNO ? IDNO : (defs.size() == 1 ? IDOK : IDCANCEL);
}

int MessageBoxId(QWidget* owner, int textId, unsigned type, int captionId) {
    return MessageBox(owner, resources::LoadString(textId), resources::LoadString(captionId), type);
}

namespace {

// The file or folder dialog; `filterIndex` (from 1) selects the filter shown first and returns the one
// selected on a choice.
QString askPath(Request::Kind kind, QWidget* owner, const QString& title, const QString& start, const QString& filter,
                int* filterIndex = nullptr) {
    // An empty filter still splits into one empty entry, so the clamp below always has a valid
    // range.
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // filterIndex 5 with three filters shows the third; 0 or a negative value shows the first.
    const int shown = filterIndex ? std::clamp(*filterIndex, 1, int(filters.size())) : 1;
    // A start without a folder of its own (none, or a bare name) opens in the folder of the last choice, at
    // first in the home folder, never in the folder the program happens to run from.
    const QString folder = DialogFolder(start);
    const QFileInfo startInfo(start);
    // A start that names a file keeps its name: "report.txt" opens as "<chosen
    // folder>/report.txt".
    const QString name = start.isEmpty() || startInfo.isDir() ? QString() : startInfo.fileName();
    const QString opened = name.isEmpty() ? folder : QDir(folder).filePath(name);
    // A folder choice remembers the folder itself, a file choice the folder holding the file; a
    // cancelled (empty) choice leaves the last folder unchanged.
    const auto remember = [kind](const QString& chosen) {
        if (!chosen.isEmpty())
            lastFolder() =
                kind == Request::Folder ? QFileInfo(chosen).absoluteFilePath() : QFileInfo(chosen).absolutePath();
        return chosen;
    };
    if (handler()) {
        Request request;
        request.kind = kind;
        request.owner = owner;
        request.caption = title;
        request.text = start;
        request.folder = folder;
        request.filter = filter;
        // 0 tells the handler that the caller asked for no filter index.
        request.filterIndex = filterIndex ? shown : 0;
        const Answer answer = handler()(request);
        if (filterIndex && !answer.path.isEmpty())
            *filterIndex = answer.filterIndex > 0 ? answer.filterIndex : shown;
        return remember(answer.path);
    }
    QString selected = filters.value(shown - 1);
    QString path;
    switch (kind) {
    case Request::Folder:
        // Folder and save choices return directly and report no filter index.
        return remember(QFileDialog::getExistingDirectory(owner, title, opened));
    case Request::OpenFile:
        path = QFileDialog::getOpenFileName(owner, title, opened, filter, &selected);
        break;
    case Request::SaveFile:
        return remember(QFileDialog::getSaveFileName(owner, title, opened, filter));
    // Message is not a path request: path stays empty and nothing is remembered.
    case Request::Message:
        break;
    }
    if (filterIndex && !path.isEmpty())
        *filterIndex = std::max(int(filters.indexOf(selected)), 0) + 1;
    return remember(path);
}

} // namespace

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start) {
    return askPath(Request::Folder, owner, title, start, QString());
}

bool ChooseFolder(QWidget* owner, int controlId) {
    const QString path = BrowseForFolder(owner, resources::LoadString(1017));
    if (path.isEmpty())
        return false;
    // The control is found by object name, e.g. controlId 1204 gives "id1204"; a label is tried
    // before a line edit, and true is returned even when neither exists.
    const QString name = QStringLiteral("id%1").arg(controlId);
    if (auto* label = owner ? owner->findChild<QLabel*>(name) : nullptr)
        label->setText(path);
    else if (auto* edit = owner ? owner->findChild<QLineEdit*>(name) : nullptr)
        edit->setText(path);
    return true;
}

QString GetOpenFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter) {
    return askPath(Request::OpenFile, owner, title, start, filter);
}

QString GetSaveFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter) {
    return askPath(Request::SaveFile, owner, title, start, filter);
}

QString GetOpenFileName(QWidget* owner, const QString& title, const QString& start, const QString& filter,
                        int& filterIndex) {
    return askPath(Request::OpenFile, owner, title, start, filter, &filterIndex);
}

} // namespace ui
