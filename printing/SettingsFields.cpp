#include "printing/SettingsFields.h"

#include "base/Clock.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace printing::settings {

namespace {

// The days the calendar picker can show.
const QDate kFirstCalendarDay(1850, 4, 15);
const QDate kLastCalendarDay(2030, 6, 5);

int number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

int StoredLength(const QString& text) {
    // A LF alone becomes CR LF; a CR LF stays as it is.
    int length = int(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            ++length;
    }
    return length;
}

void LimitPlainText(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit]() {
        const QString text = edit->toPlainText();
        const int stored = StoredLength(text);
        if (stored <= limit)
            return;
        // Cut what went beyond the limit where it was typed or pasted: just before the caret, or at the end
        // when the text was set as a whole; a line break cut counts two.
        auto startOfCut = [&](int end) {
            int excess = stored - limit;
            int start = end;
            while (start > 0 && excess > 0)
                excess -= text[--start] == u'\n' ? 2 : 1;
            return excess > 0 ? -1 : start;
        };
        QTextCursor cursor = edit->textCursor();
        int end = cursor.position();
        int start = startOfCut(end);
        if (start < 0) {
            end = int(text.size());
            start = std::max(0, startOfCut(end));
        }
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

void LimitCombo(QComboBox* combo, int limit) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->lineEdit())
        combo->lineEdit()->setMaxLength(limit);
}

QString PlainText(const QPlainTextEdit* edit) {
    return edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void SetPlainText(QPlainTextEdit* edit, const QString& text) {
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ShowStoredText(QPlainTextEdit* edit, const QString& text) {
    const QSignalBlocker noLimit(edit);
    SetPlainText(edit, text);
}

QDate CalendarStart(const QString& text) {
    if (text.size() == 10) {
        const QDate date(number(text.mid(6, 4)), number(text.mid(3, 2)), number(text.mid(0, 2)));
        if (date.isValid() && date >= kFirstCalendarDay && date <= kLastCalendarDay)
            return date;
    }
    return Clock::TodayUtc();
}

} // namespace printing::settings
