/*
 * Builds the recorder settings dialog as tabs (manual recording, output folders, MP3 a and b, WMA
 * a and b, WAVE) and moves values between those widgets and a RecorderSettingsForm. The
 * constructor builds every page first, because showForm and showManualChoices write into the
 * widgets the builders create, then fills them from the stored form and the manual choices.
 * typedForm reads the widgets back, and saveData hands that form to SaveRecorderSettingsForm; it
 * runs on every page change of the four named tab widgets and from leave. The manual start and end
 * buttons call the recording functions with the current list and option choices and follow
 * m_settings.recording().
 */
#include "hdr_set.h"

#include "digit_field.h"
#include "folder_picker.h"
#include "list_font.h"

#include "core/clock.h"
#include "core/data_folder.h"
#include "core/prompter.h"
#include "core/recording_formats.h"
#include "recording/manual_recording.h"
#include "recording/manual_recording_file.h"
#include "recording/recording_option_files.h"
#include "recording/recording_settings.h"
#include "session/session.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
#include <optional>

namespace quillan {
namespace {

const QString kCaution = QStringLiteral("注意！");
const QString kBusy = QStringLiteral("録音中のため録音開始は出来ません。");
const QString kStartFailed =
    QStringLiteral("ハードディスクの容量不足、または録音モジュールの起動失敗により録音開始は出来ません。");
// The buffer field is built with a single digit place.
constexpr int kBufferDigits = 1;
constexpr int kWmaPresetColumns = 3;
constexpr int kBitRateColumns = 2;
constexpr int kVisibleFormatLines = 12;
// There are two settings, a and b; the suffix array and the class's page arrays have the same
// size, and index 0 always means a.
constexpr std::size_t kSettingCount = 2;
const std::array<QString, kSettingCount> kSettingSuffixes = {QStringLiteral("a"), QStringLiteral("b")};

// Selects the option `id` of a group of options, or none at all.
void SelectOption(QButtonGroup* group, std::optional<int> id)
{
    if (id) {
        if (QAbstractButton* button = group->button(*id)) {
            button->setChecked(true);
            return;
        }
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all buttons are cleared, then restored. A missing id, or one with no button, ends here
    // with nothing checked.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        button->setChecked(false);
    }
    group->setExclusive(true);
}

std::optional<int> SelectedOption(const QButtonGroup* group)
{
    const int id = group->checkedId();
    // checkedId gives -1 when nothing is checked, and that becomes an empty optional.
    return id < 0 ? std::nullopt : std::optional<int>(id);
}

// The row whose line is selected; -1 for none.
int SelectedLine(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // The first selected item counts, not the current row, so a list with a current but unselected
    // row still reports -1.
    return selected.isEmpty() ? -1 : list->row(selected.front());
}

void SelectLine(QListWidget* list, int row)
{
    list->setCurrentRow(row);
    // Scrolling keeps a stored line that lies far down the list in view.
    list->scrollToItem(list->currentItem());
}

// The captions of `count` options, from the first.
template <typename Caption> QStringList Captions(int count, Caption caption)
{
    QStringList captions;
    for (int index = 0; index < count; ++index) {
        captions.append(caption(index));
    }
    return captions;
}

QStringList FileNameRuleCaptions(FileNameRulePart part)
{
    return Captions(FileNameRuleChoiceCount(part), [part](int index) { return FileNameRuleCaption(part, index); });
}

} // namespace

HDR_Set::HDR_Set(RecordingSettings& settings, RecordingController& recorder, DataFolder& folder, const Clock& clock,
                 Prompter& prompter, QWidget* parent)
    : DialogBase(Inactivity::Never, parent), m_settings(settings), m_recorder(recorder), m_folder(folder),
      m_clock(clock), m_prompter(prompter)
{
    setObjectName(QStringLiteral("HDR_Set"));
    setWindowTitle(QStringLiteral("ＨＤＤレコーダーの設定"));

    m_ssTab1 = new QTabWidget(this);
    m_ssTab1->setObjectName(QStringLiteral("SSTab1"));
    m_ssTab1->setUsesScrollButtons(false);
    m_ssTab1->addTab(buildManualPage(), QStringLiteral("手動録音"));
    m_ssTab1->addTab(buildFolderPage(), QStringLiteral("保存フォルダ"));
    // Each lambda picks m_mp3[setting] or m_wma[setting], so setting 0 fills the a pages and
    // setting 1 fills the b pages.
    m_ssTab1->addTab(buildSettingPages(QStringLiteral("Tab_MP3"), QStringLiteral("MP3"),
                                       [this](std::size_t setting, const QString& suffix) {
                                           return buildMp3Setting(m_mp3[setting], suffix);
                                       }),
                     QStringLiteral("MP3"));
    m_ssTab1->addTab(buildSettingPages(QStringLiteral("Tab_WMA"), QStringLiteral("WMA"),
                                       [this](std::size_t setting, const QString& suffix) {
                                           return buildWmaSetting(m_wma[setting], suffix);
                                       }),
                     QStringLiteral("WMA"));
    m_ssTab1->addTab(buildWavePage(), QStringLiteral("WAVE"));

    auto* coEnd = new QPushButton(QStringLiteral("戻る"), this);
    coEnd->setObjectName(QStringLiteral("CoEnd"));
    connect(coEnd, &QPushButton::clicked, this, &HDR_Set::leave);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ssTab1);
    layout->addWidget(coEnd, 0, Qt::AlignRight);

