#include "environment/CImageToolDlg.h"

#include "environment/EnvironmentDialogSupport.h"
#include "environment/SignalRules.h"
#include "foundation/widgets/ContextHelp.h"
#include "foundation/widgets/ControlIds.h"
#include "model/records/EnRecords.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

QLineEdit* imageToolEdit(QWidget* page, int id)
{
    return findControl<QLineEdit>(page, id);
}

// A value as the entry shows it; a value that rounds to zero is shown without its sign.
QString imageToolNumber(const ResourceNode& entry, float programValue, bool unsignedZero)
{
    QString text = fieldText(entry, programValue);
    if (unsignedZero) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith('-') && trimmed.mid(1).toDouble() == 0.0)
            text.replace(text.indexOf('-'), 1, ' ');
    }
    return text;
}

QString coordinateText(const ResourceNode& entry, float programValue, bool unsignedZero)
{
    QString text = QString::fromStdString(formatNumber(fieldFormat(entry), entry.convert(programValue, 1)));
    if (unsignedZero) {
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith('-') && trimmed.mid(1).toDouble() == 0.0)
            text.replace(text.indexOf('-'), 1, ' ');
    }
    return text;
}

bool readTyped(QLineEdit* edit, double& value)
{
    bool ok = false;
    value = edit->text().trimmed().toDouble(&ok);
    if (!ok) {
        showMessage(languageText("ErFieldNotANumber") + ": \"" + edit->text().toStdString() + "\"");
        edit->setFocus();
    }
    return ok;
}

}  // namespace

void endImageTool(EnvironmentKit* kit)
{
    if (!kit)
        return;
    kit->setOriginSpherePickable(true);
    kit->setToolMode(EnvironmentKit::NoTool);
    kit->setMarkerCallback(nullptr, nullptr);
}

