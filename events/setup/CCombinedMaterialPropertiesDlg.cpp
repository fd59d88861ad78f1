/*
 * Edits one material through a chain of copies: target_ is the caller's record, working_ the
 * dialog's own, shown_ the numbers in display units and shownTexts_ the texts last put into the
 * edits. Values go out through convert(..., 1) into shown_ and then showValues. They come back
 * through readValues, which takes changed texts into shown_, and storeValues, which converts them
 * into working_, so storeValues must follow readValues. New and Open change working_ directly and
 * then refresh shown_, the edits and the graph.
 */
#include "events/setup/CCombinedMaterialPropertiesDlg.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/PathMgr.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "foundation/widgets/DialogFields.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

// Fields 0 to 9 follow a pattern (3230 + i, 3240 + i, 3250 + i), but field 10 has 3228, 2473 and
// 1001, so take ids from this table rather than computing them. The order must match
// combinedMaterialKeys and the record's value array, which are read with the same index.
const CCombinedMaterialPropertiesDlg::Field CCombinedMaterialPropertiesDlg::kFields[contacts::kCombinedFieldCount] = {
    {3230, 3240, 3250}, {3231, 3241, 3251}, {3232, 3242, 3252}, {3233, 3243, 3253},
    {3234, 3244, 3254}, {3235, 3245, 3255}, {3236, 3246, 3256}, {3237, 3247, 3257},
    {3238, 3248, 3258}, {3239, 3249, 3259}, {3228, 2473, 1001},
};