    showForm(ReadRecorderSettingsForm(settings, StoredRecordMethod(folder), folder.path()));
    showManualChoices(LoadManualRecordingChoices(folder));
    // The buttons reflect a recording that may already be running when the dialog opens.
    showRecordingButtons();

    // Every page change stores what the pages hold, so nothing typed is lost on the way out.
    for (const char* tabs : {"SSTab1", "Tab_Folda", "Tab_MP3", "Tab_WMA"}) {
        m_pageChanges.append(connect(findChild<QTabWidget*>(QString::fromLatin1(tabs)), &QTabWidget::currentChanged,
                                     this, &HDR_Set::saveData));
    }
}

HDR_Set::~HDR_Set()
{
    // Qt deletes the child tab widgets only after this body, and their teardown can change the
    // current page, so the connections are cut here first.
    for (const QMetaObject::Connection& connection : std::as_const(m_pageChanges)) {
        disconnect(connection);
    }
}

bool HDR_Set::eventFilter(QObject* watched, QEvent* event)
{
    // Focus reaching a watched MP3 widget switches that page's choice, so moving there with the
    // Tab key counts like a click. The event is always passed on and never consumed.
    if (event->type() == QEvent::FocusIn) {
        followFocus(watched);
    }
    return DialogBase::eventFilter(watched, event);
}

QButtonGroup* HDR_Set::addOptions(QWidget* box, const QString& name, const QStringList& captions, int columns)
{
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // The row count is the caption count divided by the columns, rounded up. For example, 9
    // captions in 2 columns give (9 + 1) / 2 = 5 rows, so id 7 lands at row 2, column 1.
    const int rows = (static_cast<int>(captions.size()) + columns - 1) / columns;
    for (int id = 0; id < captions.size(); ++id) {
        auto* option = new QRadioButton(captions[id], box);
        // Object names are name(id), for example OpMP3a(1), and each id is the caption's index,
        // the value SelectOption and SelectedOption work with.
        option->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(id));
        group->addButton(option, id);
        // Down the first column, then the next.
        grid->addWidget(option, id % rows, id / rows);
    }
    // The options keep to the top when their frame is taller than they need.
    grid->setRowStretch(rows, 1);
    return group;
}

