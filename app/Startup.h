#pragma once

#include <QString>

// Creates the windows and the data module in their fixed order, each completely before the next. An error
// in one creation is reported and start-up goes on with the next.
struct StartupOptions {
    QString ConfigPath; // installation configuration; empty: the default place
    // Where the schedule is kept for recovery after an abnormal end; empty: it is not kept.
    QString StateFolder{};
};

void CreateApplicationWindows(const StartupOptions& options);
// Makes the media players a moment after the program has started, one in each turn of the event loop, so
// that the first video the operator loads does not wait while the media system starts.
void PrepareMediaWhenIdle();
// Frees everything CreateApplicationWindows made, in reverse order.
void DestroyApplicationWindows();
