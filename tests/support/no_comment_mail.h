#pragma once

#include "core/comment_mailer.h"

namespace quillan::test {

// Sends no notification mail.
class NoCommentMail final : public CommentMailer
{
public:
    void SendCommentMail(const QString&) override {}
};

} // namespace quillan::test