QWidget* HDR_Set::buildManualPage()
{
    auto* page = new QWidget(this);

    m_listMci = new QListWidget(page);
    m_listMci->setObjectName(QStringLiteral("ListMCI"));
    m_listMci->setFont(ListFont());
    for (const RecordingFormat& format : RecordingFormats()) {
        m_listMci->addItem(format.listText.toString());
    }
    // The height fits exactly kVisibleFormatLines rows plus the frame above and below.
    m_listMci->setFixedHeight(m_listMci->sizeHintForRow(0) * kVisibleFormatLines + 2 * m_listMci->frameWidth());
    m_listMci->setMinimumWidth(m_listMci->sizeHintForColumn(0) + 40);

    m_listFormat = new QListWidget(page);
    m_listFormat->setObjectName(QStringLiteral("ListFormat"));
    m_listFormat->setFont(ListFont());
    for (int kind = 0; kind < kOutputKindCount; ++kind) {
        m_listFormat->addItem(OutputKindText(static_cast<OutputKind>(kind)));
    }
    // The format list takes the height just fixed on the list beside it, so the two stand level.
    m_listFormat->setFixedHeight(m_listMci->height());
    m_listFormat->setMinimumWidth(m_listFormat->sizeHintForColumn(0) + 40);

    m_coRecStart = new QPushButton(QStringLiteral("録音開始"), page);
    m_coRecStart->setObjectName(QStringLiteral("CoRecStart"));
    m_coRecEnd = new QPushButton(QStringLiteral("録音終了"), page);
    m_coRecEnd->setObjectName(QStringLiteral("CoRecEnd"));
    connect(m_coRecStart, &QPushButton::clicked, this, &HDR_Set::startRecording);
    connect(m_coRecEnd, &QPushButton::clicked, this, &HDR_Set::finishRecording);

    auto* fs44 = new QGroupBox(QStringLiteral("サンプリング周波数変換（48kHz,32kHzの16ビットステレオのみ）"), page);
    // Option ids 0..4 follow the captions, with 0 meaning no conversion; manualChoices passes on
    // the id.
    m_optionFs44 = addOptions(fs44, QStringLiteral("OptionFs44"),
                              {QStringLiteral("変換しない"), QStringLiteral("高速"), QStringLiteral("標準"),
                               QStringLiteral("高品位"), QStringLiteral("最高品位")});
    auto* processing = new QGroupBox(QStringLiteral("変換処理（48kHz,44.1kHz,32kHzの16ビットステレオのみ）"), page);
    m_chDemp = new QCheckBox(QStringLiteral("ディエンファシス処理を行う"), processing);
    m_chDemp->setObjectName(QStringLiteral("chDemp"));
    m_chNormal = new QCheckBox(QStringLiteral("ノーマライズ処理を行う"), processing);
    m_chNormal->setObjectName(QStringLiteral("chNormal"));
    auto* processingLayout = new QVBoxLayout(processing);
    processingLayout->addWidget(m_chDemp);
    processingLayout->addWidget(m_chNormal);

    auto* lists = new QHBoxLayout;
    lists->addWidget(m_listMci);
    lists->addWidget(m_listFormat);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_coRecStart);
    buttons->addWidget(m_coRecEnd);
    buttons->addStretch();
    lists->addLayout(buttons);
    lists->addStretch();

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(lists);
    layout->addWidget(fs44);
    layout->addWidget(processing);
    layout->addStretch();
    return page;
}

QWidget* HDR_Set::buildFolderPage()
{
    // One file system model serves all three folder pickers. It lists directories and drives only,
    // and setting the root path starts its loading.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QDir::rootPath());

    auto* tabs = new QTabWidget(this);
    // The constructor looks this tab widget up by this name to store values on page changes.
    tabs->setObjectName(QStringLiteral("Tab_Folda"));
    m_waveFolder = new FolderPicker(*m_folders, QStringLiteral("Dir_Wav"), QStringLiteral("Label_Wav"), tabs);
    m_mp3Folder = new FolderPicker(*m_folders, QStringLiteral("Dir_MP3"), QStringLiteral("Label_MP3"), tabs);
    m_wmaFolder = new FolderPicker(*m_folders, QStringLiteral("Dir_WMA"), QStringLiteral("Label_WMA"), tabs);
    tabs->addTab(m_waveFolder, QStringLiteral("WAVE"));
    tabs->addTab(m_mp3Folder, QStringLiteral("MP3"));
    tabs->addTab(m_wmaFolder, QStringLiteral("WMA"));
    return tabs;
}

