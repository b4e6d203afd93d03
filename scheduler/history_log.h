#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quillan {

class Schedule;

// Writes history lines about the current reservation, for the scheduler, the unit link and the
// macro executor alike. A line names the reservation only while the main window is shown; the
// window answers that question, everyone else just appends.
class HistoryLog
{
public:
    explicit HistoryLog(Schedule& schedule);

    // Until a window answers, the main window counts as shown.
    void setMainWindowShown(std::function<bool()> query);
    void append(const QString& tag);

private:
    Schedule& m_schedule;
    std::function<bool()> m_mainWindowShown;
};

// The used part of the history, newest first: the lines before the first empty one.
QStringList UsedHistoryLines(const Schedule& schedule);
// Empties every history line; the log keeps its length.
void ClearHistory(Schedule& schedule);

} // namespace quillan
