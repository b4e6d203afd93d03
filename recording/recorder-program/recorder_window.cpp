/*
 * Shows the session's state, target file name and recording time in three labels. A 200 ms ticker
 * re-reads the session, and refresh() can also be called whenever the session changes.
 */
#include "recorder_window.h"

#include <QFormLayout>
#include <QLabel>
#include <QTime>

namespace quillan {
namespace {

constexpr int kTickMs = 200;

QString StateText(RecorderSession::State state)
{
    switch (state) {
    case RecorderSession::State::Ready:
        return QStringLiteral("待機中");
    case RecorderSession::State::Recording:
        return QStringLiteral("録音中");
    case RecorderSession::State::Finished:
        break;
    }
    return QStringLiteral("終了");
}

} // namespace

RecorderWindow::RecorderWindow(const RecorderSession& session, QWidget* parent)
    : QWidget(parent), m_session(session), m_state(new QLabel(this)), m_fileName(new QLabel(this)),
      m_elapsed(new QLabel(this))
{
    setWindowTitle(QStringLiteral("ZevSoundRecorder"));
    setObjectName(QStringLiteral("ZevSoundRecorder"));
    m_state->setObjectName(QStringLiteral("LaState"));
    m_fileName->setObjectName(QStringLiteral("LaFileName"));
    m_elapsed->setObjectName(QStringLiteral("LaElapsed"));
    m_fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("状態"), m_state);
    layout->addRow(QStringLiteral("ファイル"), m_fileName);
    layout->addRow(QStringLiteral("経過時間"), m_elapsed);
    setMinimumWidth(420);
    m_ticker.setInterval(kTickMs);
    connect(&m_ticker, &QTimer::timeout, this, &RecorderWindow::refresh);
    m_ticker.start();
    refresh();
}

void RecorderWindow::refresh()
{
    const bool recording = m_session.state() == RecorderSession::State::Recording;
    // The timer starts at the first refresh that sees Recording and is never restarted, so the
    // time shown can lag the real start by up to one tick.
    if (recording && !m_recordingFor.isValid()) {
        m_recordingFor.start();
    }
    m_state->setText(StateText(m_session.state()));
    m_fileName->setText(m_session.fileName());
    const qint64 elapsedMs = m_recordingFor.isValid() ? m_recordingFor.elapsed() : 0;
    // Before recording this shows 00:00:00; after the recording ends the label is no longer
    // updated and keeps the last time shown.
    if (recording || !m_recordingFor.isValid()) {
        // For example, 75000 ms shows as "00:01:15".
        m_elapsed->setText(QTime(0, 0).addMSecs(elapsedMs).toString(QStringLiteral("HH:mm:ss")));
    }
}

} // namespace quillan
