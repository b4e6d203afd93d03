#include "mainform.h"

#include "clock_captions.h"
#include "list_font.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/log.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/list_lines.h"
#include "scheduler/schedule_loader.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quillan {
namespace {

constexpr int kTickIntervalMs = 300;
constexpr int kClockIntervalMs = 200;
constexpr int kListColumns = 74;
constexpr int kSystemColumns = 36;

// Twips are 1/1440 inch; the window files keep the position in them.
int TwipsPerPixel(const QWidget& widget)
{
    const int dpi = widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96;
    return std::max(1, 1440 / dpi);
}

} // namespace

Mainform::Mainform(Schedule& schedule, DataFolder& folder, const Clock& clock, MacroRunner& runner, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_schedule(schedule), m_folder(folder), m_clock(clock), m_scheduler(schedule, clock, runner, *this, nullptr)
{
    setObjectName(QStringLiteral("Mainform"));
    buildControls();

    m_tiCheckPgm = new QTimer(this);
    m_tiCheckPgm->setObjectName(QStringLiteral("TiCheckPgm"));
    m_tiCheckPgm->setInterval(1000);
    connect(m_tiCheckPgm, &QTimer::timeout, this, [this] { m_scheduler.tick(); });

    m_tiTokei = new QTimer(this);
    m_tiTokei->setObjectName(QStringLiteral("TiTokei"));
    m_tiTokei->setInterval(500);
    connect(m_tiTokei, &QTimer::timeout, this, &Mainform::showClock);
}

Mainform::~Mainform() = default;

void Mainform::buildControls()
{
    const QFont listFont = ListFont();
    const QFontMetrics metrics(listFont);
    const int column = metrics.horizontalAdvance(QLatin1Char('0'));

    auto* label2 = new QLabel(kSystemListHeader.toString(), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(listFont);
    m_listSys = new QListWidget(this);
    m_listSys->setObjectName(QStringLiteral("ListSys"));
    m_listSys->setFont(listFont);
    m_listSys->setFixedWidth(column * kSystemColumns + 2 * m_listSys->frameWidth() + 4);
    label2->setBuddy(m_listSys);

    auto* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* label1 = new QLabel(kReservationListHeader.toString(), frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(listFont);
    m_listPgm = new QListWidget(frame1);
    m_listPgm->setObjectName(QStringLiteral("ListPgm"));
    m_listPgm->setFont(listFont);
    m_listPgm->setFixedWidth(column * kListColumns + 2 * m_listPgm->frameWidth() + 4);
    auto* frame1Layout = new QVBoxLayout(frame1);
    frame1Layout->setContentsMargins(0, 0, 0, 0);
    frame1Layout->addWidget(label1);
    frame1Layout->addWidget(m_listPgm);

    QFont clockFont = listFont;
    clockFont.setPixelSize(24);
    auto* frame2 = new QFrame(this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::Box);
    m_laDate = new QLabel(QStringLiteral("1996-01-01（土）"), frame2);
    m_laDate->setObjectName(QStringLiteral("LaDate"));
    m_laDate->setFont(clockFont);
    m_laTime = new QLabel(QStringLiteral("12:12:30"), frame2);
    m_laTime->setObjectName(QStringLiteral("LaTime"));
    m_laTime->setFont(clockFont);
    m_laTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_laTime->setMinimumWidth(QFontMetrics(clockFont).horizontalAdvance(QStringLiteral("00:00:00 ")));
    auto* frame2Layout = new QHBoxLayout(frame2);
    frame2Layout->addWidget(m_laDate);
    frame2Layout->addWidget(m_laTime);

    // The dialogs behind these buttons come with their own features; until then the
    // buttons are shown but not offered.
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, QString> kButtons[] = {
        {"CoNew", QStringLiteral("新規予約(N)")},     {"CoNenyoyaku", QStringLiteral("詳細予約(Y)")},
        {"CoSleepTM", QStringLiteral("スリープ(S)")}, {"CoRireki", QStringLiteral("履歴(R)")},
        {"CoSonota", QStringLiteral("その他(O)")},
    };
    for (const auto& [name, caption] : kButtons) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        buttons->addWidget(button);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_listSys, 1, 0);
    grid->addWidget(frame1, 0, 1, 2, 1);
    grid->addWidget(frame2, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->setRowStretch(1, 1);

    connect(m_listSys, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row <= m_schedule.systemMax()) {
            m_schedule.selectedSystem = row;
            renderReservationList();
        }
    });
    // Typing never searches in the lists: the window handles every character key itself.
    m_listSys->installEventFilter(this);
    m_listPgm->installEventFilter(this);
    resize(sizeHint().width(), column * 2 * 20);
}

void Mainform::startUp()
{
    stopTimers();
    LoadSchedule(m_schedule, m_folder, m_clock);
    LoadSystemNames(m_schedule, m_folder);
    renderSystemList();
    LoadGroups(m_schedule, m_folder);
    LoadHistory(m_schedule, m_folder);
    selectSystem(m_schedule.selectedSystem);
    m_laDate->clear();
    m_laTime->clear();
    startTimers();
    setWindowTitle(QStringLiteral("Zevantor"));
    placeWindow();
}

void Mainform::placeWindow()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    QPoint position((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    const WindowPosition saved = LoadWindowPosition(m_folder);
    const int twips = TwipsPerPixel(*this);
    if (saved.left) {
        position.setX(PlaceWindowEdge(*saved.left / twips, size.width(), screen.width()));
    }
    if (saved.top) {
        position.setY(PlaceWindowEdge(*saved.top / twips, size.height(), screen.height()));
    }
    move(position);

    const auto state = LoadWindowState(m_folder).value_or(WindowState::Normal);
    if (state == WindowState::Minimized) {
        showMinimized();
    } else if (state == WindowState::Maximized) {
        showMaximized();
    } else {
        show();
    }
}

void Mainform::stopTimers()
{
    m_tiCheckPgm->stop();
    m_tiTokei->stop();
}

void Mainform::startTimers()
{
    m_tiCheckPgm->start(kTickIntervalMs);
    m_tiTokei->start(kClockIntervalMs);
}

bool Mainform::mainWindowShown() const
{
    return isVisible() || isMinimized();
}

void Mainform::saveHistory()
{
    if (!SaveHistory(m_schedule, m_folder)) {
        qCWarning(lcFiles) << "RIREKI.DAT could not be written";
    }
}

void Mainform::saveSchedule()
{
    if (!SaveSchedule(m_schedule, m_folder)) {
        qCWarning(lcFiles) << "A reservation file could not be written";
    }
}

void Mainform::reservationListChanged()
{
    renderReservationList();
}

void Mainform::selectSystem(int system)
{
    m_listSys->setCurrentRow(system);
    renderReservationList();
}

void Mainform::renderSystemList()
{
    m_listSys->clear();
    m_listSys->addItems(RenderSystemList(m_schedule));
}

void Mainform::renderReservationList()
{
    const int row = m_listPgm->currentRow();
    m_listPgm->clear();
    m_listPgm->addItems(RenderReservationList(m_schedule, m_schedule.selectedSystem));
    if (row >= 0 && row < m_listPgm->count()) {
        m_listPgm->setCurrentRow(row);
    }
}

void Mainform::showClock()
{
    const TimeCode now = m_clock.now();
    const QString time = TimeCaption(now);
    if (time == m_shownTime) {
        return;
    }
    m_shownTime = time;
    m_laTime->setText(time);
    const QString date = DateCaption(now);
    if (date != m_shownDate) {
        m_shownDate = date;
        m_laDate->setText(date);
    }
}

void Mainform::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Keypad digits arrive with the same key codes, so they select systems too.
        const int system = key - Qt::Key_0;
        if (system <= m_schedule.systemMax()) {
            m_listSys->setFocus();
            selectSystem(system);
        }
    } else if (key == Qt::Key_M) {
        m_listSys->setFocus();
        selectSystem(m_schedule.selectedSystem);
    } else if (key == Qt::Key_L) {
        m_listPgm->setFocus();
        if (m_listPgm->currentRow() < 0 && m_listPgm->count() > 0) {
            m_listPgm->setCurrentRow(0);
        }
    } else if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
    }
}

bool Mainform::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint()) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Mainform::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
}

void Mainform::shutDown()
{
    if (m_shutDown) {
        return;
    }
    m_shutDown = true;
    stopTimers();
    saveSchedule();
    saveHistory();

    if (!SaveWindowState(isMinimized()   ? WindowState::Minimized
                         : isMaximized() ? WindowState::Maximized
                                         : WindowState::Normal,
                         m_folder)) {
        qCWarning(lcFiles) << "Wind_Sta.DAT could not be written";
    }
    // The position saved is the normal window's, whatever state it is closed in.
    const QPoint position = isMinimized() || isMaximized() ? normalGeometry().topLeft() : pos();
    const int twips = TwipsPerPixel(*this);
    if (!SaveWindowPosition(position.x() * twips, position.y() * twips, m_folder)) {
        qCWarning(lcFiles) << "Wind_Pos.DAT could not be written";
    }
}

} // namespace quillan