QWidget* HDR_Set::buildSettingPages(const QString& name, const QString& prefix,
                                    const std::function<QWidget*(std::size_t, const QString&)>& buildSetting)
{
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(name);
    for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
        const QString& suffix = kSettingSuffixes[setting];
        // Tab captions are the prefix plus the suffix, for example MP3a and MP3b.
        tabs->addTab(buildSetting(setting, suffix), prefix + suffix);
    }
    return tabs;
}

QWidget* HDR_Set::buildMp3Setting(Mp3Page& page, const QString& suffix)
{
    auto* widget = new QWidget(this);
    auto* choices = new QWidget(widget);
    page.choice =
        addOptions(choices, QStringLiteral("OpMP3") + suffix,
                   {QStringLiteral("設定無し（初期値）"), QStringLiteral("簡易設定"), QStringLiteral("詳細設定")});

    auto* easy = new QGroupBox(QStringLiteral("簡易設定"), widget);
    auto* rates = new QWidget(easy);
    page.bitRate = addOptions(rates, QStringLiteral("OpBps_") + suffix, Captions(kMp3BitRateCount, Mp3BitRateCaption),
                              kBitRateColumns);
    page.noPsychoacoustics = new QCheckBox(QStringLiteral("心理解析しない"), easy);
    page.noPsychoacoustics->setObjectName(QStringLiteral("CheckPsy_") + suffix);
    auto* easyLayout = new QVBoxLayout(easy);
    easyLayout->addWidget(rates);
    easyLayout->addWidget(page.noPsychoacoustics);

    auto* detailed = new QGroupBox(QStringLiteral("詳細設定"), widget);
    page.userOption = new QLineEdit(detailed);
    page.userOption->setObjectName(QStringLiteral("TextUserOption_") + suffix);
    auto* detailedLayout = new QVBoxLayout(detailed);
    detailedLayout->addWidget(page.userOption);

    // With the event filter, focusing any of these widgets reaches followFocus and selects 簡易設定 or
    // 詳細設定 even before a click or an edit.
    for (QAbstractButton* rate : page.bitRate->buttons()) {
        rate->installEventFilter(this);
    }
    page.noPsychoacoustics->installEventFilter(this);
    page.userOption->installEventFilter(this);
    QButtonGroup* choice = page.choice;
    // The group pointer is captured, not the page, and each call builds a slot that checks the
    // button whose id is that Mp3Choice value.
    const auto select = [choice](Mp3Choice which) {
        return [choice, which] { choice->button(static_cast<int>(which))->setChecked(true); };
    };
    connect(page.bitRate, &QButtonGroup::buttonClicked, this, select(Mp3Choice::Easy));
    connect(page.noPsychoacoustics, &QCheckBox::clicked, this, select(Mp3Choice::Easy));
    // textEdited fires only on typing, so the text set by showForm or saveData does not switch the
    // choice.
    connect(page.userOption, &QLineEdit::textEdited, this, select(Mp3Choice::Detailed));

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(choices);
    layout->addWidget(easy);
    layout->addWidget(detailed);
    layout->addStretch();
    return widget;
}

