/*
 * Builds the JSON state that the remote and stage pages read, from the session and the schedule,
 * in one pass over each. Each schedule row is parsed for its type and name, and one that cannot be
 * parsed still shows up under a fixed title. The live entry's section texts and captions go out as
 * two arrays in the same order, next to the shown section's index and the screen mode.
 */
#include "remote/RemoteState.h"

#include "presentation/LiveSession.h"
#include "schedule/ScheduleAccess.h"
#include "schedule/ScheduleEntry.h"

#include <QJsonArray>

namespace RemoteState {

namespace {

// Numbers not listed, and a type left at its default after a failed parse, become "unknown".
QString typeName(int type) {
    switch (type) {
    case ScheduleEntry::Song:
        return QStringLiteral("song");
    case ScheduleEntry::Bible:
        return QStringLiteral("bible");
    case ScheduleEntry::Audio:
        return QStringLiteral("audio");
    case ScheduleEntry::Video:
        return QStringLiteral("video");
    case ScheduleEntry::PowerPoint:
        return QStringLiteral("slides");
    default:
        return QStringLiteral("unknown");
    }
}

} // namespace

QJsonObject Of(const LiveSession& session, const ScheduleAccess& schedule, const QDateTime& serviceStart) {
    QJsonArray entries;
    for (int row = 0; row < schedule.Count(); ++row) {
        ScheduleEntry::Entry entry;
        try {
            entry = ScheduleEntry::Parse(schedule.Entry(row));
        } catch (...) {
            entry.Name = QStringLiteral("(unreadable entry)");
        }
        entries.append(QJsonObject{{QStringLiteral("index"), row},
                                   {QStringLiteral("type"), typeName(entry.Type)},
                                   {QStringLiteral("title"), entry.Name}});
    }
    const int previewRow = session.PreviewRow();
    QJsonObject preview{{QStringLiteral("index"), previewRow},
                        {QStringLiteral("title"), previewRow >= 0 ? session.PreviewEntry().Name : QString()},
                        {QStringLiteral("selected"), schedule.SelectedRow()}};
    QJsonArray sections;
    for (const LiveSession::Section& section : session.LiveSections())
        sections.append(section.Text);
    // captions[i] belongs to sections[i]; both walk LiveSections in the same order.
    QJsonArray captions;
    for (const LiveSession::Section& section : session.LiveSections())
        captions.append(section.Caption);
    const QJsonObject live{{QStringLiteral("title"), session.LiveEntry().Name},
                           {QStringLiteral("sections"), sections},
                           {QStringLiteral("captions"), captions},
                           {QStringLiteral("current"), session.ShownSection()},
                           {QStringLiteral("black"), session.ScreenMode() == LiveSession::Screen::Black},
                           {QStringLiteral("hidden"), session.ScreenMode() == LiveSession::Screen::Hidden}};
    return QJsonObject{
        {QStringLiteral("schedule"), entries},
        {QStringLiteral("preview"), preview},
        {QStringLiteral("live"), live},
        {QStringLiteral("alert"), session.Alert()},
        {QStringLiteral("serviceStart"),
         serviceStart.isValid() ? QJsonValue(serviceStart.toMSecsSinceEpoch()) : QJsonValue()},
        {QStringLiteral("serverTime"), QDateTime::currentMSecsSinceEpoch()},
    };
}

} // namespace RemoteState
