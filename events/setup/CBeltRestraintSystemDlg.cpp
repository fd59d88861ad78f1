/*
 * Shows one belt of one seat at a time and carries its values between the controls and a working
 * copy of the belt record. Loading a belt keeps both its values and the texts put in the edits,
 * and reading hands them back to the number check along with each edit. A change of seat or belt,
 * and OK, first read the belt on show and store it once all eight edits have passed; only then is
 * another belt loaded. After a load or a click on the check box, one function decides what is
 * enabled from the vehicle's belts, the check box and whether an occupant was found.
 */
#include "events/setup/CBeltRestraintSystemDlg.h"

#include "events/setup/RestraintDialogNumbers.h"
#include "foundation/MessageBox.h"
#include "foundation/Resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The edits in the order of the checks: left slack, left i, j, k, right slack, right i, j, k.
constexpr int kBeltEditIds[8] = {CBeltRestraintSystemDlg::IDC_LEFT_SLACK, CBeltRestraintSystemDlg::IDC_LEFT_I,
                                 CBeltRestraintSystemDlg::IDC_LEFT_J,     CBeltRestraintSystemDlg::IDC_LEFT_K,
                                 CBeltRestraintSystemDlg::IDC_RIGHT_SLACK, CBeltRestraintSystemDlg::IDC_RIGHT_I,
                                 CBeltRestraintSystemDlg::IDC_RIGHT_J,    CBeltRestraintSystemDlg::IDC_RIGHT_K};

QString beltText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

}  // namespace