namespace {

// One function-local static serves all dialogs of this class and stays set until replaced. While
// it is empty it tests false, and chooseMaterialFile falls back to the Qt dialog.
CCombinedMaterialPropertiesDlg::FileChooser& materialFileChooser()
{
    static CCombinedMaterialPropertiesDlg::FileChooser chooser;
    return chooser;
}

// Returns an empty string on cancel, which openFile and saveAs take as the signal to stop; a
// replacement chooser has to keep to that.
std::string chooseMaterialFile(QWidget* parent, const std::string& title, bool save)
{
    if (materialFileChooser())
        return materialFileChooser()(parent, title, save);
    QFileDialog dialog(parent, QString::fromStdString(title), QString::fromStdString(folderPath(DP_COMMATERIALS)),
                       QStringLiteral("Qel Material Files (*.matl);;All Files (*)"));
    // Set ahead of the modes and suffix, as Qt expects this option before other dialog properties
    // change.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Completes a name typed without an extension, so "rubber" comes back as "rubber.matl".
    dialog.setDefaultSuffix(QStringLiteral("matl"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}

// Gives, for example, "(mm)" to append to an axis title, or nothing when the entry or its unit
// name is null.
std::string combinedUnit(const ResourceNode* entry)
{
    return entry && entry->unitName() ? "(" + *entry->unitName() + ")" : std::string();
}

}  // namespace

void CCombinedMaterialPropertiesDlg::setFileChooser(FileChooser chooser)
{
    materialFileChooser() = std::move(chooser);
}

// The target is held by reference and must outlive the dialog.
CCombinedMaterialPropertiesDlg::CCombinedMaterialPropertiesDlg(MaterialProperties& target, const std::string& nameText,
                                                               QWidget* parent)
    : CQelDialog(parent), target_(target), working_(target)
{
    withControlId(this, IDD);
    setWindowTitle(QString::fromStdString(languageText("ComMaterialDlgTitle") + nameText));
    // An entry is null when there is no resource table or no node for the key. Such a field still
    // works, but with its raw value, no caption, no attached slider and no range check.
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i)
        entries_[i] = theResources() ? theResources()->findNode(contacts::combinedMaterialKeys()[size_t(i)]) : nullptr;

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Material Name : "));
    auto* name = withControlId(new QLineEdit(QString::fromStdString(nameText)), IDC_NAME);
    connectCaption(nameLabel, name);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(name, 1);
    layout->addLayout(nameRow);

    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    // In the window before the captions pick their mnemonic letters, so that each picks its own.
    layout->addLayout(body, 1);
    body->addLayout(grid);
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i) {
        const Field& f = kFields[i];
        QString caption;
        if (entries_[i])
            caption = i == 5 ? QString::fromStdString(languageText(entries_[i]->label)) + QStringLiteral(" :")
                             : fieldCaption(*entries_[i]);
        auto* label = withControlId(new QLabel(caption), f.label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* s = withControlId(new CQelSlider, f.slider);
        s->setOrientation(Qt::Horizontal);
        s->setMinimumWidth(fontMetrics().averageCharWidth() * 14);
        auto* e = withControlId(new QLineEdit, f.edit);
        e->setMaximumWidth(fontMetrics().averageCharWidth() * 14);
        grid->addWidget(label, i, 0);
        grid->addWidget(s, i, 1);
        grid->addWidget(e, i, 2);
        connectCaption(label, e);
        if (entries_[i])
            s->attachEdit(e, sliderScaleForField(*entries_[i]), fieldFormat(*entries_[i]));
    }
    auto* graphWidget = withControlId(new QWidget, IDC_GRAPH);
    graphWidget->setMinimumSize(fontMetrics().averageCharWidth() * 50, fontMetrics().height() * 16);
    // A plain child widget does not paint its palette background by itself, so without this the
    // white set below would not show.
    graphWidget->setAutoFillBackground(true);
    graphWidget->setAccessibleName(QString::fromStdString(languageText("ComMaterialGraphTitle")));
    QPalette white = graphWidget->palette();
    white.setColor(QPalette::Window, Qt::white);
    graphWidget->setPalette(white);
    graph_.setWindow(graphWidget);
    body->addWidget(graphWidget, 1);

    auto* commands = new QHBoxLayout;
    const auto button = [&](int id, const QString& caption, void (CCombinedMaterialPropertiesDlg::*run)()) {
        auto* b = withControlId(new QPushButton(caption), id);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in an edit
        // could then press one of these instead of OK.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, run] { (this->*run)(); });
        commands->addWidget(b);
    };
    auto* print = withControlId(new QPushButton(QStringLiteral("Print ...")), IDC_PRINT);
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    commands->addWidget(print);
    button(IDC_APPLY, QStringLiteral("Apply"), &CCombinedMaterialPropertiesDlg::apply);
    button(IDC_NEW, QStringLiteral("New"), &CCombinedMaterialPropertiesDlg::makeNew);
    button(IDC_OPEN, QStringLiteral("Open..."), &CCombinedMaterialPropertiesDlg::openFile);
    button(IDC_SAVE_AS, QStringLiteral("Save As..."), &CCombinedMaterialPropertiesDlg::saveAs);
    layout->addLayout(commands);
    layout->addWidget(makeOkCancel());

    // The second argument of convert gives the direction: 1 from record to display units, 0 back
    // again in storeValues. This has to precede showValues and drawGraph, which both read shown_.
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i)
        shown_[size_t(i)] = entries_[i] ? entries_[i]->convert(working_.value[i], 1) : working_.value[i];
    showValues();
    drawGraph();
}

QLineEdit* CCombinedMaterialPropertiesDlg::edit(int field) const
{
    return control<QLineEdit>(kFields[field].edit);
}

CQelSlider* CCombinedMaterialPropertiesDlg::slider(int field) const
{
    return control<CQelSlider>(kFields[field].slider);
}

std::string CCombinedMaterialPropertiesDlg::nameText() const
{
    return control<QLineEdit>(IDC_NAME)->text().toStdString();
}

// Writes shown_ into the edits and records each text as the baseline that readValues and
// storeValues compare against. Signals are blocked so that setting a text does not act back
// through the attached slider, which is positioned separately from the unrounded number.
void CCombinedMaterialPropertiesDlg::showValues()
{
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i) {
        const QSignalBlocker quiet(edit(i));
        const QString text = entries_[i]
                                 ? QString::fromStdString(formatNumber(fieldFormat(*entries_[i]), shown_[size_t(i)])).trimmed()
                                 : QString::number(shown_[size_t(i)]);
        edit(i)->setText(text);
        shownTexts_[size_t(i)] = text;
        if (entries_[i])
            setupFieldSlider(*entries_[i], slider(i), shown_[size_t(i)]);
    }
}

