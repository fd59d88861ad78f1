/*
 * Shows one wheel's location in three boxes and, at OK, turns them back into a checked location
 * for the vehicle. The constructor takes the shown coordinates from rules_, binds them to the
 * boxes through values_, loads the fields and only then records the resulting texts. onOk compares
 * the boxes with those texts, lets rules_ check the whole location and stores it through rules_
 * only when nothing is refused.
 */
#include "editors/chassis/dialogs/CWheelLocationDlg.h"

#include "foundation/MessageBox.h"
#include "foundation/Resources.h"
#include "model/VehicleNode.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const char* const kCoordsEntry = "VehWheelCoords";

QString locationText(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

CWheelLocationDlg::CWheelLocationDlg(VehicleNode& vehicle, int axle, int side, float gravity, int threeDMode,
                                     int32_t totalMassDimensions, QWidget* parent)
    : CQelDialog(parent), vehicle_(vehicle), rules_(vehicle, {axle, side}, gravity, totalMassDimensions)
{
    setWindowTitle(locationText(wheelDialogTitle("VehWheelLocation", rules_.wheel().axle, rules_.wheel().side)));
    values_ = rules_.shownLocation();

    auto* layout = new QVBoxLayout(this);
    auto* row = new QGridLayout;
    const int editIds[3] = {IDC_X, IDC_Y, IDC_Z};
    const int labelIds[3] = {IDC_X_LABEL, IDC_Y_LABEL, IDC_Z_LABEL};
    QLabel* labels[3];
    QLineEdit* edits[3];
    for (int c = 0; c < 3; ++c) {
        labels[c] = withControlId(new QLabel, labelIds[c]);
        labels[c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edits[c] = withControlId(new QLineEdit, editIds[c]);
        edits[c]->setMinimumWidth(edits[c]->fontMetrics().averageCharWidth() * 10);
        // Each coordinate takes two grid columns, caption at 2c and box at 2c + 1, so z (c = 2)
        // fills columns 4 and 5. Only the box columns stretch.
        row->addWidget(labels[c], 0, 2 * c);
        row->addWidget(edits[c], 0, 2 * c + 1);
        row->setColumnStretch(2 * c + 1, 1);
        // y is checked without its sign: a left wheel lies at negative y.
        fields().addCoordinate(kCoordsEntry, c, edits[c], &values_[static_cast<size_t>(c)], labels[c], c == 1);
    }
    layout->addLayout(row);
    copy_ = withControlId(new QCheckBox(QStringLiteral("Copy To Other Side")), IDC_COPY_TO_OTHER_SIDE);
    // The English caption stays when the language file gives no text.
    if (const std::string copyText = languageText("VehSuspCopyButn"); !copyText.empty())
        copy_->setText(locationText(copyText));
    layout->addWidget(copy_);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    fields().load();
    // The captions as the dialog writes them: "Coordinates (in) - x :", "y :", "z :".
    if (const ResourceNode* entry = theResources() ? theResources()->findNode(kCoordsEntry) : nullptr) {
        // Written after load(), so these captions are the ones that remain. An entry without a
        // unit leaves the brackets empty.
        const std::optional<std::string> unit = entry->unitName();
        labels[0]->setText(locationText(entry->realName() + " (" + unit.value_or("") + ") - " + entry->componentNames[0] + " :"));
        labels[1]->setText(locationText(entry->componentNames[1] + " :"));
        labels[2]->setText(locationText(entry->componentNames[2] + " :"));
        for (int c = 0; c < 3; ++c)
            connectCaption(labels[c], edits[c]);
    }
    // Must follow load(): onOk takes a box as untouched only when its text equals the one recorded
    // here.
    for (int c = 0; c < 3; ++c)
        shownTexts_[static_cast<size_t>(c)] = edits[c]->text();

    // The disabled z box keeps its loaded text, so OK restores the exact z. The locked check box
    // still reads as checked there, which forces the mirroring.
    if (threeDMode == 0) {
        edits[2]->setEnabled(false);
        copy_->setChecked(true);
        copy_->setEnabled(false);
    }
}

bool CWheelLocationDlg::onOk()
{
    // The fields have passed their range checks and hold the typed values; a box left as shown
    // keeps the location exactly as it was shown (the text is rounded to the shown decimals).
    const std::array<float, 3> shown = rules_.shownLocation();
    const int editIds[3] = {IDC_X, IDC_Y, IDC_Z};
    std::array<float, 3> entered = values_;
    // With two decimals, say, 51.237 shown as 51.24 would otherwise come back as 51.24. Retyping
    // the same text also counts as unchanged.
    for (size_t c = 0; c < 3; ++c)
        if (control<QLineEdit>(editIds[c])->text() == shownTexts_[c])
            entered[c] = shown[c];
    copyToOtherSide_ = copy_->isChecked();

    const WheelLocationRefusal refusal = rules_.check(entered, copyToOtherSide_);
    if (refusal != WheelLocationRefusal::None) {
        showMessageKey(refusalMessageKey(refusal), MsgButtons::Ok, MsgIcon::Error);
        // An axle order refusal concerns x; the others lead to the y box. Its text is selected so
        // that typing replaces it.
        QLineEdit* edit = control<QLineEdit>(refusal == WheelLocationRefusal::AxleOrder ? IDC_X : IDC_Y);
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
        return false;
    }
    rules_.store(vehicle_, entered, copyToOtherSide_);
    return true;
}
