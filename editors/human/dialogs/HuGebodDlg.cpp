/*
 * Keeps the working values in form_, shows them in rows for age, weight and height, and on OK puts
 * a human made from them into target_. A typed number stays in its box until takeTyped() or onOk()
 * moves it into form_, and takeTyped() must run before the unit or the subject changes. showRow()
 * redraws a row from form_, showGroups() enables the rows, and filling_ keeps selections made by
 * this code from acting as the user's. target_ is written at the end of onOk(), after the checks
 * and, where one is needed, a successful generation.
 */
#include "editors/human/dialogs/HuGebodDlg.h"

#include "editors/human/GebodModel.h"
#include "foundation/FixedText.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "model/HumanNode.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

QString keyText(const char* key) { return QString::fromStdString(languageText(key)); }

const ResourceNode* entryOf(const char* key)
{
    Resources* table = theResources();
    return table ? table->findNode(key) : nullptr;
}

// A whole number written with a decimal point, blanks around it allowed.
bool parseNumber(const QString& typed, double& value)
{
    const std::string t = typed.trimmed().toStdString();
    // On an empty text strtod() stops at once at the terminator, and the test below would take
    // that for the number 0.
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // The whole text must be used up: "12 kg" stops at the blank and is refused, as are "inf" and
    // "nan". value is written even then (12 here), so it counts only when the result is true.
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

// target is kept by reference and has to outlive the dialog. The boxes do not start from it but
// from setup.
HuGebodDlg::HuGebodDlg(const Setup& setup, HumanNode& target, QWidget* parent)
    : CQelDialog(parent), form_(setup.info, setup.editable), target_(target), humans_(setup.humans),
      humanId_(setup.humanId), dataFile_(setup.dataFile)
{
    setWindowTitle(keyText("HumanGebodInfoTitle"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout->addLayout(top);
    auto addLine = [&](int labelId, const char* key, QWidget* control) {
        auto* label = withControlId(new QLabel(keyText(key) + QStringLiteral(" :")), labelId);
        const int r = top->rowCount();
        top->addWidget(label, r, 0);
        top->addWidget(control, r, 1);
        connectCaption(label, control);
    };
    name_ = withControlId(new QLineEdit, IDC_NAME);
    name_->setText(QString::fromStdString(boundedText(setup.info.name, sizeof setup.info.name)));
    addLine(IDC_NAME_LABEL, "HumanName", name_);
    location_ = withControlId(new QComboBox, IDC_LOCATION);
    for (const std::string& item : humanLocationItems())
        location_->addItem(QString::fromStdString(item));
    addLine(IDC_LOCATION_LABEL, "HumanLocation", location_);
    subject_ = withControlId(new QComboBox, IDC_SUBJECT);
    // The order is the numbering of the subjects: the list index goes to form_.selectSubject() as
    // it is, and form_.subject() comes back as an index.
    for (const char* key : {"HumanSubjectChild", "HumanSubjectFemale", "HumanSubjectMale", "HumanSubjectUser"})
        subject_->addItem(keyText(key));
    addLine(IDC_SUBJECT_LABEL, "HumanSubjectType", subject_);
    basis_ = withControlId(new QComboBox, IDC_BASIS);
    addLine(IDC_BASIS_LABEL, "HumanBasis", basis_);
    top->setColumnStretch(1, 1);

    auto* options = withControlId(new QGroupBox(keyText("HumanOptions")), IDC_OPTIONS);
    auto* grid = new QGridLayout(options);
    grid->setColumnStretch(1, 1);
    buildRow(grid, GebodGroup::Age, IDC_AGE_LABEL, IDC_AGE_SLIDER, IDC_AGE, IDC_MONTHS, IDC_YEARS, keyText("HumanMonths"),
             keyText("HumanYears"));
    auto unitOf = [](const char* key) {
        const ResourceNode* e = entryOf(key);
        return e ? QString::fromStdString(e->unitName().value_or(std::string())) : QString();
    };
    buildRow(grid, GebodGroup::Weight, IDC_WEIGHT_LABEL, IDC_WEIGHT_SLIDER, IDC_WEIGHT, IDC_WEIGHT_PERCENTILE,
             IDC_WEIGHT_VALUE, keyText("HumanPercentile"), unitOf("HumanBasisWeightMass"));
    buildRow(grid, GebodGroup::Height, IDC_HEIGHT_LABEL, IDC_HEIGHT_SLIDER, IDC_HEIGHT, IDC_HEIGHT_PERCENTILE,
             IDC_HEIGHT_VALUE, keyText("HumanPercentile"), unitOf("HumanBasisHeightUnits"));
    layout->addWidget(options);

    // The file row has no function; it stays disabled.
    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = withControlId(new QLabel(keyText("FileName") + QStringLiteral(" :")), IDC_FILE_LABEL);
    auto* file = withControlId(new QLineEdit, IDC_FILE);
    auto* select = withControlId(new QPushButton(keyText("VarSelectBtn")), IDC_SELECT);
    for (QWidget* w : {static_cast<QWidget*>(fileLabel), static_cast<QWidget*>(file), static_cast<QWidget*>(select)}) {
        w->setEnabled(false);
        fileRow->addWidget(w, w == file ? 1 : 0);
    }
    layout->addLayout(fileRow);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    for (QComboBox* list : {location_, subject_, basis_})
        list->setEnabled(form_.editable());
    filling_ = true;
    location_->setCurrentIndex(std::clamp(setup.info.location, 0, kHumanLocationCount - 1));
    subject_->setCurrentIndex(form_.subject());
    fillBasisList();
    filling_ = false;
    // Applied before the rows are drawn, so that showRow() shows these choices.
    if (!setup.keepOptions)
        form_.applyChoices(setup.choices);
    for (GebodGroup g : {GebodGroup::Age, GebodGroup::Weight, GebodGroup::Height})
        showRow(g);
    showGroups();

    // Connected after the first fill, unlike the radio buttons, which buildRow() has already
    // connected and whose handler therefore tests filling_.
    connect(subject_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) { subjectChanged(i); });
    connect(basis_, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int i) { basisChanged(i); });
}

void HuGebodDlg::buildRow(QGridLayout* grid, GebodGroup g, int labelId, int sliderId, int editId, int firstId,
                          int secondId, const QString& firstText, const QString& secondText)
{
    Row& r = row(g);
    r.label = withControlId(new QLabel, labelId);
    r.slider = withControlId(new CQelSlider, sliderId);
    r.slider->setOrientation(Qt::Horizontal);
    r.edit = withControlId(new QLineEdit, editId);
    r.edit->setMinimumWidth(r.edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0")));
    r.first = withControlId(new QRadioButton(firstText), firstId);
    r.second = withControlId(new QRadioButton(secondText), secondId);
    // Each pair needs a group of its own: radio buttons with one parent are exclusive together, so
    // the six in the options box would otherwise allow a single choice among the three rows.
    auto* pair = new QButtonGroup(this);
    pair->addButton(r.first);
    pair->addButton(r.second);
    const int line = grid->rowCount();
    grid->addWidget(r.label, line, 0);
    grid->addWidget(r.slider, line, 1);
    grid->addWidget(r.edit, line, 2);
    grid->addWidget(r.first, line, 3);
    grid->addWidget(r.second, line, 4);
    connectCaption(r.label, r.edit);
    connect(r.slider, &CQelSlider::scrolled, this, [this, g](int code) { sliderScrolled(g, code); });
    connect(r.edit, &QLineEdit::textChanged, this, [this, g](const QString& t) { editChanged(g, t); });
    // A switch toggles both buttons, one off and one on; acting on the one that goes on gives a
    // single call.
    for (QRadioButton* b : {r.first, r.second})
        connect(b, &QRadioButton::toggled, this, [this, g](bool on) {
            if (on && !filling_)
                choiceChanged(g);
        });
}

void HuGebodDlg::fillBasisList()
{
    // The former state is put back rather than false, since the constructor calls this with
    // filling_ already set.
    const bool was = filling_;
    filling_ = true;
    basis_->clear();
    for (const auto& item : form_.basisItems())
        basis_->addItem(keyText(item.key), item.basis);
    basis_->setCurrentIndex(form_.basisIndex());
    filling_ = was;
}

void HuGebodDlg::subjectChanged(int index)
{
    if (filling_)
        return;
    // What was typed stays with the subject's change (a child's percentile becomes a value).
    for (GebodGroup g : {GebodGroup::Age, GebodGroup::Weight, GebodGroup::Height})
        takeTyped(g);
    switch (form_.selectSubject(index)) {
    case GebodFormRules::SubjectChange::Unchanged:
        return;
    case GebodFormRules::SubjectChange::RefusedUserDefined:
        showMessageKey("ErHumUserDefined", MsgButtons::Ok, MsgIcon::Error);
        // Both lists are set back to what form_ holds; without filling_ this would be handled as
        // another choice.
        filling_ = true;
        subject_->setCurrentIndex(form_.subject());
        basis_->setCurrentIndex(form_.basisIndex());
        filling_ = false;
        return;
    case GebodFormRules::SubjectChange::Changed:
        break;
    }
    // The basis items, the entries and the values come from form_ and may differ for the new
    // subject, so the list, the rows and their enabling are all renewed.
    fillBasisList();
    for (GebodGroup g : {GebodGroup::Age, GebodGroup::Weight, GebodGroup::Height})
        showRow(g);
    showGroups();
}

void HuGebodDlg::basisChanged(int index)
{
    if (filling_)
        return;
    form_.selectBasisIndex(index);
    showGroups();
}

void HuGebodDlg::showGroups()
{
    for (GebodGroup g : {GebodGroup::Age, GebodGroup::Weight, GebodGroup::Height}) {
        Row& r = row(g);
        const bool on = form_.groupEnabled(g);
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.slider),
                           static_cast<QWidget*>(r.edit), static_cast<QWidget*>(r.second)})
            w->setEnabled(on);
        // In the age row the first button means months and follows the row. For weight and height
        // it is the percentile, which form_ allows or not by a rule of its own.
        r.first->setEnabled(g == GebodGroup::Age ? on : form_.percentileEnabled(g));
    }
}

