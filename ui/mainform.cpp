/*
 * Builds the main window: a system list, the selected system's reservation list, a clock and five
 * buttons, all drawn from the session's schedule. The session's signals redraw the lists and the
 * clock. Choosing a system row stores it as the schedule's selected system and redraws the
 * reservation list. The buttons, their letter keys and Enter or a double-click in the reservation
 * list run openers supplied from outside, after any refusal check. The system is then reselected
 * so the lists show whatever the dialog changed. startUp creates the tray icon and places the
 * window from its saved state and position, and closeEvent saves them back in twips.
 */
#include "mainform.h"

#include "app_icon.h"
#include "clock_captions.h"
#include "list_font.h"
#include "tray_icon.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/log.h"
#include "core/prompter.h"
#include "core/schedule.h"
#include "core/schedule_files.h"
#include "scheduler/history_log.h"
#include "scheduler/list_lines.h"
#include "session/entry_refusals.h"
#include "session/session.h"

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

// List widths counted in widths of '0' in the list font.
constexpr int kListColumns = 74;
constexpr int kSystemColumns = 36;

// Twips are 1/1440 inch; the window files keep the position in them.
int TwipsPerPixel(const QWidget& widget)
{
    // A DPI of zero or less falls back to 96. 96 dpi gives 15 twips per pixel and 144 gives 10;
    // the minimum of 1 covers DPIs above 1440.
    const int dpi = widget.logicalDpiX() > 0 ? widget.logicalDpiX() : 96;
    return std::max(1, 1440 / dpi);
}

// Letter keys for the buttons; keyPressEvent handles digits, M and L before it asks here.
std::optional<Mainform::Button> ButtonOfKey(int key)
{
    switch (key) {
    case Qt::Key_N:
        return Mainform::Button::New;
    case Qt::Key_Y:
        return Mainform::Button::Detailed;
    case Qt::Key_S:
        return Mainform::Button::Sleep;
    case Qt::Key_R:
        return Mainform::Button::History;
    case Qt::Key_O:
        return Mainform::Button::Settings;
    default:
        return std::nullopt;
    }
}

} // namespace

