/*
 * Runs the vehicle wizard, whose boxes depend on one another through VehicleWizardRules. The table
 * for the wizard's kind says which boxes there are, and entries_ runs parallel to its fields. When
 * the focus leaves a box, eventFilter calls left, which reads all boxes into the rules, lets them
 * react to the box just left and shows every value again. onOk reads once more, checks the values
 * and only then fills result_. The flag reading_ keeps focus changes caused by messages from
 * starting this cycle again.
 */
#include "editors/vehicle/dialogs/CVehWizardDlg.h"

#include "editors/vehicle/dialogs/VehicleDialogSupport.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/DialogFields.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstring>
#include <string>

namespace {

// Decides the group box: weights go under the inertial properties, all other symbols under the
// dimensional ones.
bool isWeight(WizardSymbol symbol)
{
    switch (symbol) {
    case WizardSymbol::W:
    case WizardSymbol::D:
    case WizardSymbol::Wf:
    case WizardSymbol::Wr:
    case WizardSymbol::Wc:
    case WizardSymbol::Wa:
    case WizardSymbol::Ws: return true;
    default: return false;
    }
}

}  // namespace

CVehWizardDlg::CVehWizardDlg(WizardKind kind, const VehWizardData& record, QWidget* parent)
    : CQelDialog(parent), result_(record)
{
    const WizardTable& table = wizardTable(kind);
    withControlId(this, table.templateId);
    // Each layout's wizard has a help page of its own, named as its class.
    static const char* const kPages[] = {"CVehWiz2AxleDlg", "CVehWiz3AxleDlg", "CVehWizTrailerDlg",
                                         "CVehWiz2AxleTrlrDlg", "CVehWiz3AxleTrlrDlg"};
    // The page is picked by the numeric value of the kind, so the list must follow the order of
    // WizardKind.
    markHelpPage(this, kPages[static_cast<int>(kind)]);
    for (const WizardField& field : table.fields) {
        // A missing entry is stored as null to keep entries_ in step with table.fields.
        // entriesMissing_ then bars the paths that would dereference it.
        entries_.push_back(vehicledlg::entryOrComplain(field.key));
        entriesMissing_ = entriesMissing_ || !entries_.back();
    }
    const std::string name(record.vehicleName, strnlen(record.vehicleName, sizeof record.vehicleName));
    setWindowTitle(vehicledlg::text("VehWizardTitle") + QString::fromStdString(name));
    rules_ = std::make_unique<VehicleWizardRules>(table, record, entries_);

    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* inertial = withControlId(new QGroupBox(QStringLiteral(" Inertial Properties ")), 3968);
    auto* dimensional = withControlId(new QGroupBox(QStringLiteral(" Dimensional Properties ")), 3969);
    auto* inertialForm = new QFormLayout(inertial);
    auto* dimensionalForm = new QFormLayout(dimensional);
    for (QFormLayout* form : {inertialForm, dimensionalForm})
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Aligned to the top because the groups can have different numbers of rows, and the shorter
    // one should not be stretched.
    columns->addWidget(inertial, 0, Qt::AlignTop);
    columns->addWidget(dimensional, 0, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    std::vector<std::pair<QLabel*, QLineEdit*>> rows;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const WizardField& field = table.fields[i];
        auto* caption = withControlId(new QLabel, field.label);
        auto* edit = withControlId(new QLineEdit, field.edit);
        edit->setMinimumWidth(fontMetrics().averageCharWidth() * 12);
        // Lets eventFilter see the box lose the focus, which is what sets off the recalculation.
        edit->installEventFilter(this);
        if (entries_[i])
            caption->setText(fieldCaption(*entries_[i]));
        (isWeight(field.symbol) ? inertialForm : dimensionalForm)->addRow(caption, edit);
        edits_[field.symbol] = edit;
        rows.emplace_back(caption, edit);
    }
    for (const auto& row : rows)
        connectCaption(row.first, row.second);
    if (entriesMissing_)
        return;
    refreshFields();
    edits_[table.fields.front().symbol]->setFocus(Qt::OtherFocusReason);
}

CVehWizardDlg::~CVehWizardDlg() = default;

// Gives null for a symbol that this kind of wizard does not show.
QLineEdit* CVehWizardDlg::edit(WizardSymbol symbol) const
{
    const auto found = edits_.find(symbol);
    return found == edits_.end() ? nullptr : found->second;
}

void CVehWizardDlg::refreshFields()
{
    for (const auto& [symbol, edit] : edits_)
        edit->setText(QString::fromStdString(rules_->text(symbol)));
}

