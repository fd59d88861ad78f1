/*
 * Builds a dialog around a LoadSpeedPanel, a graph and a row of fields, whose values pass through
 * shown_. Showing a pair runs pairToShown(), loads the fields and redraws the graph; storing runs
 * the fields' check first and then shownToPair(). The derived class supplies those two steps and
 * the curves. build() must come before anything that uses the panel, and it does not show the
 * first pair itself.
 */
#include "editors/tire/dialogs/TirePairFieldsDlg.h"

#include "editors/chassis/dialogs/SliderRows.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

void clampWhenLeft(const SliderRow& row)
{
    QLineEdit* edit = row.edit;
    // The row is only borrowed, so the handler keeps its own copies of the box pointer and the
    // key.
    const std::string key = row.key;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, key] {
        const ResourceNode* entry = theResources() ? theResources()->findNode(key) : nullptr;
        if (!entry)
            return;
        const QByteArray text = edit->text().trimmed().toLatin1();
        char* end = nullptr;
        const double typed = std::strtod(text.constData(), &end);
        // The whole text must be a number: 12abc stops at the a and is left as typed.
        if (text.isEmpty() || end == text.constData() || *end != '\0')
            return;  // OK names a text that is no number
        const ResourceLimits& limits = entry->limits[0];
        double value = typed;
        // Limits are in program units and the text in display units, so each limit is converted
        // first. With a displayed maximum of 20, a typed 30 becomes 20.
        if (limits.validMin != kNoLimitMin && typed < entry->convert(limits.validMin, 1))
            value = entry->convert(limits.validMin, 1);
        if (limits.validMax != kNoLimitMax && typed > entry->convert(limits.validMax, 1))
            value = entry->convert(limits.validMax, 1);
        // A value in range keeps the digits as typed; only a clamped one is reformatted.
        if (value != typed)
            edit->setText(QString::fromStdString(formatNumber(fieldFormat(*entry), value)).trimmed());
    });
}

TirePairFieldsDlg::TirePairFieldsDlg(QWidget* parent) : CQelDialog(parent), fields_(std::make_unique<SliderRows>())
{
}

TirePairFieldsDlg::~TirePairFieldsDlg() = default;

void TirePairFieldsDlg::build(const LoadSpeedPanel::Setup& lists, LoadSpeedAccess access,
                              const std::vector<Field>& fields, Ids ids)
{
    auto* layout = new QVBoxLayout(this);
    const QFontMetrics metrics = fontMetrics();
    auto* area = withControlId(new QWidget, ids.graph);
    area->setAutoFillBackground(true);
    QPalette palette = area->palette();
    palette.setColor(QPalette::Window, Qt::white);
    area->setPalette(palette);
    area->setMinimumSize(metrics.averageCharWidth() * 64, metrics.height() * 14);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    graph_.setWindow(area);
    layout->addWidget(area, 1);

    auto* top = new QGridLayout;
    panel_ = std::make_unique<LoadSpeedPanel>(lists, std::move(access), this, top, 0);
    panel_->storeShown = [this] { return storeShown(); };
    panel_->showSelected = [this] { showPair(); };
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    // The rows receive the addresses of these elements, so shown_ gets its full size first and
    // must not be resized afterwards.
    shown_.assign(fields.size(), 0.0f);
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        clampWhenLeft(fields_->add(grid, static_cast<int>(i), f.key, &shown_[i], f.edit, f.slider, f.label));
    }
    layout->addLayout(grid);

    auto* commands = new QHBoxLayout;
    auto* print = withControlId(new QPushButton(QStringLiteral("Print ...")), ids.print);
    auto* applyButton = withControlId(new QPushButton(QStringLiteral("Apply")), ids.apply);
    for (QPushButton* b : {print, applyButton}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    commands->addStretch(1);
    layout->addLayout(commands);
    layout->addWidget(makeOkCancel());
    connect(print, &QPushButton::clicked, this, [this] { graph_.print(); });
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
}

void TirePairFieldsDlg::showPair()
{
    // shown_ must hold the new pair before load() puts it into the fields.
    pairToShown();
    fields_->load();
    graph_.clear();
    setUpGraph();
    if (graph_.window())
        graph_.window()->update();
}

bool TirePairFieldsDlg::storeShown()
{
    // A refusal leaves the pair untouched, since shownToPair() is not reached.
    if (!fields_->store())
        return false;
    shownToPair();
    return true;
}

bool TirePairFieldsDlg::apply()
{
    if (!storeShown())
        return false;
    graph_.clear();
    setUpGraph();
    if (graph_.window())
        graph_.window()->update();
    return true;
}

bool TirePairFieldsDlg::onOk()
{
    return storeShown();
}
