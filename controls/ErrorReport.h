#pragma once

#include <functional>
#include <type_traits>
#include <utility>

class CDaoException;

// A database error that no dialog catches ends the command that raised it, never the program: the
// engine's text is shown and the event loop goes on.
void ReportDaoException(const CDaoException& error);

namespace controls {

// Runs `command`; a database error it raises is reported and ends only this command. Every place that
// starts a command (the frame's and the dialogs' command dispatch, a button's direct connection) runs it
// through here, so no exception ever passes through Qt's signal delivery.
void RunCommand(const std::function<void()>& command);

// `slot` wrapped in RunCommand, for a direct connection: connect(button, &QPushButton::clicked, this,
// controls::Guarded([this] { ... })).
// A slot that takes fewer arguments than the signal sends gets none, as Qt's own connections would cut them.
template <typename Slot> auto Guarded(Slot slot) {
    return [slot = std::move(slot)](auto&&... args) {
        RunCommand([&] {
            if constexpr (std::is_invocable_v<const Slot&, decltype(args)...>)
                slot(std::forward<decltype(args)>(args)...);
            else
                slot();
        });
    };
}

// A member slot wrapped in RunCommand: connect(button, &QPushButton::clicked, this,
// controls::Guarded(this, &CDialog::OnSpeichern)).
template <typename Object, typename Method> auto Guarded(Object* object, Method method) {
    return [object, method](auto&&... args) {
        RunCommand([&] {
            if constexpr (std::is_invocable_v<Method, Object*, decltype(args)...>)
                std::invoke(method, object, std::forward<decltype(args)>(args)...);
            else
                std::invoke(method, object);
        });
    };
}

} // namespace controls