// The explicit hints give a title bar with a system menu and minimise and close buttons, but no
// maximise button.
Mainform::Mainform(Session& session, Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_session(session), m_prompter(prompter), m_schedule(session.schedule()), m_clock(session.clock())
{
    setObjectName(QStringLiteral("Mainform"));
    setWindowIcon(AppIcon());
    buildControls();
    connect(&m_session, &Session::reservationsChanged, this, &Mainform::renderReservationList);
    // Clearing the system list loses its current row, so the stored system is selected again after
    // the redraw.
    connect(&m_session, &Session::systemsChanged, this, [this] {
        renderSystemList();
        selectSystem(m_schedule.selectedSystem);
    });
    connect(&m_session, &Session::clockTick, this, &Mainform::showClock);
    // The history asks this window whether it is shown; the destructor replaces the callback with
    // false so a destroyed window is never called.
    m_session.history().setMainWindowShown([this] { return mainWindowShown(); });
}

Mainform::~Mainform()
{
    m_session.history().setMainWindowShown([] { return false; });
}

void Mainform::buildControls()
{
    const QFont listFont = ListFont();
    const QFontMetrics metrics(listFont);
    // One column is the width of '0'; it sizes both lists and the window height.
    const int column = metrics.horizontalAdvance(QLatin1Char('0'));

    auto* label2 = new QLabel(kSystemListHeader.toString(), this);
    m_label2 = label2;
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(listFont);
    m_listSys = new QListWidget(this);
    m_listSys->setObjectName(QStringLiteral("ListSys"));
    m_listSys->setFont(listFont);
    // The frame on both sides plus 4 pixels. With 8-pixel columns and a 1-pixel frame, the width
    // is 8*36+2+4 = 294.
    m_listSys->setFixedWidth(column * kSystemColumns + 2 * m_listSys->frameWidth() + 4);
    label2->setBuddy(m_listSys);

    auto* frame1 = new QFrame(this);
    m_frame1 = frame1;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* label1 = new QLabel(kReservationListHeader.toString(), frame1);
    m_label1 = label1;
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
    // Placeholder texts, which startUp clears before showClock writes the real date and time.
    m_laDate = new QLabel(QStringLiteral("1996-01-01（土）"), frame2);
    m_laDate->setObjectName(QStringLiteral("LaDate"));
    m_laDate->setFont(clockFont);
    m_laTime = new QLabel(QStringLiteral("12:12:30"), frame2);
    m_laTime->setObjectName(QStringLiteral("LaTime"));
    m_laTime->setFont(clockFont);
    m_laTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for eight digits and a space, so changing digits don't shrink the label.
    m_laTime->setMinimumWidth(QFontMetrics(clockFont).horizontalAdvance(QStringLiteral("00:00:00 ")));
    auto* frame2Layout = new QHBoxLayout(frame2);
    frame2Layout->addWidget(m_laDate);
    frame2Layout->addWidget(m_laTime);

    auto* buttons = new QHBoxLayout;
    // Listed in Button's order: each entry's index is the enum value its button presses.
    const std::pair<const char*, QString> kButtons[] = {
        {"CoNew", QStringLiteral("新規予約(N)")},     {"CoNenyoyaku", QStringLiteral("詳細予約(Y)")},
        {"CoSleepTM", QStringLiteral("スリープ(S)")}, {"CoRireki", QStringLiteral("履歴(R)")},
        {"CoSonota", QStringLiteral("その他(O)")},
    };
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        auto* button = new QPushButton(kButtons[index].second, this);
        button->setObjectName(QString::fromLatin1(kButtons[index].first));
        // Offered once its dialog exists.
        button->setEnabled(false);
        // The captured index is cast back to Button, so reordering kButtons would reassign the
        // buttons.
        connect(button, &QPushButton::clicked, this, [this, index] { pressButton(static_cast<Button>(index)); });
        buttons->addWidget(button);
        m_buttons[index] = button;
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(label2, 0, 0);
    grid->addWidget(m_listSys, 1, 0);
    // The reservation frame spans both top rows, beside the system header and list.
    grid->addWidget(frame1, 0, 1, 2, 1);
    grid->addWidget(frame2, 2, 0);
    grid->addLayout(buttons, 2, 1);
    grid->setRowStretch(1, 1);

    connect(m_listSys, &QListWidget::currentRowChanged, this, [this](int row) {
        // Rejects -1 (no current row) and any row past the last system.
        if (row >= 0 && row <= m_schedule.systemMax()) {
            m_schedule.selectedSystem = row;
            renderReservationList();
        }
    });
    connect(m_listPgm, &QListWidget::itemDoubleClicked, this, &Mainform::openEditMenu);
    // Typing never searches in the lists: the window handles every character key itself.
    m_listSys->installEventFilter(this);
    m_listPgm->installEventFilter(this);
    // Clicks on the reservation list's header or frame act as L; on the system header, focus
    // the system list.
    m_label1->installEventFilter(this);
    m_frame1->installEventFilter(this);
    m_label2->installEventFilter(this);
    // A fixed single border: the window is neither resized nor maximised.
    setFixedSize(sizeHint().width(), column * 2 * 20);
}

void Mainform::setDialogOpener(Button button, std::function<void()> open)
{
    const auto index = static_cast<std::size_t>(button);
    // An empty opener disables the button, so neither a click nor its letter key does anything.
    m_buttons[index]->setEnabled(static_cast<bool>(open));
    m_openers[index] = std::move(open);
}

void Mainform::setEditMenuOpener(std::function<void(int)> open)
{
    m_editMenuOpener = std::move(open);
}

void Mainform::selectReservationRow(int row)
{
    // An out-of-range row is ignored and the current selection is kept.
    if (row >= 0 && row < m_listPgm->count()) {
        m_listPgm->setCurrentRow(row);
    }
}

void Mainform::startUp()
{
    renderSystemList();
    // Selecting also draws that system's reservation list.
    selectSystem(m_schedule.selectedSystem);
    m_laDate->clear();
    m_laTime->clear();
    setWindowTitle(QStringLiteral("Zevantor"));
    // The tray icon must exist before placeWindow, which asks whether it is available. A non-null
    // m_tray also tells closeEvent that startUp ran.
    m_tray = new TrayIcon(*this);
    m_tray->show();
    placeWindow();
}

void Mainform::pressButton(Button button)
{
    const std::function<void()>& open = m_openers[static_cast<std::size_t>(button)];
    if (!open) {
        return;
    }
    const int system = m_schedule.selectedSystem;
    std::optional<Refusal> refusal;
    // New and Detailed share one refusal check, Sleep has its own, and History and Settings are
    // never refused.
    if (button == Button::New || button == Button::Detailed) {
        refusal = RefuseNewReservation(m_schedule, system);
    } else if (button == Button::Sleep) {
        refusal = RefuseSleepTimer(m_schedule, system);
    }
    if (refusal) {
        m_prompter.message(refusal->title, refusal->text, Prompter::Icon::Warning);
        renderReservationList();
        return;
    }
    // The history and the settings take the whole screen to themselves.
    const bool hidesWindow = button == Button::History || button == Button::Settings;
    if (hidesWindow) {
        hide();
    }
    // Modal: show() runs only after the dialog has returned.
    open();
    if (hidesWindow) {
        show();
    }
    // Reselecting redraws the reservation list from whatever the dialog changed.
    selectSystem(m_schedule.selectedSystem);
}

void Mainform::openEditMenu()
{
    // Rows count from 0 and slots from 1: row 0 is slot 1, and no current row (-1) gives slot 0,
    // which is refused.
    const int slot = m_listPgm->currentRow() + 1;
    if (!m_editMenuOpener || slot < 1 || slot > m_schedule.reservationMax() ||
        m_schedule.at(m_schedule.selectedSystem, slot).isEmpty()) {
        return;
    }
    m_editMenuOpener(slot);
    selectSystem(m_schedule.selectedSystem);
}

void Mainform::focusReservationList()
{
    m_listPgm->setFocus();
    // Focus alone selects nothing, so the first row is selected when the list has one.
    if (m_listPgm->currentRow() < 0 && m_listPgm->count() > 0) {
        m_listPgm->setCurrentRow(0);
    }
}

QPoint MainWindowPosition(const WindowPosition& saved, QSize window, QSize screen, int twipsPerPixel)
{
    // Centred; a saved edge replaces the centre, kept on the screen. A window larger than the
    // screen starts at its edge, so its title bar stays reachable.
    const auto place = [twipsPerPixel](std::optional<std::int32_t> savedEdge, int extent, int screenExtent) {
        // A saved edge in twips is turned into pixels: 1500 twips at 15 twips per pixel is pixel
        // 100. Without one, an 800-wide window on a 1920-wide screen is centred at 560.
        const std::int32_t edge = savedEdge ? *savedEdge / twipsPerPixel : (screenExtent - extent) / 2;
        return PlaceWindowEdge(edge, extent, screenExtent);
    };
    return {place(saved.left, window.width(), screen.width()), place(saved.top, window.height(), screen.height())};
}

void Mainform::placeWindow()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The larger of the frame and the size hint is used, so a window not yet shown is placed at
    // its full size.
    const QSize size = frameGeometry().size().expandedTo(sizeHint());
    move(MainWindowPosition(LoadWindowPosition(m_session.folder()), size, screen.size(), TwipsPerPixel(*this)));

    // With no saved state, the window starts in the normal state.
    const auto state = LoadWindowState(m_session.folder()).value_or(WindowState::Normal);
    // The window is never shown here, so it appears only as the tray icon.
    if (state == WindowState::Minimized && m_tray->available()) {
        // Only the notification-area icon shows.
        setWindowState(Qt::WindowMinimized);
    } else if (state == WindowState::Minimized) {
        showMinimized();
    } else if (state == WindowState::Maximized) {
        showMaximized();
    } else {
        show();
    }
}