QWidget* HDR_Set::buildWmaSetting(WmaPage& page, const QString& suffix)
{
    auto* widget = new QWidget(this);
    auto* encoders = new QWidget(widget);
    // typedForm casts the encoder ids 0..2 straight to WmaEncoder, and showForm casts back, so the
    // captions must keep that enum's order.
    page.encoder = addOptions(encoders, QStringLiteral("opt_WMA_Enc_") + suffix,
                              {QStringLiteral("WMA Ver8"), QStringLiteral("WMA Ver9以上（簡易設定）"),
                               QStringLiteral("WMA Ver9以上（詳細設定）")});
    page.userOption = new QLineEdit(widget);
    page.userOption->setObjectName(QStringLiteral("txt_WMA_0pt_") + suffix);

    auto* presets = new QGroupBox(widget);
    page.preset = addOptions(presets, QStringLiteral("WMA_Bps_") + suffix, Captions(kWmaPresetCount, WmaPresetCaption),
                             kWmaPresetColumns);
    for (QAbstractButton* preset : page.preset->buttons()) {
        // The captions line up in columns.
        preset->setFont(ListFont(14));
    }

    auto* layout = new QVBoxLayout(widget);
    layout->addWidget(encoders);
    layout->addWidget(page.userOption);
    layout->addWidget(presets);
    layout->addStretch();
    return widget;
}

QWidget* HDR_Set::buildWavePage()
{
    auto* page = new QWidget(this);

    auto* method = new QGroupBox(QStringLiteral("録音方法"), page);
    auto* methodOptions = new QWidget(method);
    m_optRecOption = addOptions(
        methodOptions, QStringLiteral("optRecOption"),
        {QStringLiteral("一時ファイルを作成後にWAVEファイルを書き込む"), QStringLiteral("直接WAVEファイルを書き込む")});
    m_bufferSize = new DigitField(kBufferDigits, method);
    m_bufferSize->setObjectName(QStringLiteral("txtNCT_BufferSize"));
    m_bufferSize->setAlignment(Qt::AlignCenter);
    m_bufferSize->setFixedWidth(m_bufferSize->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    // Every change of the text, typed or set, goes through keepBufferDigit.
    connect(m_bufferSize, &QLineEdit::textChanged, this, &HDR_Set::keepBufferDigit);
    auto* bufferCaption = new QLabel(QStringLiteral("バッファ時間"), method);
    auto* bufferUnit = new QLabel(QStringLiteral("秒（０秒は設定できません）"), method);
    focusOnClick(bufferCaption, m_bufferSize);
    focusOnClick(bufferUnit, m_bufferSize);
    auto* buffer = new QHBoxLayout;
    buffer->addWidget(bufferCaption);
    buffer->addWidget(m_bufferSize);
    buffer->addWidget(bufferUnit);
    buffer->addStretch();
    m_showRecorderForm =
        new QCheckBox(QStringLiteral("直接WAVE書き込みの場合は録音中の情報をフォームで表示する"), method);
    m_showRecorderForm->setObjectName(QStringLiteral("ckShowRecorderForm"));
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(methodOptions);
    methodLayout->addLayout(buffer);
    methodLayout->addWidget(m_showRecorderForm);

    auto* note = new QLabel(QStringLiteral("録音方法の変更は再起動後に有効となります。"), page);
    note->setObjectName(QStringLiteral("Label3"));
    note->setStyleSheet(QStringLiteral("color: red;"));

    auto* rule = new QGroupBox(QStringLiteral("ファイル名ルール"), page);
    auto* ruleLayout = new QHBoxLayout(rule);
    // Each call adds one titled box to the rule row and returns its options, with captions taken
    // from that rule part.
    const auto part = [this, rule, ruleLayout](const QString& caption, const QString& name, FileNameRulePart which) {
        auto* box = new QGroupBox(caption, rule);
        ruleLayout->addWidget(box);
        return addOptions(box, name, FileNameRuleCaptions(which));
    };
    m_optOrder = part(QStringLiteral("順序"), QStringLiteral("opt_Order"), FileNameRulePart::Order);
    m_optYear = part(QStringLiteral("年表示"), QStringLiteral("opt_Year"), FileNameRulePart::Year);
    m_optTime = part(QStringLiteral("時間表示"), QStringLiteral("opt_Time"), FileNameRulePart::Time);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(method);
    layout->addWidget(note);
    layout->addWidget(rule);
    layout->addStretch();
    return page;
}

void HDR_Set::showForm(const RecorderSettingsForm& form)
{
    m_waveFolder->setFolder(form.waveFolder);
    m_mp3Folder->setFolder(form.mp3Folder);
    m_wmaFolder->setFolder(form.wmaFolder);
    // Setting 0 reads the a halves of the form, and setting 1 reads the b halves.
    for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
        const Mp3OptionForm& mp3 = setting == 0 ? form.mp3A : form.mp3B;
        const Mp3Page& mp3Page = m_mp3[setting];
        SelectOption(mp3Page.choice, static_cast<int>(mp3.choice));
        // An empty or unknown bit rate leaves the page with no rate checked.
        SelectOption(mp3Page.bitRate, mp3.bitRate);
        mp3Page.noPsychoacoustics->setChecked(mp3.noPsychoacoustics);
        mp3Page.userOption->setText(mp3.userText);

        const WmaOptionForm& wma = setting == 0 ? form.wmaA : form.wmaB;
        const WmaPage& wmaPage = m_wma[setting];
        SelectOption(wmaPage.encoder, static_cast<int>(wma.encoder));
        SelectOption(wmaPage.preset, wma.preset);
        wmaPage.userOption->setText(wma.userText);
    }
    m_bufferSize->setText(form.bufferDigit);
    SelectOption(m_optRecOption, form.recordMethod);
    m_showRecorderForm->setChecked(form.showRecorderWindow);
    SelectOption(m_optOrder, form.fileNameRule.order);
    SelectOption(m_optYear, form.fileNameRule.year);
    SelectOption(m_optTime, form.fileNameRule.time);
}