// Takes the edits into shown_, stopping with a message and the focus on the first text that is not
// a number. Ranges are left to validate.
bool CCombinedMaterialPropertiesDlg::readValues()
{
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i) {
        const std::string typed = edit(i)->text().trimmed().toStdString();
        char* end = nullptr;
        const double value = std::strtod(typed.c_str(), &end);
        // The whole text must be used up: "12 mm" stops strtod at the space and is refused. Empty
        // text needs its own test, since strtod would give 0 with end on the terminating zero.
        if (typed.empty() || (end && *end != '\0')) {
            const std::string field = entries_[i] ? entries_[i]->realName() : std::string();
            showMessage(formatText(languageText("ErFieldNotANumber"), field, typed.substr(0, 40)), MsgButtons::Ok,
                        MsgIcon::Error);
            edit(i)->setFocus();
            edit(i)->selectAll();
            return false;
        }
        // A value whose text is as shown keeps the value shown (the format rounds it).
        if (edit(i)->text() != shownTexts_[size_t(i)])
            shown_[size_t(i)] = value;
    }
    return true;
}

// Plots from shown_, so the curve is in display units, matching the axis units taken from fields 7
// (x) and 6 (y). It reads no edits; callers with fresh typing must run readValues first.
void CCombinedMaterialPropertiesDlg::drawGraph()
{
    graphValues_ = contacts::forceDeflection({shown_[0], shown_[1], shown_[2], shown_[3]}, shown_[6], shown_[7], shown_[8]);
    graph_.clear();
    graph_.currentSeries = 0;
    graph_.allocateSeries(int(graphValues_.loading.size()));
    for (size_t i = 0; i < graphValues_.loading.size(); ++i)
        graph_.setPoint(int(i), float(graphValues_.loading[i].x), float(graphValues_.loading[i].y));
    // The second series is a straight red line of two points, rising from the deflection axis at
    // unloadStart.x to unloadEnd.
    if (graphValues_.hasUnloading) {
        graph_.currentSeries = 1;
        graph_.allocateSeries(2);
        graph_.setSeriesColor(255, 0, 0);
        graph_.setPoint(0, float(graphValues_.unloadStart.x), 0);
        graph_.setPoint(1, float(graphValues_.unloadEnd.x), float(graphValues_.unloadEnd.y));
    }
    graph_.setTitle(languageText("ComMaterialGraphTitle"));
    graph_.setXAxisTitle(languageText("ComMaterialXTitle") + combinedUnit(entries_[7]));
    graph_.setYAxisTitle(languageText("ComMaterialYTitle") + combinedUnit(entries_[6]));
    if (entries_[7])
        graph_.xLabelFormat = "%" + entries_[7]->format;
    if (entries_[6])
        graph_.yLabelFormat = "%" + entries_[6]->format;
    if (graph_.window())
        graph_.window()->update();
    // Only a message: drawing is already done and nothing is returned, so validate carries on
    // after it.
    if (graphValues_.badUnloadSlope)
        showMessageKey("ErMatBadUnloadSlope");
}

// Runs every check before storeValues, so a refused value or name leaves working_ unchanged. The
// graph is redrawn ahead of the range checks and therefore also shows values that are then
// refused. checkFieldRange returns true for a value out of range.
bool CCombinedMaterialPropertiesDlg::validate()
{
    if (!readValues())
        return false;
    drawGraph();
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i)
        if (entries_[i] && checkFieldRange(shown_[size_t(i)], *entries_[i])) {
            edit(i)->setFocus();
            edit(i)->selectAll();
            return false;
        }
    if (!contacts::combinedNameFits(nameText())) {
        control<QLineEdit>(IDC_NAME)->setFocus();
        showMessageKey("ErNameTooLong");
        return false;
    }
    storeValues();
    working_.setName(nameText());
    return true;
}