bool Mainform::mainWindowShown() const
{
    // A minimised window counts as shown, even after changeEvent has hidden it into the tray,
    // because hiding keeps the minimised state.
    return isVisible() || isMinimized();
}

void Mainform::selectSystem(int system)
{
    // A changed row already redraws through currentRowChanged; the explicit redraw covers a row
    // that stays the same and so emits nothing.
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
    // The current row is kept across the rebuild, so the same slot stays selected while the list
    // still has it.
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
    // Nothing changes while the time caption is the same; the date label is rewritten only when
    // its own caption differs.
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
    // A digit selects that system only if it exists; for example, 7 with a systemMax of 5 does
    // nothing.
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
        focusReservationList();
    } else if (const auto button = ButtonOfKey(key)) {
        // click() on a disabled button does nothing, so a letter without an opener is ignored.
        m_buttons[static_cast<std::size_t>(*button)]->click();
    } else if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
    }
}

bool Mainform::eventFilter(QObject* watched, QEvent* event)
{
    // Mouse presses are only observed; the event still reaches the label or frame.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_label1 || watched == m_frame1) {
            focusReservationList();
        } else if (watched == m_label2) {
            m_listSys->setFocus();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Enter in the reservation list opens the edit menu and doesn't reach the list.
        if (watched == m_listPgm && (keyEvent->key() == Qt::Key_Return || keyEvent->key() == Qt::Key_Enter)) {
            openEditMenu();
            return true;
        }
        // Printable keys typed into either list go to the window's handler and are consumed, so
        // the lists never search; arrows still reach the lists.
        if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).isPrint()) {
            keyPressEvent(keyEvent);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Mainform::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimised, the window lives in the notification area; hidden once the state change is over.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_tray != nullptr && m_tray->available()) {
        // Hiding waits for the event loop, after the state change has finished, and is skipped if
        // the window was restored in the meantime.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
            }
        });
    }
}