RecorderSettingsForm HDR_Set::typedForm() const
{
    RecorderSettingsForm form;
    form.waveFolder = m_waveFolder->folder();
    form.mp3Folder = m_mp3Folder->folder();
    form.wmaFolder = m_wmaFolder->folder();
    for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
        Mp3OptionForm& mp3 = setting == 0 ? form.mp3A : form.mp3B;
        const Mp3Page& mp3Page = m_mp3[setting];
        // An unchecked group counts as option 0: with nothing checked, the first MP3 choice and
        // WMA preset 0 are stored.
        mp3.choice = static_cast<Mp3Choice>(SelectedOption(mp3Page.choice).value_or(0));
        // Only the bit rate stays optional, so having none checked is kept as none.
        mp3.bitRate = SelectedOption(mp3Page.bitRate);
        mp3.noPsychoacoustics = mp3Page.noPsychoacoustics->isChecked();
        mp3.userText = mp3Page.userOption->text();

        WmaOptionForm& wma = setting == 0 ? form.wmaA : form.wmaB;
        const WmaPage& wmaPage = m_wma[setting];
        wma.encoder = static_cast<WmaEncoder>(SelectedOption(wmaPage.encoder).value_or(0));
        wma.preset = SelectedOption(wmaPage.preset).value_or(0);
        wma.userText = wmaPage.userOption->text();
    }
    form.bufferDigit = m_bufferSize->text();
    // Any checked option other than the first is stored as 1, and none checked is stored as 0.
    form.recordMethod = SelectedOption(m_optRecOption).value_or(0) == 0 ? 0 : 1;
    form.showRecorderWindow = m_showRecorderForm->isChecked();
    form.fileNameRule = {SelectedOption(m_optOrder).value_or(0), SelectedOption(m_optYear).value_or(0),
                         SelectedOption(m_optTime).value_or(0)};
    return form;
}

void HDR_Set::showManualChoices(const ManualRecordingChoices& choices)
{
    SelectLine(m_listMci, choices.formatLine);
    SelectLine(m_listFormat, choices.kindLine);
    SelectOption(m_optionFs44, choices.fs44Choice);
    m_chDemp->setChecked(choices.deEmphasis);
    m_chNormal->setChecked(choices.normalize);
}

ManualRecordingChoices HDR_Set::manualChoices() const
{
    // Lines are -1 when none is selected, and no frequency option gives 0.
    return {SelectedLine(m_listMci), SelectedLine(m_listFormat), SelectedOption(m_optionFs44).value_or(0),
            m_chDemp->isChecked(), m_chNormal->isChecked()};
}

