#pragma once

#include "core/time_code.h"

#include <QString>

#include <variant>

namespace quillan {

class Schedule;

// One reservation as a reservation mail asks for it, every field checked and converted.
struct MailReservation
{
    // Whether the reservation is checked for overlaps before it is stored.
    bool checkOverlap = true;
    // The system line as the mail gave it (spaces trimmed), and its value.
    QString systemText;
    int system = 0;
    // The start date in the year it next comes, today included.
    DateCode date;
    // Sunday first, '1' = selected; at least seven characters, digits only.
    QString weekdayMask;
    int startTime = 0; // hhmmss
    int endTime = 0;   // hhmmss
    QString comment;   // already cut to what a reservation holds
    QString channel;   // three digits
    // The count line as the mail gave it, and its value 1..100 (100 = endless).
    QString countText;
    int count = 0;
};

// Reads the reservation that follows the "9999" or "9990" marker line of a mail body and
// checks it against the tables as they are at `now`. Answers the reservation, or the reason it
// is refused. Any text is accepted as a body; nothing in the tables changes.
std::variant<MailReservation, QString> ReadReservationMail(const QString& body, const Schedule& schedule, TimeCode now);

} // namespace quillan
