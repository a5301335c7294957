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
// Starts the media system and makes the players once they are first needed: when the schedule first holds
// an audio or video entry, or a page with a player is first shown. So the first media the operator loads
// does not wait for the media system, and a service without media never starts it.
void PrepareMediaWhenNeeded();
// Frees everything CreateApplicationWindows made, in reverse order.
void DestroyApplicationWindows();