// With no unit conversion, a stored 12.3456 shown as "12.35" stays 12.3456 if its text is left
// alone, while typing "12.4" stores 12.4.
void CCombinedMaterialPropertiesDlg::storeValues()
{
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i) {
        // Unchanged texts keep the exact stored value rather than one worn down by the format.
        if (edit(i)->text() == shownTexts_[size_t(i)])
            continue;
        working_.value[i] = entries_[i] ? entries_[i]->convert(float(shown_[size_t(i)]), 0) : float(shown_[size_t(i)]);
    }
}

void CCombinedMaterialPropertiesDlg::apply()
{
    if (!validate())
        return;
    // Reading back from working_ shows what the record now holds, after conversion and narrowing
    // to float, and gives showValues a new baseline for later edits.
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i)
        shown_[size_t(i)] = entries_[i] ? entries_[i]->convert(working_.value[i], 1) : working_.value[i];
    showValues();
    drawGraph();
}

void CCombinedMaterialPropertiesDlg::makeNew()
{
    control<QLineEdit>(IDC_NAME)->setText(QString::fromStdString(languageText("ComMaterialDefaultName")));
    // The defaults go into a scratch copy and only the listed values are taken over, so anything
    // else applyCombinedNew may set stays out of working_. The new name is put in the edit only
    // and reaches the record through validate.
    MaterialProperties fresh(working_);
    contacts::applyCombinedNew(fresh);
    for (int i = 0; i < contacts::kCombinedFieldCount; ++i) {
        working_.value[i] = fresh.value[i];
        shown_[size_t(i)] = entries_[i] ? entries_[i]->convert(working_.value[i], 1) : working_.value[i];
    }
    showValues();
    drawGraph();
}

void CCombinedMaterialPropertiesDlg::openFile()
{
    // A file that fails to open shows its error and brings the chooser up again; the loop ends on
    // success or cancel.
    for (;;) {
        const std::string path = chooseMaterialFile(this, languageText("ComMaterialOpenTitle"), false);
        if (path.empty())
            break;
        std::string error;
        if (contacts::openCombinedMaterial(working_, path, error)) {
            // strnlen stops at the array's size, so a name that fills it with no terminating zero
            // is still read within bounds.
            control<QLineEdit>(IDC_NAME)->setText(
                QString::fromStdString(std::string(working_.name, strnlen(working_.name, sizeof working_.name))));
            for (int i = 0; i < contacts::kCombinedFieldCount; ++i)
                shown_[size_t(i)] = entries_[i] ? entries_[i]->convert(working_.value[i], 1) : working_.value[i];
            break;
        }
        showMessage(error);
    }
    showValues();
    drawGraph();
}

// Uses readValues and the name check rather than validate, so checkFieldRange is not called on
// this path.
void CCombinedMaterialPropertiesDlg::saveAs()
{
    if (!readValues())
        return;
    // The name is checked before a file is chosen: the record holds 30 characters.
    if (!contacts::combinedNameFits(nameText())) {
        control<QLineEdit>(IDC_NAME)->setFocus();
        showMessageKey("ErNameTooLong");
        return;
    }
    // Done before the chooser opens, so the typed values stay in working_ even if the user then
    // cancels; target_ is not involved.
    storeValues();
    const std::string path = chooseMaterialFile(this, languageText("ComMaterialSaveTitle"), true);
    if (path.empty())
        return;
    // The result is a message key, empty on success. The name error is shown alone, other errors
    // with the path on a second line.
    const std::string result = contacts::saveCombinedMaterial(working_, nameText(), path);
    if (result == "ErNameTooLong")
        showMessageKey(result);
    else if (!result.empty())
        showMessage(languageText(result) + "\n" + path);
}

bool CCombinedMaterialPropertiesDlg::onOk()
{
    if (!validate())
        return false;
    // Copies the whole record, name included, since validate has just set the name in working_.
    target_ = working_;
    return true;
}