// The context is moved into context_, so the body must read context_ and not the parameter.
CBeltRestraintSystemDlg::CBeltRestraintSystemDlg(const CaBeltRestraints& record, contacts::BeltContext context,
                                                 QWidget* parent)
    : CQelDialog(parent), context_(std::move(context)), edit_(record, contacts::beltUnitsFromLanguage()),
      units_(contacts::beltUnitsFromLanguage())
{
    withControlId(this, IDD);
    setWindowTitle(beltText("EventBeltRestraintsTitle") + QString::fromStdString(context_.vehicleName));
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    const auto row = [&](const char* key, QWidget* control) {
        auto* label = new QLabel(beltText(key));
        head->addRow(label, control);
        connectCaption(label, control);
    };
    seats_ = withControlId(new QComboBox, IDC_SEAT);
    // Each row carries its seat number as data, because the list holds rows for occupants and a
    // row need not equal its seat. Code that goes from row to seat or back has to use that data.
    for (const contacts::SeatRow& r : contacts::seatRows(context_.occupants))
        seats_->addItem(QString::fromStdString(r.text), r.seat);
    row("BeltRestraintsFor", seats_);
    belts_ = withControlId(new QComboBox, IDC_BELT);
    // Torso before lap is fixed: the row number itself serves as the belt index in belt_, 0 for
    // torso and 1 for lap.
    belts_->addItem(beltText("TorsoBeltLabel"));
    belts_->addItem(beltText("LapBeltLabel"));
    row("BeltSegmentLabel", belts_);
    inUse_ = withControlId(new QCheckBox(QStringLiteral("Device In Use")), IDC_IN_USE);
    head->addRow(inUse_);
    attachedTo_ = withControlId(new QComboBox, IDC_ATTACHED_TO);
    for (const std::string& name : context_.segmentNames)
        attachedTo_->addItem(QString::fromStdString(name));
    row("BeltAttachedTo", attachedTo_);
    layout->addLayout(head);

    auto* grid = new QGridLayout;
    auto* leftHead = new QLabel(beltText("BeltLeftSide"));
    auto* rightHead = new QLabel(beltText("BeltRightSide"));
    grid->addWidget(leftHead, 0, 1, Qt::AlignHCenter);
    grid->addWidget(rightHead, 0, 2, Qt::AlignHCenter);
    // The left side's coordinate entry gives the unit for both columns. A missing entry or unit
    // leaves the brackets in the caption empty.
    const ResourceNode* coord = units_.coordLeft;
    const QString unit = coord && coord->unitName() ? QString::fromStdString(*coord->unitName()) : QString();
    const QString slackUnit =
        units_.slack && units_.slack->unitName() ? QString::fromStdString(*units_.slack->unitName()) : QString();
    const QString captions[4] = {
        beltText("BeltAttachPoint") + QStringLiteral(" (") + unit + QStringLiteral(") - i :"),
        QStringLiteral("j :"), QStringLiteral("k :"),
        beltText("BeltSlack") + QStringLiteral(" (") + slackUnit + QStringLiteral(") :")};
    const int labelIds[4] = {2482, 2483, 2484, 2485};
    // Rows i, j, k, slack; columns left and right.
    const int rowOf[8] = {3, 0, 1, 2, 3, 0, 1, 2};
    QLabel* labels[4];
    for (int r = 0; r < 4; ++r) {
        labels[r] = withControlId(new QLabel(captions[r]), labelIds[r]);
        labels[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(labels[r], r + 1, 0);
        beltFields_.push_back(labels[r]);
    }
    // For example, edit 5 is the right i: rowOf[5] is 0, so it goes to grid row 1 below the
    // headings, and as 5 is not below 4 it takes column 2.
    for (int i = 0; i < 8; ++i) {
        auto* e = withControlId(new QLineEdit, kBeltEditIds[i]);
        e->setAccessibleName(labels[rowOf[i]]->text() + (i < 4 ? QStringLiteral(" left") : QStringLiteral(" right")));
        grid->addWidget(e, rowOf[i] + 1, i < 4 ? 1 : 2);
        beltFields_.push_back(e);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());
    // The segment list is switched together with the labels and edits. The check box stays out of
    // beltFields_, since it must remain usable while the belt is off.
    beltFields_.push_back(attachedTo_);

    // The starting seat: the selected occupant's, else the last usable one's.
    const int start = contacts::startingSeat(context_.occupants, context_.selectedId, true);
    // A negative start means that no seat qualifies. seat_ still has to be a valid index into the
    // context's arrays and the record, so it becomes 0.
    occupantFound_ = start >= 0;
    seat_ = occupantFound_ ? start : 0;
    selectSeatRow(seat_);
    belt_ = 0;
    if (occupantFound_) {
        loadBelt();
    } else {
        // With no occupant everything is disabled, but shown_ and shownTexts_ are filled all the
        // same, because OK runs readBelt, which starts from them.
        for (QWidget* w : beltFields_)
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(inUse_), static_cast<QWidget*>(seats_), static_cast<QWidget*>(belts_)})
            w->setEnabled(false);
        shown_ = edit_.load(seat_, belt_);
        for (int i = 0; i < 8; ++i)
            shownTexts_[size_t(i)] = edit(i)->text();
    }
    // The lists use activated, which Qt sends only for a user's choice, so setCurrentIndex does
    // not call these handlers. The check box's toggled also fires on setChecked, which is why
    // loadBelt has to block it.
    connect(seats_, QOverload<int>::of(&QComboBox::activated), this, &CBeltRestraintSystemDlg::onSeatChosen);
    connect(belts_, QOverload<int>::of(&QComboBox::activated), this, &CBeltRestraintSystemDlg::onBeltChosen);
    connect(inUse_, &QCheckBox::toggled, this, &CBeltRestraintSystemDlg::onInUse);
}

QLineEdit* CBeltRestraintSystemDlg::edit(int index) const
{
    return control<QLineEdit>(kBeltEditIds[index]);
}

void CBeltRestraintSystemDlg::selectSeatRow(int seat)
{
    const int row = seats_->findData(seat);
    if (row >= 0)
        seats_->setCurrentIndex(row);
}

void CBeltRestraintSystemDlg::loadBelt()
{
    shown_ = edit_.load(seat_, belt_);
    {
        // Without the block, setChecked could run onInUse while the edits still hold the previous
        // belt. enableBelt runs once at the end instead.
        const QSignalBlocker quiet(inUse_);
        inUse_->setChecked(shown_.inUse);
    }
    // A stored segment outside the list shows the nearest end: with five names, 7 selects the
    // fifth and -2 the first. readBelt takes the index on show, so that is also what a later store
    // writes.
    attachedTo_->setCurrentIndex(std::clamp(shown_.attachedTo, 0, attachedTo_->count() - 1));
    const float values[8] = {shown_.leftSlack,  shown_.left[0],  shown_.left[1],  shown_.left[2],
                             shown_.rightSlack, shown_.right[0], shown_.right[1], shown_.right[2]};
    for (int i = 0; i < 8; ++i) {
        // Indexes 0 and 4 are the slacks, 1 to 3 the left coordinates and 5 to 7 the right ones.
        // readBelt must choose its entries by the same rule.
        const ResourceNode* entry = i % 4 == 0 ? units_.slack : (i < 4 ? units_.coordLeft : units_.coordRight);
        edit(i)->setText(contacts::restraintText(entry, values[i]));
        shownTexts_[size_t(i)] = edit(i)->text();
    }
    enableBelt();
}

