#pragma once

#include "core/time_code.h"
#include "scheduler/overlap_check.h"

#include <QString>

#include <vector>

namespace quillan {

class Schedule;
struct MailReservation;

// The answer to an accepted reservation mail: "予約完了", an empty line, then the system, the
// start date, the weekdays, the times, the channel, the count and the stored comment.
QString AcceptanceText(const MailReservation& reservation, const Schedule& schedule);
// The answer to a refused one: "NG", the reason, then the body as it came.
QString RefusalText(const QString& reason, const QString& body);
// The first line of the answer: "yyyy-mm-dd hh:mm:ss" of when it was written.
QString ReplyDateLine(TimeCode now);
// One entry per reservation found overlapping, each beginning with CR LF; empty for none.
QString OverlapReport(const std::vector<OverlapFinding>& findings, const Schedule& schedule);

} // namespace quillan
