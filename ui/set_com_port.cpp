/*
 * Builds the start-up port dialog, in which a two-digit port number is typed into a DigitField and
 * the machine's serial ports are listed below as rows of number and path. A click on a listed row
 * copies that row's number into the field through takeListedPort. The decide button stores the
 * field's number in m_portNumber through choose and accepts. The other button rejects and leaves
 * portNumber empty, which ends start-up. The dialog never closes for inactivity.
 */
#include "set_com_port.h"

#include "digit_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace quillan {
namespace {

// The field holds two digits, so 99 is the largest number a click on a listed row can put into it.
constexpr int kPortDigits = 2;
constexpr int kLargestPortNumber = 99;

} // namespace

SetComPort::SetComPort(const std::vector<SerialPortEntry>& ports, QWidget* parent)
    : DialogBase(Inactivity::Never, parent)
{
    setObjectName(QStringLiteral("SetComPort"));
    setWindowTitle(QStringLiteral("ＣＯＭポート選択"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xC0));
    setPalette(palette);

    auto* label1 = new QLabel(QStringLiteral("ＣＯＭポート番号＝"), this);
    label1->setObjectName(QStringLiteral("Label1"));

    m_textPortNo = new DigitField(kPortDigits, this);
    m_textPortNo->setObjectName(QStringLiteral("Text_Port_No"));
    m_textPortNo->setAlignment(Qt::AlignCenter);
    QFont large = m_textPortNo->font();
    large.setPixelSize(28);
    m_textPortNo->setFont(large);
    m_textPortNo->setFixedWidth(80);
    // Starts at "00" so that both digits always show.
    m_textPortNo->setText(QStringLiteral("00"));
    focusOnClick(label1, m_textPortNo);

    // Which number is which device: the numbers follow the order the devices are listed in.
    auto* listLabel = new QLabel(QStringLiteral("シリアルポート"), this);
    m_portList = new QListWidget(this);
    m_portList->setObjectName(QStringLiteral("PortList"));
    for (const SerialPortEntry& port : ports) {
        // Port 3 at /dev/ttyS0 becomes "03  /dev/ttyS0". The number is also stored under
        // Qt::UserRole, so the click handler reads it back without parsing the row's text.
        auto* item = new QListWidgetItem(
            QStringLiteral("%1  %2").arg(port.number, kPortDigits, 10, QLatin1Char('0')).arg(port.path), m_portList);
        item->setData(Qt::UserRole, port.number);
    }
    if (ports.empty()) {
        // This placeholder row carries no UserRole data: a click on it yields an invalid QVariant
        // and leaves the field alone.
        new QListWidgetItem(QStringLiteral("（見つかりません）"), m_portList);
    }
    m_portList->setMinimumWidth(240);
    m_portList->setMaximumHeight(120);
    connect(m_portList, &QListWidget::itemClicked, this, &SetComPort::takeListedPort);

    auto* coComPort = new QPushButton(QStringLiteral("決定"), this);
    coComPort->setObjectName(QStringLiteral("CoComPort"));
    connect(coComPort, &QPushButton::clicked, this, &SetComPort::choose);
    auto* coEnd = new QPushButton(QStringLiteral("起動中止"), this);
    coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(coEnd, &QPushButton::clicked, this, &SetComPort::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label1, 0, 0);
    layout->addWidget(m_textPortNo, 0, 1);
    layout->addWidget(listLabel, 1, 0, 1, 2);
    layout->addWidget(m_portList, 2, 0, 1, 2);
    layout->addWidget(coComPort, 3, 0);
    layout->addWidget(coEnd, 3, 1);
    m_textPortNo->setFocus();
}

void SetComPort::choose()
{
    // The field's text goes through QString::toInt: "07" gives 7, and a text that does not parse
    // gives 0.
    m_portNumber = m_textPortNo->text().toInt();
    accept();
}

void SetComPort::takeListedPort()
{
    // A null current item gives an invalid QVariant, so the field keeps its text.
    const QVariant number =
        m_portList->currentItem() != nullptr ? m_portList->currentItem()->data(Qt::UserRole) : QVariant();
    // A number the field cannot hold is left for the user to see in the list, never cut short.
    if (number.isValid() && number.toInt() <= kLargestPortNumber) {
        // Padded to two digits: 5 becomes "05".
        m_textPortNo->setText(QStringLiteral("%1").arg(number.toInt(), kPortDigits, 10, QLatin1Char('0')));
    }
}

} // namespace quillan