CImageToolDlg::CImageToolDlg(ImageToolServices services, QWidget* parent)
    : QDialog(parent), services_(std::move(services))
{
    // F1 opens the help page of the window, at the section of the control under the focus.
    installContextHelpKey(this);
    withControlId(this, IDD);
    setWindowTitle(envdlg::text("ImageToolTitle"));
    setModal(false);
    distanceEntry_ = envdlg::entryOrComplain("ImgScaleDistance");
    pixelsEntry_ = envdlg::entryOrComplain("ImgScalePixels");
    rotationEntry_ = envdlg::entryOrComplain("ImgRotateRotation");
    originEntry_ = envdlg::entryOrComplain("ImgOriginMove");

    auto* layout = new QVBoxLayout(this);
    tabs_ = withControlId(new QTabWidget, IDC_TABS);
    layout->addWidget(tabs_);

    // Scale
    pages_[ScaleTab] = withControlId(new QWidget, IDD_SCALE);
    pages_[ScaleTab]->setWindowTitle(envdlg::text("ScalePage"));
    {
        auto* form = new QFormLayout(pages_[ScaleTab]);
        auto* label = withControlId(new QLabel, IDC_DISTANCE_LABEL);
        auto* edit = withControlId(new QLineEdit, IDC_DISTANCE);
        edit->setAlignment(Qt::AlignRight);
        connectCaption(label, edit);
        form->addRow(label, edit);
        auto* pixelsLabel = withControlId(new QLabel, IDC_PIXELS_LABEL);
        auto* pixels = withControlId(new QLineEdit, IDC_PIXELS);
        pixels->setAlignment(Qt::AlignRight);
        pixels->setReadOnly(true);
        connectCaption(pixelsLabel, pixels);
        form->addRow(pixelsLabel, pixels);
    }
    // Rotate
    pages_[RotateTab] = withControlId(new QWidget, IDD_ROTATE);
    pages_[RotateTab]->setWindowTitle(envdlg::text("RotatePage"));
    {
        auto* form = new QFormLayout(pages_[RotateTab]);
        auto* label = withControlId(new QLabel, IDC_ROTATION_LABEL);
        auto* edit = withControlId(new QLineEdit, IDC_ROTATION);
        edit->setAlignment(Qt::AlignRight);
        connectCaption(label, edit);
        form->addRow(label, edit);
    }
    // Origin
    pages_[OriginTab] = withControlId(new QWidget, IDD_ORIGIN);
    pages_[OriginTab]->setWindowTitle(envdlg::text("OriginPage"));
    {
        auto* form = new QFormLayout(pages_[OriginTab]);
        for (const auto& [labelId, editId] : {std::pair{int(IDC_ORIGIN_X_LABEL), int(IDC_ORIGIN_X)},
                                              std::pair{int(IDC_ORIGIN_Y_LABEL), int(IDC_ORIGIN_Y)}}) {
            auto* label = withControlId(new QLabel, labelId);
            auto* edit = withControlId(new QLineEdit, editId);
            edit->setAlignment(Qt::AlignRight);
            connectCaption(label, edit);
            form->addRow(label, edit);
        }
    }
    tabs_->addTab(pages_[ScaleTab], envdlg::text("ImageToolTabScale"));
    tabs_->addTab(pages_[RotateTab], envdlg::text("ImageToolTabRotate"));
    tabs_->addTab(pages_[OriginTab], envdlg::text("ImageToolTabOrigin"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* apply = withControlId(new QPushButton(envdlg::text("ApplyButn")), IDC_APPLY);
    apply->setDefault(true);
    apply->setAutoDefault(true);
    auto* reset = withControlId(new QPushButton(envdlg::text("ImageToolReset")), IDC_RESET);
    reset->setAutoDefault(false);
    buttons->addWidget(apply);
    buttons->addWidget(reset);
    layout->addLayout(buttons);

    // Room for a whole value in every edit, also beside a long label on a scaled desktop.
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 12);

    connect(apply, &QPushButton::clicked, this, [this] { applyCurrentPage(); });
    connect(reset, &QPushButton::clicked, this, [this] { resetCurrentPage(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        if (!activating_)
            activatePage(tab, true);
    });
}

CImageToolDlg::~CImageToolDlg()
{
    // A kit that still calls back must not reach a deleted tool.
    if (EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr)
        endImageTool(kit);
}

void CImageToolDlg::startOnKit()
{
    activating_ = true;
    tabs_->setCurrentIndex(ScaleTab);
    activating_ = false;
    // Every page is activated once as it is made; the tool then starts on the scale page.
    activatePage(RotateTab, false);
    activatePage(OriginTab, false);
    activatePage(ScaleTab, false);
    if (EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr) {
        kit->setMarkerCallback(&CImageToolDlg::onMarkerChange, this);
        // While the tool is open the sphere does not open another one.
        kit->setOriginSpherePickable(false);
    }
}

void CImageToolDlg::activatePage(int tab, bool throughTab)
{
    current_ = tab;
    EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr;
    ImagePlacement placement;
    ImageMarkerPair markers;
    QWidget* page = pages_[tab];
    switch (tab) {
    case ScaleTab:
        if (!distanceEntry_ || !pixelsEntry_)
            return;
        if (kit) {
            kit->setToolMode(EnvironmentKit::ScaleMode);
            kit->getImagePlacement(placement);
            kit->getMarkerPoints(markers);
        }
        scaleReset_ = placement;
        markersReset_ = markers;
        findControl<QLabel>(page, IDC_DISTANCE_LABEL)->setText(fieldCaption(*distanceEntry_));
        findControl<QLabel>(page, IDC_PIXELS_LABEL)->setText(QString::fromStdString(pixelsEntry_->text) + " :");
        break;
    case RotateTab:
        if (!rotationEntry_)
            return;
        findControl<QLabel>(page, IDC_ROTATION_LABEL)->setText(fieldCaption(*rotationEntry_));
        if (kit) {
            kit->setToolMode(EnvironmentKit::RotateMode);
            kit->getImagePlacement(placement);
        }
        angleReset_ = placement.angle;
        break;
    case OriginTab: {
        if (!originEntry_)
            return;
        const QString unit = QString::fromStdString(originEntry_->unitName().value_or(""));
        findControl<QLabel>(page, IDC_ORIGIN_X_LABEL)
            ->setText(QString::fromStdString(originEntry_->text) + " (" + unit + ") - " +
                      QString::fromStdString(originEntry_->componentNames[0]) + " :");
        findControl<QLabel>(page, IDC_ORIGIN_Y_LABEL)
            ->setText(QString::fromStdString(originEntry_->componentNames[1]) + " :");
        if (kit) {
            kit->setToolMode(EnvironmentKit::OriginMode);
            kit->getImagePlacement(placement);
        }
        originReset_ = placement;
        break;
    }
    default:
        return;
    }
    showReadout(tab);
    if (tab == OriginTab && throughTab && originEntry_) {
        for (int id : {int(IDC_ORIGIN_X), int(IDC_ORIGIN_Y)}) {
            QLineEdit* edit = imageToolEdit(page, id);
            const QString trimmed = edit->text().trimmed();
            if (trimmed.startsWith('-') && trimmed.mid(1).toDouble() == 0.0)
                edit->setText(edit->text().replace(edit->text().indexOf('-'), 1, ' '));
        }
    }
}

void CImageToolDlg::showReadout(int tab)
{
    EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr;
    ImagePlacement placement;
    ImageMarkerPair markers;
    float pixelWidth = 0, pixelHeight = 0;
    if (kit) {
        kit->getImagePlacement(placement);
        kit->getMarkerPoints(markers);
        kit->getImagePixelSize(pixelWidth, pixelHeight);
    }
    QWidget* page = pages_[tab];
    switch (tab) {
    case ScaleTab:
        if (distanceEntry_ && pixelsEntry_) {
            imageToolEdit(page, IDC_DISTANCE)->setText(fieldText(*distanceEntry_, markers.distance()));
            const float pixels = std::trunc(
                pixelsEntry_->convert(signalrules::scalePixels(placement, markers, pixelWidth), 1));
            pixelCount_ = pixels;
            imageToolEdit(page, IDC_PIXELS)
                ->setText(QString::fromStdString(formatNumber(fieldFormat(*pixelsEntry_), pixels)));
        }
        break;
    case RotateTab:
        if (rotationEntry_)
            imageToolEdit(page, IDC_ROTATION)->setText(imageToolNumber(*rotationEntry_, placement.angle, false));
        break;
    case OriginTab:
        if (originEntry_) {
            const SbVec2f origin = signalrules::originReadout(placement, markers);
            imageToolEdit(page, IDC_ORIGIN_X)->setText(coordinateText(*originEntry_, origin[0], false));
            imageToolEdit(page, IDC_ORIGIN_Y)->setText(coordinateText(*originEntry_, origin[1], false));
        }
        break;
    default:
        break;
    }
}

int CImageToolDlg::onMarkerChange(EnvironmentKit* kit, void* data, bool released)
{
    auto* tool = static_cast<CImageToolDlg*>(data);
    if (!tool || !kit)
        return 0;
    switch (kit->getToolMode()) {
    case EnvironmentKit::ScaleMode:
        if (!released)
            tool->showReadout(ScaleTab);
        break;
    case EnvironmentKit::RotateMode: {
        ImagePlacement placement;
        kit->getImagePlacement(placement);
        kit->applyImagePlacement(placement.width, placement.angle, placement.originX, placement.originY);
        tool->showReadout(RotateTab);
        break;
    }
    case EnvironmentKit::OriginMode:
        tool->showReadout(OriginTab);
        break;
    default:
        break;
    }
    return 0;
}

bool CImageToolDlg::applyCurrentPage()
{
    QWidget* page = pages_[current_];
    double value = 0;
    switch (current_) {
    case ScaleTab: {
        if (!distanceEntry_ || !pixelsEntry_)
            return false;
        QLineEdit* distance = imageToolEdit(page, IDC_DISTANCE);
        QLineEdit* pixels = imageToolEdit(page, IDC_PIXELS);
        double count = 0;
        if (!readTyped(distance, value) || !readTyped(pixels, count))
            return false;
        // Both checks run; the focus ends on the last that failed, and a failure stops Apply.
        bool failed = false;
        if (checkFieldRange(value, *distanceEntry_)) {
            distance->setFocus();
            failed = true;
        }
        if (checkFieldRange(static_cast<double>(static_cast<int>(count)), *pixelsEntry_)) {
            pixels->setFocus();
            failed = true;
        }
        if (failed)
            return false;
        knownDistance_ = distanceEntry_->convert(static_cast<float>(value), 0);
        pixelCount_ = pixelsEntry_->convert(static_cast<float>(static_cast<int>(count)), 0);
        break;
    }
    case RotateTab: {
        if (!rotationEntry_)
            return false;
        QLineEdit* rotation = imageToolEdit(page, IDC_ROTATION);
        if (!readTyped(rotation, value))
            return false;
        if (checkFieldRange(value, *rotationEntry_)) {
            rotation->setFocus();
            return false;
        }
        angle_ = rotationEntry_->convert(static_cast<float>(value), 0);
        break;
    }
    case OriginTab: {
        if (!originEntry_)
            return false;
        QLineEdit* edits[2] = {imageToolEdit(page, IDC_ORIGIN_X), imageToolEdit(page, IDC_ORIGIN_Y)};
        double values[2] = {0, 0};
        for (int c = 0; c < 2; ++c) {
            if (!readTyped(edits[c], values[c]))
                return false;
            if (checkCoordRange(values[c], *originEntry_, c)) {
                edits[c]->setFocus();
                return false;
            }
        }
        originX_ = originEntry_->convert(static_cast<float>(values[0]), 0);
        originY_ = originEntry_->convert(static_cast<float>(values[1]), 0);
        break;
    }
    default:
        return false;
    }
    const bool applied = applyTool(current_);
    showReadout(current_);
    return applied;
}

bool CImageToolDlg::applyTool(int tab)
{
    EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr;
    if (!kit)
        return false;
    ImagePlacement placement;
    ImageMarkerPair markers;
    kit->getImagePlacement(placement);
    kit->getMarkerPoints(markers);
    signalrules::Calibration result;
    switch (tab) {
    case ScaleTab:
        result = signalrules::calibrateScale(placement, markers, knownDistance_);
        break;
    case RotateTab:
        result = signalrules::calibrateRotate(placement, markers, angle_);
        break;
    default:
        result = signalrules::calibrateOrigin(placement, markers, originX_, originY_);
        break;
    }
    if (!result.refusal.empty()) {
        showMessageKey(result.refusal);
        return false;
    }
    const ImagePlacement& p = result.placement;
    kit->applyImagePlacement(p.width, p.angle, p.originX, p.originY);
    if (tab == RotateTab) {
        kit->removeRotationDragger();
        kit->showRotationDragger();
    } else {
        kit->setMarkerPoints(result.markers);
    }
    if (EnTerrain* terrain = services_.terrain ? services_.terrain() : nullptr)
        signalrules::storeAerial(p, kit->getImageAspect(), *terrain);
    if (services_.setModified)
        services_.setModified();
    return true;
}

void CImageToolDlg::resetCurrentPage()
{
    EnvironmentKit* kit = services_.kit ? services_.kit() : nullptr;
    switch (current_) {
    case ScaleTab:
        if (kit) {
            kit->applyImagePlacement(scaleReset_.width, scaleReset_.angle, scaleReset_.originX, scaleReset_.originY);
            kit->setMarkerPoints(markersReset_);
        }
        showReadout(ScaleTab);
        break;
    case RotateTab:
        if (rotationEntry_)
            imageToolEdit(pages_[RotateTab], IDC_ROTATION)->setText(fieldText(*rotationEntry_, angleReset_));
        angle_ = angleReset_;
        applyTool(RotateTab);
        showReadout(RotateTab);
        break;
    case OriginTab:
        if (kit)
            kit->applyImagePlacement(originReset_.width, originReset_.angle, originReset_.originX,
                                     originReset_.originY);
        if (originEntry_) {
            imageToolEdit(pages_[OriginTab], IDC_ORIGIN_X)
                ->setText(coordinateText(*originEntry_, originReset_.originX, false));
            imageToolEdit(pages_[OriginTab], IDC_ORIGIN_Y)
                ->setText(coordinateText(*originEntry_, originReset_.originY, false));
        }
        break;
    default:
        break;
    }
}

void CImageToolDlg::endTool()
{
    endImageTool(services_.kit ? services_.kit() : nullptr);
}

void CImageToolDlg::closeEvent(QCloseEvent* event)
{
    endTool();
    QDialog::closeEvent(event);
}

void CImageToolDlg::reject()
{
    endTool();
    hide();
}
