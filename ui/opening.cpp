/*
 * Builds a frameless, modal, black splash dialog with three centred lines of text. It sizes itself
 * to that layout and centres on the primary screen's available area. A single-shot timer accepts
 * it after kShownMs. The whole dialog is disabled, so its labels need a colour for the disabled
 * state as well.
 */
#include "opening.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quillan {
namespace {

QLabel* AddLine(QWidget* parent, const char* name, const QString& text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    // The dialog disables itself, which draws every label from the Disabled colour group; without
    // this line the text would take the style's greyed colour instead of the one passed in.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

Opening::Opening(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Opening"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    QFont title(QStringLiteral("IPAMincho"));
    title.setStyleHint(QFont::Serif);
    title.setBold(true);
    title.setPixelSize(56);
    QFont line(QStringLiteral("IPAGothic"));
    line.setPixelSize(16);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 36, 48, 36);
    layout->setSpacing(14);
    layout->addWidget(AddLine(this, "Label1", QStringLiteral("ＺＥＶルミナ"), title, Qt::red));
    layout->addWidget(AddLine(this, "Label2", QStringLiteral("Zevantor for Tessaro"), line, Qt::white));
    layout->addWidget(AddLine(this, "Label3", QStringLiteral("Ver20.00  Windows9x/Me/NT4/2000/XP"), line, Qt::white));
    // Disabled, so neither a click nor a key can reach it.
    setEnabled(false);

    // The size must be final before rect() is read for centring.
    adjustSize();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    move(screen.center() - rect().center());

    auto* timer1 = new QTimer(this);
    timer1->setObjectName(QStringLiteral("Timer1"));
    timer1->setSingleShot(true);
    timer1->setTimerType(Qt::PreciseTimer);
    // The timer is a child of the dialog, so it goes away with it; accept() ends a running exec().
    connect(timer1, &QTimer::timeout, this, &QDialog::accept);
    timer1->start(kShownMs);
}

} // namespace quillan