void HDR_Set::followFocus(const QObject* focused)
{
    // Each focused widget belongs to at most one page. A widget that is not a button gives a null
    // cast, which skips the bit-rate test.
    for (const Mp3Page& page : m_mp3) {
        const auto* button = qobject_cast<const QAbstractButton*>(focused);
        if (focused == page.noPsychoacoustics || (button && page.bitRate->buttons().contains(button))) {
            page.choice->button(static_cast<int>(Mp3Choice::Easy))->setChecked(true);
        } else if (focused == page.userOption) {
            page.choice->button(static_cast<int>(Mp3Choice::Detailed))->setChecked(true);
        }
    }
}

void HDR_Set::keepBufferDigit()
{
    // The text is written back only when BufferFieldText changes it. The textChanged that setText
    // raises comes back here, and the loop ends once BufferFieldText returns its input unchanged.
    const QString kept = BufferFieldText(m_bufferSize->text());
    if (kept != m_bufferSize->text()) {
        m_bufferSize->setText(kept);
    }
}

void HDR_Set::saveData()
{
    // The whole form is stored each time, not only the page that was left.
    RecorderSettingsForm form = typedForm();
    SaveRecorderSettingsForm(form, m_settings, m_folder);
    // The boxes show the typed options as they were stored.
    for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
        const Mp3OptionForm& mp3 = setting == 0 ? form.mp3A : form.mp3B;
        // Only the text of the option actually chosen is shown again; the other boxes keep what
        // was typed.
        if (mp3.choice == Mp3Choice::Detailed) {
            m_mp3[setting].userOption->setText(mp3.userText);
        }
        const WmaOptionForm& wma = setting == 0 ? form.wmaA : form.wmaB;
        if (wma.encoder == WmaEncoder::Version9Own) {
            m_wma[setting].userOption->setText(wma.userText);
        }
    }
}

void HDR_Set::leave()
{
    // Storing before closing keeps what was typed on the current page, which no page change has
    // stored yet.
    saveData();
    // Logged where it failed; the choices are only a convenience for the next opening.
    (void)SaveManualRecordingChoices(manualChoices(), m_folder);
    accept();
}

void HDR_Set::startRecording()
{
    // A running recording blocks a second start with a warning, and the buttons stay as they are.
    if (m_settings.recording()) {
        m_prompter.message(kCaution, kBusy, Prompter::Icon::Warning);
        return;
    }
    // The start button is greyed and pending events are processed, so the change is painted before
    // StartManualRecording runs.
    m_coRecStart->setEnabled(false);
    QCoreApplication::processEvents();
    // On success only the end button is enabled; on failure the start button comes back after the
    // message.
    if (StartManualRecording(m_recorder, m_settings, m_clock.now(), manualChoices())) {
        m_coRecEnd->setEnabled(true);
        return;
    }
    m_prompter.message(kCaution, kStartFailed, Prompter::Icon::Warning);
    m_coRecStart->setEnabled(true);
}

void HDR_Set::finishRecording()
{
    // Nothing happens when no recording runs.
    if (!m_settings.recording()) {
        return;
    }
    // The buttons swap before FinishManualRecording, and processEvents paints them first.
    m_coRecEnd->setEnabled(false);
    m_coRecStart->setEnabled(true);
    QCoreApplication::processEvents();
    FinishManualRecording(m_recorder, m_settings);
}

void HDR_Set::showRecordingButtons()
{
    // Exactly one of the two buttons is enabled at any time.
    m_coRecStart->setEnabled(!m_settings.recording());
    m_coRecEnd->setEnabled(m_settings.recording());
}

void OpenRecorderSettings(Session& session, RecordingController& recorder, Prompter& prompter)
{
    // The dialog works on the session's own settings, folder and clock, together with the recorder
    // passed in.
    ExecAttached<HDR_Set>(session, session.recordingSettings(), recorder, session.folder(), session.clock(), prompter);
}

} // namespace quillan
