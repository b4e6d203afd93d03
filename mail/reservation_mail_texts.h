#pragma once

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
// One entry per reservation found overlapping, each beginning with CR LF; empty for none.
QString OverlapReport(const std::vector<OverlapFinding>& findings, const Schedule& schedule);

} // namespace quillan
