#pragma once

#include "dialog_base.h"

#include "device/qt_serial_port.h"

#include <optional>
#include <vector>

class QListWidget;

namespace quillan {

class DigitField;

// The port dialog of start-up: the user types the unit's port number, with the machine's
// serial devices and their numbers listed beside the field, or abandons start-up.
class SetComPort final : public DialogBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetComPort)

public:
    explicit SetComPort(const std::vector<SerialPortEntry>& ports, QWidget* parent = nullptr);

    // The number typed when "決定" closed the dialog; nothing when start-up is to end.
    std::optional<int> portNumber() const { return m_portNumber; }

private:
    void choose();
    void takeListedPort();

    DigitField* m_textPortNo = nullptr;
    QListWidget* m_portList = nullptr;
    std::optional<int> m_portNumber;
};

} // namespace quillan