void HuGebodDlg::takeTyped(GebodGroup g)
{
    double value = 0;
    // Text that is no number is passed over without a message, and form_ keeps the value it had;
    // messages come from readValue() at OK.
    if (row(g).edit && !untouched(g) && parseNumber(row(g).edit->text(), value))
        form_.setShownValue(g, value);
}

void HuGebodDlg::choiceChanged(GebodGroup g)
{
    // The number is read while form_ still uses the old unit: 24 typed as months must not be taken
    // for 24 years. showRow() then shows the value in the new unit.
    takeTyped(g);
    Row& r = row(g);
    if (g == GebodGroup::Age)
        form_.setAgeInYears(r.second->isChecked());
    else
        form_.setIsValue(g, r.second->isChecked());
    showRow(g);
}

void HuGebodDlg::showRow(GebodGroup g)
{
    Row& r = row(g);
    const bool was = filling_;
    // setChecked() would otherwise start choiceChanged(), which calls this method again.
    filling_ = true;
    const bool second = g == GebodGroup::Age ? form_.ageInYears() : form_.isValue(g);
    (second ? r.second : r.first)->setChecked(true);
    filling_ = was;
    const char* key = form_.activeEntry(g);
    const ResourceNode* e = entryOf(key);
    QString unit;
    if (g == GebodGroup::Age)
        unit = keyText(second ? "HumanYears" : "HumanMonths");
    else if (!second)
        unit = keyText("HumanPercentile");
    else if (e)
        unit = QString::fromStdString(e->unitName().value_or(std::string()));
    // A unit N puts " (N)" behind the caption; an empty unit or "*" puts nothing.
    const QString caption = keyText(key) + (unit.isEmpty() || unit == QLatin1String("*") ? QString()
                                                                                       : QStringLiteral(" (") + unit + QStringLiteral(")"));
    r.label->setText(caption + QStringLiteral(" :"));
    r.edit->setAccessibleName(caption);
    const double value = form_.shownValue(g);
    if (e) {
        // The slider gets its scale before the text is set, because a changed text runs
        // editChanged(), which moves the slider on the scale of the same entry.
        setupFieldSlider(*e, r.slider, value);
        r.edit->setText(QString::fromStdString(formatText(fieldFormat(*e), value)).trimmed());
    } else {
        r.edit->setText(QString::number(value));
    }
    // The working value stays exact while the box shows it rounded: the text is read only once
    // the user changed it (in other units, 160 lb shown as 711.7 N would come back as 159.997).
    r.shownText = r.edit->text();
}

