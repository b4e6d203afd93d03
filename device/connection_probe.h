#pragma once

#include <QString>

#include <optional>

namespace quillan {

class UnitLink;

// Checks that the unit answers on the open port, one action per tick of the caller's timer:
// RTS off, wake, RTS on, RTS off, "@" with the received bytes dropped first, a second's wait,
// RTS on and the reply read. The unit is there when the reply is exactly "OK".
class ConnectionProbe
{
public:
    enum class Result
    {
        Pending,
        Found,      // "OK" came
        NotFound,   // anything else, nothing included: see reply()
        PortFailed, // the link holds the failure
    };

    static constexpr int kTickMs = 100;

    explicit ConnectionProbe(UnitLink& link) : m_link(link) {}

    // One action. Returns the interval before the next, or nothing when the probe is over. After
    // "OK" one more tick lets the answer be seen before the probe ends.
    std::optional<int> tick();
    // Back to the first action, for another try.
    void restart();

    Result result() const { return m_result; }
    // What the unit sent back, as text.
    const QString& reply() const { return m_reply; }

private:
    UnitLink& m_link;
    std::size_t m_state = 0;
    Result m_result = Result::Pending;
    QString m_reply;
};

} // namespace quillan
