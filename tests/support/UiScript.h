#pragma once

#include "platform/ui/Ui.h"

#include <QList>
#include <QQueue>
#include <QStringList>

// Answers the program's message boxes and file or folder dialogs while it lives, and records what was asked.
// A box without a queued answer gets its default button, as Enter would (OK or Ja; Nein with MB_DEFBUTTON2);
// a dialog without a queued path is cancelled. Nothing ever blocks on a real dialog.
class UiScript {
public:
    UiScript();
    ~UiScript();
    UiScript(const UiScript&) = delete;
    UiScript& operator=(const UiScript&) = delete;

    // Queues the button (ui::IDYES, ui::IDNO, ...) that answers the next message box.
    void answer(int button);
    // Queues the path that answers the next folder or file dialog (empty = cancel).
    void answerPath(const QString& path);
    // Queues the path and the filter index (from 1) that answer the next open dialog with a filter index.
    void answerPath(const QString& path, int filterIndex);

    const QList<ui::Request>& requests() const { return m_requests; }
    // The texts of the message boxes shown so far, in order.
    QStringList messages() const;
    // How many requests found no queued answer.
    int unanswered() const { return m_unanswered; }
    void clear();

private:
    ui::Answer respond(const ui::Request& request);

    QQueue<int> m_buttons;
    QQueue<ui::Answer> m_paths;
    QList<ui::Request> m_requests;
    int m_unanswered = 0;
};
