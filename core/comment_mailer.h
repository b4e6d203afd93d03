#pragma once

#include <QString>

namespace quillan {

// Tells the user a reservation has started, by the mail its comment asks for.
class CommentMailer
{
public:
    virtual ~CommentMailer() = default;
    virtual void SendCommentMail(const QString& comment) = 0;
};

} // namespace quillan
