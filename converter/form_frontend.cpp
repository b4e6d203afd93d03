#include "converter/form_frontend.h"

#include "converter/process_tool_starter.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

namespace quillan {

namespace {

// Layout units of the window's design: 15 twips make one pixel at 96 dpi.
constexpr int twips(int value)
{
    return value / 15;
}

constexpr int kTickMs = 1000;

QFont labelFont()
{
    // A Japanese Gothic face with full-width glyphs twice as wide as half-width ones; 9.75 pt is
    // 13 px at 96 dpi, and the face draws its glyphs evenly at an even size.
    QFont font(QStringLiteral("IPAGothic"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& name, QRect twipsRect)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(labelFont());
    label->setGeometry(twips(twipsRect.x()), twips(twipsRect.y()), twips(twipsRect.width()), twips(twipsRect.height()));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

FormFrontend::FormFrontend(const QString& commandString, const QString& programFolder, ProcessToolStarter& tools,
                           ConverterFiles& files, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_labelMsg(makeLabel(this, QStringLiteral("LabelMsg"), QRect(60, 120, 6135, 255))),
      m_labelMsg2(makeLabel(this, QStringLiteral("LabelMsg2"), QRect(60, 480, 6135, 675))),
      m_timerWaveConvert(new QTimer(this)), m_job(commandString, programFolder, tools, files, *this)
{
    setObjectName(QStringLiteral("FormFrontend"));
    setWindowTitle(QStringLiteral("変換中"));
    setFixedSize(twips(6315), twips(1290));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 192, 255));
    setPalette(colours);
    setAutoFillBackground(true);
    // The window appears beside whatever the user is doing without taking the keyboard away.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_labelMsg2->setWordWrap(true);

    showActivity(QStringLiteral("ＷＡＶＥファイルの処理中"));
    showCommandLine(QString());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    m_timerWaveConvert->setObjectName(QStringLiteral("TimerWaveConvert"));
    m_timerWaveConvert->setInterval(kTickMs);
    connect(m_timerWaveConvert, &QTimer::timeout, this, &FormFrontend::tick);
    m_timerWaveConvert->start();
    // The first step comes at once, and a step follows as soon as a tool ends, so the
    // conversion does not lose up to a second at each stage.
    tickSoon();
    connect(&tools, &ProcessToolStarter::toolEnded, this, &FormFrontend::tickSoon, Qt::QueuedConnection);
    connect(&tools, &ProcessToolStarter::progressed, this, &FormFrontend::showProgress);
}

FormFrontend::~FormFrontend() = default;

void FormFrontend::showActivity(const QString& text)
{
    m_activity = text;
    m_labelMsg->setText(text);
}

void FormFrontend::showCommandLine(const QString& text)
{
    m_labelMsg2->setText(text);
    m_labelMsg2->setToolTip(text);
}

void FormFrontend::showWarning(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box.exec();
}

void FormFrontend::showNotice(const QString& text, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, this);
    box.exec();
}

void FormFrontend::tick()
{
    if (m_job.hasEnded()) {
        return;
    }
    m_job.tick();
    // The encoder's step follows at once, before the window spends time on drawing.
    if (!m_job.hasEnded() && m_job.stage() == ConverterJob::kReadyToEncode) {
        m_job.tick();
    }
    if (m_job.hasEnded()) {
        m_timerWaveConvert->stop();
        close();
    }
}

void FormFrontend::tickSoon()
{
    QTimer::singleShot(0, this, &FormFrontend::tick);
}

void FormFrontend::showProgress(int percent)
{
    m_labelMsg->setText(m_activity + QStringLiteral("  ") + QString::number(percent) + QLatin1Char('%'));
}

} // namespace quillan