// Stops at the first text that cannot be read. Boxes before it have already been passed to the
// rules by then, so false does not mean that nothing was changed.
bool CVehWizardDlg::readFields()
{
    const WizardTable& table = rules_->table();
    for (size_t i = 0; i < table.fields.size(); ++i) {
        // If a value of 12.3456 is shown as 12.35, reading the untouched box back would turn it
        // into 12.35; comparing the texts first avoids that loss.
        QLineEdit* box = edits_[table.fields[i].symbol];
        // A box left as shown keeps its value (its text is that value rounded).
        if (box->text().trimmed().toStdString() == rules_->text(table.fields[i].symbol))
            continue;
        double value = 0;
        if (!vehicledlg::readNumber(box, *entries_[i], value))
            return false;
        rules_->set(table.fields[i].symbol, static_cast<float>(value));
    }
    return true;
}

void CVehWizardDlg::left(WizardSymbol symbol)
{
    // With a missing entry readFields would dereference null; while reading_ is set, the focus was
    // moved by a message and not by the user.
    if (entriesMissing_ || reading_)
        return;
    // The message of a text that is no number moves the focus: no second pass meanwhile.
    reading_ = true;
    const bool read = readFields();
    reading_ = false;
    if (!read)
        return;
    // Comes after the reading, so the rules work with what has just been typed; the refresh then
    // brings any values they changed into the boxes.
    rules_->leave(symbol);
    refreshFields();
}

bool CVehWizardDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The focus moving on inside the wizard; not a message box or another window taking it.
    const auto* focus = event->type() == QEvent::FocusOut ? static_cast<QFocusEvent*>(event) : nullptr;
    // Switching to another window or opening a context menu also takes the focus, but the user has
    // not finished with the box then.
    if (focus && focus->reason() != Qt::ActiveWindowFocusReason && focus->reason() != Qt::PopupFocusReason) {
        for (const auto& [symbol, edit] : edits_)
            if (edit == watched) {
                left(symbol);
                break;
            }
    }
    // The event is passed on in every case, so the box still handles its own loss of focus.
    return CQelDialog::eventFilter(watched, event);
}

bool CVehWizardDlg::onOk()
{
    if (entriesMissing_)
        return false;
    // The messages below take the focus from the boxes: that recomputes nothing.
    reading_ = true;
    // Clears reading_ on each way out of the function, including the early returns; left set, it
    // would stop all later recalculation.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done {reading_};
    // Needed although left also reads: with Enter the box being edited may never have lost the
    // focus.
    if (!readFields())
        return false;
    const WizardTable& table = rules_->table();
    // A negative result means that all values are finite; otherwise it is the number of the symbol
    // at fault. Tested ahead of the ranges so that infinity or not-a-number gets a message of its
    // own.
    const int nonFinite = rules_->firstNonFinite();
    if (nonFinite >= 0) {
        const auto symbol = static_cast<WizardSymbol>(nonFinite);
        QLineEdit* box = edits_[symbol];
        for (size_t i = 0; i < table.fields.size(); ++i)
            if (table.fields[i].symbol == symbol)
                showMessage(formatText(languageText("ErFieldNotANumber"), entries_[i]->text,
                                       box->text().trimmed().toStdString()));
        box->setFocus();
        box->selectAll();
        return false;
    }
    // Ranges are checked in the table's checkOrder, which need not be the order on screen. The
    // inner loop finds the field's index, since entries_ goes by position and not by symbol.
    for (WizardSymbol symbol : table.checkOrder) {
        for (size_t i = 0; i < table.fields.size(); ++i) {
            if (table.fields[i].symbol != symbol)
                continue;
            // True means that the value was refused, so the box is selected for correction and the
            // dialog stays open.
            if (checkFieldRange(rules_->value(symbol), *entries_[i])) {
                edits_[symbol]->setFocus();
                edits_[symbol]->selectAll();
                return false;
            }
        }
    }
    // Set only here, so a refused OK never leaves a half-checked record in result_.
    result_ = rules_->accepted();
    return true;
}

// The record is written only after OK and stays as it was if entries are missing or the user
// cancels; the result tells the caller which it was.
bool runVehicleWizard(VehWizardData& record, QWidget* parent)
{
    CVehWizardDlg wizard(wizardKindFor(record.vehicleType, record.numAxles), record, parent);
    if (wizard.entriesMissing() || wizard.exec() != QDialog::Accepted)
        return false;
    record = wizard.result();
    return true;
}
