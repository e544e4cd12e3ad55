/*
 * Installs respond() as the ui handler while the object lives and clears it again on destruction.
 * respond() records each request, then answers a message box from the button queue and a file or
 * folder dialog from the path queue, counting every request that found no queued answer.
 */
#include "tests/support/UiScript.h"

UiScript::UiScript() {
    ui::setHandler([this](const ui::Request& request) { return respond(request); });
}

UiScript::~UiScript() {
    ui::setHandler({});
}

void UiScript::answer(int button) {
    m_buttons.enqueue(button);
}

void UiScript::answerPath(const QString& path) {
    // Queues filter index 0, below the first index 1.
    answerPath(path, 0);
}

void UiScript::answerPath(const QString& path, int filterIndex) {
    ui::Answer answer;
    answer.path = path;
    answer.filterIndex = filterIndex;
    m_paths.enqueue(answer);
}

QStringList UiScript::messages() const {
    QStringList texts;
    for (const ui::Request& r : m_requests) {
        if (r.kind == ui::Request::Message)
            texts.append(r.text);
    }
    return texts;
}

void UiScript::clear() {
    m_buttons.clear();
    m_paths.clear();
    m_requests.clear();
    // Resetting the count makes unanswered() count only from this clear on.
    m_unanswered = 0;
}

ui::Answer UiScript::respond(const ui::Request& request) {
    m_requests.append(request);
    ui::Answer answer;
    if (request.kind == ui::Request::Message) {
        if (!m_buttons.isEmpty()) {
            answer.button = m_buttons.dequeue();
        } else {
            // With no queued button, ui::DefaultAnswer chooses from the box's type.
            ++m_unanswered;
            answer.button = ui::DefaultAnswer(request.type);
        }
    } else if (!m_paths.isEmpty()) {
        answer = m_paths.dequeue();
    } else {
        // A dialog with no queued path gets a default-constructed Answer, which cancels it.
        ++m_unanswered;
    }
    return answer;
}