void Mainform::closeEvent(QCloseEvent* event)
{
    // Only the first close shuts down, saves and requests the stop; later closes are simply
    // accepted.
    if (!m_closed) {
        m_closed = true;
        m_session.shutDown();
        // A window that was never shown (the program stopped during start-up) has no place to keep.
        if (m_tray != nullptr) {
            m_tray->remove();
            saveWindowFiles();
        }
        m_session.requestStop();
    }
    // Always accepted: the window closes on every call.
    event->accept();
}

void Mainform::saveWindowFiles()
{
    DataFolder& folder = m_session.folder();
    const WindowState state = isMinimized()   ? WindowState::Minimized
                              : isMaximized() ? WindowState::Maximized
                                              : WindowState::Normal;
    // The position saved is the normal window's, whatever state it is closed in.
    const QPoint position = isMinimized() || isMaximized() ? normalGeometry().topLeft() : pos();
    // Pixels are stored as twips: x 100 at 15 twips per pixel is saved as 1500, which
    // MainWindowPosition divides back.
    const int twips = TwipsPerPixel(*this);
    const bool stateSaved = SaveWindowState(state, folder);
    const bool positionSaved = SaveWindowPosition(position.x() * twips, position.y() * twips, folder);
    // A failed save is only logged, and closing goes on.
    if (!stateSaved || !positionSaved) {
        qCWarning(lcFiles).noquote() << "could not save the window's state and position in" << folder.path();
    }
}

} // namespace quillan
