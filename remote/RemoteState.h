#pragma once

#include <QDateTime>
#include <QJsonObject>

class LiveSession;
class ScheduleAccess;

// What the remote and the stage pages show, as the JSON the server sends: the schedule, the entry in the
// preview, what is live (its sections, the one on the screen, whether the screen is black), the alert and
// the clock of the service.
namespace RemoteState {

// serviceStart: when the first entry of the service went live; null before.
QJsonObject Of(const LiveSession& session, const ScheduleAccess& schedule, const QDateTime& serviceStart);

} // namespace RemoteState