bool CBeltRestraintSystemDlg::readBelt(contacts::BeltValues& v)
{
    // Starts from the loaded values and overwrites them edit by edit. After a false return some
    // may already be replaced, so the result must not be stored.
    v = shown_;
    float* targets[8] = {&v.leftSlack, &v.left[0], &v.left[1], &v.left[2],
                         &v.rightSlack, &v.right[0], &v.right[1], &v.right[2]};
    const float shownValues[8] = {shown_.leftSlack,  shown_.left[0],  shown_.left[1],  shown_.left[2],
                                  shown_.rightSlack, shown_.right[0], shown_.right[1], shown_.right[2]};
    for (int i = 0; i < 8; ++i) {
        const ResourceNode* entry = i % 4 == 0 ? units_.slack : (i < 4 ? units_.coordLeft : units_.coordRight);
        if (!contacts::readRestraintNumber(edit(i), entry, shownTexts_[size_t(i)], shownValues[i], *targets[i]))
            return false;
    }
    v.inUse = inUse_->isChecked();
    v.attachedTo = attachedTo_->currentIndex();
    return true;
}

void CBeltRestraintSystemDlg::storeBelt()
{
    contacts::BeltValues v;
    if (!readBelt(v))
        return;
    edit_.store(seat_, belt_, v);
}

void CBeltRestraintSystemDlg::enableBelt()
{
    // The check box needs the vehicle's belt and an occupant; the fields also need the box ticked.
    // A belt recorded as in use that the vehicle lacks therefore keeps its tick, greyed, with its
    // fields off.
    const bool available = contacts::beltDeviceAvailable(belt_, context_.torso[size_t(seat_)], context_.lap[size_t(seat_)]);
    inUse_->setEnabled(available && occupantFound_);
    const bool on = inUse_->isChecked() && available && occupantFound_;
    for (QWidget* w : beltFields_)
        w->setEnabled(on);
}

void CBeltRestraintSystemDlg::onSeatChosen(int row)
{
    // The belt being left is checked first; a bad value keeps it shown.
    const bool moved = contacts::moveToSeat<contacts::BeltValues>(
        context_.occupants, seat_, seats_->itemData(row).toInt(),
        [this](contacts::BeltValues& v) { return readBelt(v); },
        [this](int seat, const contacts::BeltValues& v) { edit_.store(seat, belt_, v); }, [this] { loadBelt(); });
    // The list already shows the new row when this handler runs, so it is put back to the seat
    // that is still loaded.
    if (!moved)
        selectSeatRow(seat_);
}

void CBeltRestraintSystemDlg::onBeltChosen(int row)
{
    if (row == belt_ || row < 0 || row > 1)
        return;
    contacts::BeltValues v;
    if (!readBelt(v)) {
        belts_->setCurrentIndex(belt_);
        return;
    }
    edit_.store(seat_, belt_, v);
    // belt_ changes between the two calls: the store above needs the old index and loadBelt the
    // new one.
    belt_ = row;
    loadBelt();
}

void CBeltRestraintSystemDlg::onInUse()
{
    enableBelt();
}

bool CBeltRestraintSystemDlg::onOk()
{
    contacts::BeltValues v;
    if (!readBelt(v))
        return false;
    // Nothing is stored when the belts cannot be shown on the vehicle afterwards.
    if (!context_.cannotStoreKey.empty()) {
        showMessageKey(context_.cannotStoreKey);
        return false;
    }
    // Only the belt on show is left to store; the others were stored when the user moved away from
    // them.
    edit_.store(seat_, belt_, v);
    return true;
}