void HuGebodDlg::sliderScrolled(GebodGroup g, int code)
{
    const ResourceNode* e = entryOf(form_.activeEntry(g));
    // form_ is not told here; it gets the new number when takeTyped() or onOk() reads the box.
    if (e)
        row(g).slider->syncEdit(sliderScaleForField(*e), fieldFormat(*e), row(g).edit, code);
}

void HuGebodDlg::editChanged(GebodGroup g, const QString& typed)
{
    const ResourceNode* e = entryOf(form_.activeEntry(g));
    if (e)
        moveSliderFromEdit(row(g).slider, sliderScaleForField(*e), typed);
}

bool HuGebodDlg::readValue(GebodGroup g, double& value)
{
    Row& r = row(g);
    if (parseNumber(r.edit->text(), value))
        return true;
    showMessage(formatText(languageText("ErFieldNotANumber"), r.edit->accessibleName().toStdString(),
                           r.edit->text().trimmed().left(40).toStdString()),
                MsgButtons::Ok, MsgIcon::Error);
    r.edit->setFocus();
    r.edit->selectAll();
    return false;
}

bool HuGebodDlg::onOk()
{
    // Every open group against the entry it shows now; a box without a number is refused.
    for (GebodGroup g : form_.groupsToCheck()) {
        // An untouched box is checked with the exact value from form_, not with its rounded text.
        double value = form_.shownValue(g);
        const bool typed = !untouched(g);
        if (typed && !readValue(g, value))
            return false;
        // A child's weight and stature against the range of its age (the age is read first).
        ResourceNode checked(ResourceKind::Numeric, std::string(), nullptr);
        // checkEntry() says whether there is an entry to check against and supplies it in checked;
        // a true result of checkFieldRange() is a refusal.
        if (form_.checkEntry(g, checked) && checkFieldRange(value, checked)) {
            row(g).edit->setFocus();
            row(g).edit->selectAll();
            return false;
        }
        // Stored before the next group is checked, since a child's ranges depend on the age just
        // read. It stays in form_ even if a later test refuses OK.
        if (typed)
            form_.setShownValue(g, value);
    }
    const std::string name = name_->text().toStdString();
    switch (checkHumanName(name, humans_, humanId_)) {
    case HumanNameProblem::TooLong:
        showMessageKey("ErHumanNameTooLong", MsgButtons::Ok, MsgIcon::Error);
        name_->setFocus();
        return false;
    case HumanNameProblem::Taken:
        showMessageKey("ErDupName", MsgButtons::Ok, MsgIcon::Error);
        name_->setFocus();
        return false;
    case HumanNameProblem::None:
        break;
    }

    // A generated human whose inputs are as they were keeps its body (what the segment editors
    // changed in it); only its name and seat follow the dialog.
    HuInfo next = target_.info;
    // next starts as a copy of the target's information, so the two can be compared before the
    // target is written.
    form_.storeInto(next, name, location_->currentIndex());
    // Three conditions together: there is a body to keep, the negative sex marks it as generated,
    // and the inputs are equal. If one fails, the generation below runs.
    if (target_.hasRecords() && target_.info.sex < 0 && sameGebodInputs(target_.info, next)) {
        target_.info = next;
        return true;
    }

    // A scratch human takes the generation; the target changes only when it all succeeded.
    GebodModel model;
    form_.fillModel(model);
    model.dataFile = dataFile_;
    HumanNode scratch(true, false);
    // Starting from a copy carries over what generate() does not write.
    scratch.copyData(target_);
    lastCode_ = model.generate(scratch);
    // 0 is success. Another code selects the message, stays in lastCode_ and leaves the target
    // unchanged with the dialog open.
    if (lastCode_ != 0) {
        showMessageKey(gebodMessageKey(lastCode_), MsgButtons::Ok, MsgIcon::Error);
        return false;
    }
    // The segments keep the colours the human is shown in.
    if (target_.hasRecords())
        for (int s = 0; s < kHumanSegmentCount; ++s)
            scratch.segments[s].color = target_.segments[s].color;
    // The colours are taken over before this copy, while the target still has its own. Name and
    // seat are stored after it, so that nothing copied can replace them.
    target_.copyData(scratch);
    form_.storeInto(target_.info, name, location_->currentIndex());
    return true;
}
