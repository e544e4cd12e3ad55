#include "platform/ui/Ui.h"

#include "resources/StringTable.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace ui {
namespace {

Handler& handler() {
    static Handler h;
    return h;
}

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

void setHandler(Handler h) {
    handler() = std::move(h);
}

namespace {

// The results of a box's buttons, in their order.
QList<int> answersOf(unsigned type) {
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

int defaultIndex(unsigned type) {
    const int count = int(answersOf(type).size());
    return (type & MB_DEFBUTTON2) && count > 1 ? 1 : 0;
}

} // namespace

int DefaultAnswer(unsigned type) {
    return answersOf(type).at(defaultIndex(type));
}

int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned type) {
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
    const QStringList filters = filter.split(QStringLiteral(";;"));
    const int shown = filterIndex ? std::clamp(*filterIndex, 1, int(filters.size())) : 1;
    if (handler()) {
        Request request;
        request.kind = kind;
        request.owner = owner;
        request.caption = title;
        request.text = start;
        request.filter = filter;
        request.filterIndex = filterIndex ? shown : 0;
        const Answer answer = handler()(request);
        if (filterIndex && !answer.path.isEmpty())
            *filterIndex = answer.filterIndex > 0 ? answer.filterIndex : shown;
        return answer.path;
    }
    QString selected = filters.value(shown - 1);
    QString path;
    switch (kind) {
    case Request::Folder:
        return QFileDialog::getExistingDirectory(owner, title, start);
    case Request::OpenFile:
        path = QFileDialog::getOpenFileName(owner, title, start, filter, &selected);
        break;
    case Request::SaveFile:
        return QFileDialog::getSaveFileName(owner, title, start, filter);
    case Request::Message:
        break;
    }
    if (filterIndex && !path.isEmpty())
        *filterIndex = std::max(int(filters.indexOf(selected)), 0) + 1;
    return path;
}

} // namespace

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& start) {
    return askPath(Request::Folder, owner, title, start, QString());
}

bool ChooseFolder(QWidget* owner, int controlId) {
    const QString path = BrowseForFolder(owner, resources::LoadString(1017));
    if (path.isEmpty())
        return false;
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
