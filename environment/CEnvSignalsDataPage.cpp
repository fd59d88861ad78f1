/*
 * Builds the page that shows and edits the timing of the traffic signals in table_, the table
 * inside the working record. Selecting a list row loads that signal from the table into members
 * and controls; clicks update the members, and checkAndStore writes them back, either from
 * validate or when a plain click moves to another signal. shown_ is the signal on display, while
 * anchor_ is the one a store writes to, and the two can differ once Ctrl or Shift is held.
 * updating_ marks selection changes made by the code itself, so that they do not run the selection
 * handler again.
 */
#include "environment/CEnvSignalsDataPage.h"

#include "environment/EnvironmentDialogSupport.h"
#include "environment/SignalRules.h"
#include "foundation/widgets/ControlIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Gives a caption its control id, so that enableControls can find it and grey it together with its
// field.
QLabel* signalsPageLabel(int id, const QString& caption)
{
    return withControlId(new QLabel(caption), id);
}

}  // namespace

CEnvSignalsDataPage::CEnvSignalsDataPage(EnInfo& working, QWidget* parent)
    : CEnvInfoPage(parent), table_(working.signals)
{
    withControlId(this, IDD);
    setWindowTitle(envdlg::text("EnvironInfoTrafficSignalPage"));
    overlapEntry_ = envdlg::entryOrComplain("EnvSigSeqPageTimeOverlap");
    startEntry_ = envdlg::entryOrComplain("EnvSigSeqPageTimeStart");

    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* listLabel = signalsPageLabel(IDC_LIST_LABEL, envdlg::text("EnvSigSeqPageNameListLbl") + " :");
    auto* list = withControlId(new QListWidget, IDC_LIST);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connectCaption(listLabel, list);
    left->addWidget(listLabel);
    left->addWidget(list, 1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* facts = new QFormLayout;
    auto* type = withControlId(new QLineEdit, IDC_TYPE);
    type->setReadOnly(true);
    auto* typeLabel = signalsPageLabel(IDC_TYPE_LABEL, envdlg::text("Type") + " :");
    connectCaption(typeLabel, type);
    facts->addRow(typeLabel, type);
    auto* layoutBox = withControlId(new QLineEdit, IDC_LAYOUT);
    layoutBox->setReadOnly(true);
    auto* layoutLabel = signalsPageLabel(IDC_LAYOUT_LABEL, envdlg::text("EnvSignalLayout") + " :");
    connectCaption(layoutLabel, layoutBox);
    facts->addRow(layoutLabel, layoutBox);
    right->addLayout(facts);
    right->addWidget(withControlId(new QCheckBox(envdlg::text("EnvSigSeqPageChkIsActiveLbl")), IDC_ACTIVE));

    auto* inUse = withControlId(new QGroupBox(envdlg::text("EventLightInUseLbl")), IDC_IN_USE);
    auto* grid = new QGridLayout(inUse);
    grid->addWidget(signalsPageLabel(IDC_TIMING_LABEL, envdlg::text("EnvSigSeqPageTimingLbl") + " :"), 0, 0, 1, 2);
    auto* startRadio = withControlId(
        new QRadioButton(startEntry_ ? fieldCaption(*startEntry_) : QString()), IDC_START_RADIO);
    auto* start = withControlId(new QLineEdit, IDC_START);
    start->setAlignment(Qt::AlignRight);
    grid->addWidget(startRadio, 1, 0);
    grid->addWidget(start, 1, 1);
    auto* followRadio = withControlId(new QRadioButton(envdlg::text("EnvSigSeqPageFollowLbl") + " :"),
                                      IDC_FOLLOW_RADIO);
    auto* follow = withControlId(new QComboBox, IDC_FOLLOW);
    grid->addWidget(followRadio, 2, 0);
    grid->addWidget(follow, 2, 1);
    auto* overlapLabel = signalsPageLabel(IDC_OVERLAP_LABEL, overlapEntry_ ? fieldCaption(*overlapEntry_) : QString());
    auto* overlap = withControlId(new QLineEdit, IDC_OVERLAP);
    overlap->setAlignment(Qt::AlignRight);
    connectCaption(overlapLabel, overlap);
    grid->addWidget(overlapLabel, 3, 0);
    grid->addWidget(overlap, 3, 1);
    grid->addWidget(withControlId(new QCheckBox(envdlg::text("EnvSigSeqPageRepeatingLbl")), IDC_REPEATING), 4, 0,
                    1, 2);
    right->addWidget(inUse);
    right->addStretch(1);
    columns->addLayout(right, 1);

    // The radios are exclusive by hand: unchecking one by the rules must not check the other.
    startRadio->setAutoExclusive(false);
    followRadio->setAutoExclusive(false);

    connect(list, &QListWidget::itemSelectionChanged, this, [this] {
        // Rows selected by the code itself arrive here too. Without the flag, fillSignalList or
        // the put-back of a refused selection would reload a signal in the middle of the change.
        if (!updating_)
            onSelectionChanged();
    });
    connect(findControl<QCheckBox>(this, IDC_ACTIVE), &QCheckBox::clicked, this, [this](bool checked) {
        // The member is set before onTimingRadio runs, because that ends in enableControls, which
        // reads isActive_ and not the check box.
        isActive_ = checked ? 1 : 0;
        onTimingRadio();
    });
    connect(findControl<QCheckBox>(this, IDC_REPEATING), &QCheckBox::clicked, this, [this](bool checked) {
        repeating_ = checked ? 1 : 0;
        onTimingRadio();
    });
    connect(startRadio, &QRadioButton::clicked, this, [this, startRadio] {
        // With auto-exclusion off, a click on a radio that is already checked would uncheck it, so
        // the handler checks it again.
        startRadio->setChecked(true);
        onTimingRadio();
    });
    connect(followRadio, &QRadioButton::clicked, this, [this, startRadio, followRadio] {
        followRadio->setChecked(true);
        // onTimingRadio tests the start radio first, so it has to be cleared here; otherwise the
        // mode would fall back to 0 and the follow radio would be unchecked again.
        startRadio->setChecked(false);
        onTimingRadio();
    });
    connect(follow, qOverload<int>(&QComboBox::activated), this, [this] {
        readFollowCombo();
        updateFollowStart();
    });
    // editingFinished comes on Return or loss of focus, so the start is worked out once per
    // finished edit and not at each keystroke.
    connect(overlap, &QLineEdit::editingFinished, this, [this] { updateFollowStart(); });

    // Both entries are dereferenced whenever values are formatted, so the page stops here,
    // disabled, before any signal is loaded. anchor_ stays -1.
    if (!startEntry_ || !overlapEntry_) {
        setEnabled(false);
        return;
    }
    // An empty table leaves anchor_ at -1 and followMap_ empty, the states that checkAndStore and
    // updateFollowStart test before touching a signal.
    if (table_.count() == 0) {
        shown_ = 0;
        isActive_ = 0;
        enableControls();
        return;
    }
    // One slot per signal, with -1 for an unused slot. This must come before fillFollowCombo,
    // which adds no more entries than the map has slots.
    followMap_.assign(static_cast<size_t>(table_.count()), -1);
    const int current = table_.currentIndex();
    // A stored index outside the table falls back to the first signal: with 3 signals, 2 is kept,
    // but -1 and 3 both become 0.
    shown_ = current >= 0 && current < table_.count() ? current : 0;
    fillSignalList();
    showTypeAndLayout(shown_);
    loadSignal(shown_);
    anchor_ = shown_;
    fillFollowCombo();
    checkSequenceLengths();
}

void CEnvSignalsDataPage::fillSignalList()
{
    auto* list = findControl<QListWidget>(this, IDC_LIST);
    updating_ = true;
    list->clear();
    for (int i = 0; i < table_.count(); ++i) {
        // Adds one item per signal in table order, so a list row is also a table index;
        // selectedRows and onSelectionChanged rely on that. strnlen keeps the read inside the
        // array when a name fills it without a terminating zero.
        const TrafficSignal& s = table_.signal(i);
        list->addItem(QString::fromLatin1(s.name, static_cast<int>(strnlen(s.name, sizeof s.name))));
    }
    list->setCurrentRow(shown_, QItemSelectionModel::ClearAndSelect);
    updating_ = false;
}

void CEnvSignalsDataPage::showTypeAndLayout(int index)
{
    const TrafficSignal& s = table_.signal(index);
    const char* type = signalrules::typeKey(s.type);
    findControl<QLineEdit>(this, IDC_TYPE)->setText(type ? envdlg::text(type) : QString());
    // Any type other than 0 is looked up as 1, so signals of types 1 and 2 with the same layout
    // number show the same layout text. A null key empties the box.
    const char* layout = signalrules::layoutKey(s.type == 0 ? 0 : 1, s.layout);
    findControl<QLineEdit>(this, IDC_LAYOUT)->setText(layout ? envdlg::text(layout) : QString());
}

// Copies one signal's timing into the members and controls. setChecked does not emit clicked, so
// none of the click handlers run while the values are being filled in. Both resource entries must
// exist, since they are dereferenced here.
void CEnvSignalsDataPage::loadSignal(int index)
{
    shown_ = index;
    const signalrules::TimingValues values = signalrules::timingOf(table_, index);
    isActive_ = values.isActive;
    repeating_ = values.isRepeating;
    followIndex_ = values.followIndex;
    timingMode_ = values.timingMode;
    findControl<QCheckBox>(this, IDC_ACTIVE)->setChecked(isActive_ != 0);
    findControl<QCheckBox>(this, IDC_REPEATING)->setChecked(repeating_ != 0);
    // A stored mode other than 0 or 1 leaves both radios unchecked, and checkAndStore refuses it
    // until one is chosen.
    findControl<QRadioButton>(this, IDC_START_RADIO)->setChecked(timingMode_ == 0);
    findControl<QRadioButton>(this, IDC_FOLLOW_RADIO)->setChecked(timingMode_ == 1);
    findControl<QLineEdit>(this, IDC_START)->setText(fieldText(*startEntry_, values.startTime));
    findControl<QLineEdit>(this, IDC_OVERLAP)->setText(fieldText(*overlapEntry_, values.overlap));
    enableControls();
}

// Sets what can be edited from isActive_, timingMode_ and the signal count, so it has to run after
// any of them changes.
void CEnvSignalsDataPage::enableControls()
{
    const bool any = table_.count() > 0;
    const bool active = isActive_ != 0;
    for (int id : {IDC_ACTIVE, IDC_TYPE_LABEL, IDC_TYPE, IDC_LAYOUT_LABEL, IDC_LAYOUT})
        findControl<QWidget>(this, id)->setEnabled(any);
    for (int id : {IDC_IN_USE, IDC_REPEATING, IDC_TIMING_LABEL, IDC_START_RADIO, IDC_START})
        findControl<QWidget>(this, id)->setEnabled(active);
    // Following needs a second signal, so a table of one offers only the fixed start.
    findControl<QWidget>(this, IDC_FOLLOW_RADIO)->setEnabled(active && table_.count() >= 2);
    for (int id : {IDC_FOLLOW, IDC_OVERLAP_LABEL, IDC_OVERLAP})
        findControl<QWidget>(this, id)->setEnabled(active && timingMode_ == 1);
    // The start of a following signal is computed.
    findControl<QLineEdit>(this, IDC_START)->setReadOnly(timingMode_ == 1);
}

void CEnvSignalsDataPage::onTimingRadio()
{
    auto* startRadio = findControl<QRadioButton>(this, IDC_START_RADIO);
    auto* followRadio = findControl<QRadioButton>(this, IDC_FOLLOW_RADIO);
    // The start radio wins when both are checked, and a table with fewer than two signals is
    // forced to mode 0. With neither checked, timingMode_ keeps its value.
    if (startRadio->isChecked() || table_.count() < 2) {
        timingMode_ = 0;
        followRadio->setChecked(false);
    } else if (followRadio->isChecked()) {
        timingMode_ = 1;
        startRadio->setChecked(false);
        updateFollowStart();
    }
    // The mode reaches the table at once, whereas the times and flags wait for checkAndStore.
    if (anchor_ >= 0 && anchor_ < table_.count())
        table_.timing(anchor_).mode = timingMode_;
    enableControls();
}

std::vector<int> CEnvSignalsDataPage::selectedRows() const
{
    std::vector<int> rows;
    auto* list = findControl<QListWidget>(this, IDC_LIST);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void CEnvSignalsDataPage::fillFollowCombo()
{
    auto* combo = findControl<QComboBox>(this, IDC_FOLLOW);
    const QSignalBlocker quiet(combo);
    combo->clear();
    // Old entries are wiped first, because a shorter list of choices would otherwise leave stale
    // indices in the tail.
    std::fill(followMap_.begin(), followMap_.end(), -1);
    const std::vector<int> choices = signalrules::followChoices(table_, selectedRows());
    int chosen = -1;
    // Combo entry k stands for signal followMap_[k]. With choices 0, 2, 3 in a table of four, the
    // map becomes 0, 2, 3, -1, and a followIndex_ of 2 selects entry 1.
    for (size_t k = 0; k < choices.size() && k < followMap_.size(); ++k) {
        const TrafficSignal& s = table_.signal(choices[k]);
        combo->addItem(QString::fromLatin1(s.name, static_cast<int>(strnlen(s.name, sizeof s.name))));
        followMap_[k] = choices[k];
        if (choices[k] == followIndex_)
            chosen = static_cast<int>(k);
    }
    // Only a signal that follows nothing yet (-1) gets the first choice preselected. An index that
    // is set but not among the choices leaves the combo blank, so the stored value is not silently
    // replaced.
    if (chosen < 0 && !choices.empty() && followIndex_ == -1)
        chosen = 0;
    combo->setCurrentIndex(chosen);
}

void CEnvSignalsDataPage::readFollowCombo()
{
    const int k = findControl<QComboBox>(this, IDC_FOLLOW)->currentIndex();
    // A blank combo gives -1 and leaves followIndex_ as it was.
    if (k >= 0 && k < table_.count() && k < static_cast<int>(followMap_.size()))
        followIndex_ = followMap_[static_cast<size_t>(k)];
}

bool CEnvSignalsDataPage::readControls(float& start, float& overlap, bool checkStart, bool checkOverlap)
{
    // The start is read first, and if it is refused the overlap is not read at all, so one attempt
    // stops at one field.
    return envdlg::readChecked(findControl<QLineEdit>(this, IDC_START), startEntry_, checkStart, start) &&
           envdlg::readChecked(findControl<QLineEdit>(this, IDC_OVERLAP), overlapEntry_, checkOverlap, overlap);
}

// Recomputes the start shown for a following signal from the followed signal and the overlap
// typed. On each early return the start box keeps its old text.
void CEnvSignalsDataPage::updateFollowStart()
{
    if (table_.count() == 0 || followMap_.empty() || timingMode_ != 1)
        return;
    float start = 0, overlap = 0;
    if (!envdlg::readChecked(findControl<QLineEdit>(this, IDC_OVERLAP), overlapEntry_, true, overlap))
        return;
    // A follow index that names no other signal gives no start.
    if (!signalrules::isUsableFollow(table_, shown_, followIndex_))
        return;
    start = signalrules::followStartTime(table_, followIndex_, overlap);
    findControl<QLineEdit>(this, IDC_START)->setText(fieldText(*startEntry_, start));
}

bool CEnvSignalsDataPage::checkAndStore()
{
    if (!startEntry_ || !overlapEntry_)
        return true;  // said when the page opened; nothing can be stored
    if (table_.count() == 0 || anchor_ < 0)
        return true;  // no signal: nothing shown, nothing to store
    // A mode that is neither 0 nor 1 can come in from the table through loadSignal; nothing is
    // stored for it.
    if (timingMode_ != 0 && timingMode_ != 1)
        return false;
    float start = 0, overlap = 0;
    // Only the field the mode uses is checked: the start in mode 0, the overlap in mode 1.
    if (!readControls(start, overlap, timingMode_ == 0, timingMode_ == 1))
        return false;
    signalrules::TimingValues values;
    values.isActive = isActive_;
    values.timingMode = timingMode_;
    values.startTime = start;
    values.followIndex = followIndex_;
    values.overlap = overlap;
    values.isRepeating = repeating_;
    if (table_.count() > 0 && anchor_ >= 0)
        signalrules::storeTiming(table_, anchor_, group_, values);
    return true;
}

bool CEnvSignalsDataPage::validate(EnInfo&)
{
    // Works on table_, bound in the constructor, so the argument is not needed.
    return checkAndStore();
}

void CEnvSignalsDataPage::onSelectionChanged()
{
    auto* list = findControl<QListWidget>(this, IDC_LIST);
    group_.clear();
    // The selection signal does not carry the keys held, so they are asked for here.
    const Qt::KeyboardModifiers keys = QGuiApplication::keyboardModifiers();
    const int clicked = list->currentRow();
    const bool valid = clicked >= 0 && clicked < table_.count();
    if (!(keys & (Qt::ControlModifier | Qt::ShiftModifier))) {
        if (valid && clicked != anchor_ && anchor_ >= 0 && anchor_ < table_.count()) {
            // The controls still hold the old anchor's values, so they must be stored before
            // anchor_ moves and loadSignal overwrites them.
            if (!checkAndStore()) {
                // The anchor's values are refused: the selection goes back to it.
                updating_ = true;
                list->setCurrentRow(anchor_, QItemSelectionModel::ClearAndSelect);
                updating_ = false;
                return;
            }
        }
        if (valid)
            anchor_ = clicked;
    } else {
        std::vector<int> dropped;
        // The anchor stays put while Ctrl or Shift is held. Rows that do not match its type come
        // back in dropped and are deselected, under updating_ so that this handler is not entered
        // again.
        group_ = signalrules::groupOfSameType(table_, anchor_, selectedRows(), &dropped);
        updating_ = true;
        for (int row : dropped)
            list->item(row)->setSelected(false);
        updating_ = false;
    }
    if (valid) {
        showTypeAndLayout(clicked);
        // The order matters: loadSignal sets followIndex_, fillFollowCombo selects the matching
        // entry, readFollowCombo takes over a preselected first choice, and only then can the
        // start be computed from it.
        loadSignal(clicked);
        onTimingRadio();
        fillFollowCombo();
        readFollowCombo();
        updateFollowStart();
    }
}

void CEnvSignalsDataPage::checkSequenceLengths()
{
    // A result of 0 or more is the index of a signal whose length differs; the message only warns,
    // and the page stays usable.
    if (signalrules::firstDifferentSequenceLength(table_) >= 0)
        showMessage(languageText("ErTrafficSignalSequenceLength"));
}
