#pragma once

#include "platform/TApplication.h"

#include <type_traits>
#include <utility>

// Wraps a handler so that an error it lets through is shown by the general error report right where it
// happened, instead of unwinding through Qt's own event handling (which was not built for exceptions and
// leaks or loses state on the way). Use it for every handler connected to a signal.
template <typename Handler> auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&... args) {
        try {
            // Signals may carry more arguments than the handler takes (clicked(bool) for a plain handler).
            if constexpr (std::is_invocable_v<Handler&, decltype(args)...>)
                handler(std::forward<decltype(args)>(args)...);
            else
                handler();
        } catch (...) {
            ReportCurrentException();
        }
    };
}

// Runs a piece of an event override (mousePressEvent, dropEvent, a delegate's paint, an event filter) and
// reports an error it lets through, so nothing unwinds through Qt's frames. True when it ran without error.
template <typename Work> bool ReportErrors(Work&& work) {
    try {
        std::forward<Work>(work)();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
