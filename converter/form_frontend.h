#pragma once

#include "converter/converter_job.h"
#include "converter/converter_ui.h"

#include <QWidget>

class QLabel;
class QTimer;

namespace quillan {

class ProcessToolStarter;

// The small progress window of one conversion. It shows what is being done and the running
// command line, drives the job with its one-second timer, and closes itself when the job ends.
class FormFrontend final : public QWidget, public ConverterUi
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormFrontend)

public:
    FormFrontend(const QString& commandString, const QString& programFolder, ProcessToolStarter& tools,
                 ConverterFiles& files, QWidget* parent = nullptr);
    ~FormFrontend() override;

    const ConverterJob& job() const { return m_job; }

    void showActivity(const QString& text) override;
    void showCommandLine(const QString& text) override;
    void showWarning(const QString& text, const QString& title) override;
    void showNotice(const QString& text, const QString& title) override;

private:
    void tick();
    void tickSoon();
    void showProgress(int percent);

    QLabel* m_labelMsg;
    QLabel* m_labelMsg2;
    QTimer* m_timerWaveConvert;
    QString m_activity;
    ConverterJob m_job;
};

} // namespace quillan
