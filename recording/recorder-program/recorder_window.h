#pragma once

#include "recorder_session.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QLabel;

namespace quillan {

// The record program's own window, "ZevSoundRecorder": what the program is doing, the file it
// writes and how long it has been recording.
class RecorderWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecorderWindow)

public:
    explicit RecorderWindow(const RecorderSession& session, QWidget* parent = nullptr);

    // Reads the session again; the elapsed time also moves on by itself.
    void refresh();

private:
    const RecorderSession& m_session;
    QLabel* m_state;
    QLabel* m_fileName;
    QLabel* m_elapsed;
    QElapsedTimer m_recordingFor;
    QTimer m_ticker;
};

} // namespace quillan
