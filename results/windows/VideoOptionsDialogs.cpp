#include "results/windows/VideoOptionsDialogs.h"

#include "foundation/Configuration.h"
#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "foundation/widgets/CQelSlider.h"
#include "platform/AtomicFile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

QString videoText(const char* key)
{
    return QString::fromStdString(languageText(key));
}

QString colonText(const char* key)
{
    return videoText(key) + QStringLiteral(" :");
}

const ResourceNode* videoEntry(const char* label)
{
    return theResources() ? theResources()->findNode(label) : nullptr;
}

// A file name of 31 characters or more is refused, as every file name the program keeps.
bool videoNameTooLong(const std::string& path)
{
    return std::filesystem::path(path).filename().string().size() >= 31;
}

std::string videoFileNameOnly(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Copies source to target through a file beside the target that replaces it only when whole, so a
// failed copy leaves the old target as it was. False with a message.
bool copyVideoViaTemporary(const std::string& source, const std::string& target, std::string& message)
{
    std::string pattern = target + ".part-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    const std::string failed = formatText(languageText("VideoSaveCopyFailed"), target.c_str());
    if (fd < 0) {
        message = failed;
        return false;
    }
    const std::string temporary(name.data());
    std::error_code ec;
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing, ec);
    // The copy took the source's mode; the copy in place gets the mode of the file it replaces.
    if (!ec)
        platform::giveReplacingFileTheTargetsMode(fd, target);
    ::close(fd);
    if (!ec)
        std::filesystem::rename(temporary, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        message = failed;
        return false;
    }
    return true;
}

}  // namespace

// ---- the video dialog

CVideoOptionsDlg::CVideoOptionsDlg(VideoOptionsContext& context, bool allowRecordingSettings, QWidget* parent)
    : CQelDialog(parent), context_(context), allowRecordingSettings_(allowRecordingSettings)
{
    setWindowTitle(videoText("VideoTitle"));
    speedEntry_ = videoEntry("VideoRecordingSpeed");
    Configuration* config = context_.configuration;

    auto* layout = new QVBoxLayout(this);
    auto* format = withControlId(new QGroupBox(videoText("VideoFormat")), IDC_FORMAT_GROUP);
    auto* grid = new QGridLayout(format);
    auto* typeLabel = withControlId(new QLabel(colonText("VideoType")), IDC_TYPE_LABEL);
    auto* types = new QHBoxLayout;
    auto* avi = withControlId(new QRadioButton(videoText("VideoFormatAVI")), IDC_AVI);
    auto* mpeg = withControlId(new QRadioButton(videoText("VideoFormatMPEG")), IDC_MPEG);
    auto* frames = withControlId(new QRadioButton(videoText("VideoFormatFrames")), IDC_FRAMES);
    for (QRadioButton* b : {avi, mpeg, frames})
        types->addWidget(b);
    types->addStretch(1);
    grid->addWidget(typeLabel, 0, 0);
    grid->addLayout(types, 0, 1, 1, 2);

    auto* compressorLabel = withControlId(new QLabel(colonText("VideoCompressor")), IDC_COMPRESSOR_LABEL);
    auto* compressor = withControlId(new QLineEdit, IDC_COMPRESSOR);
    compressor->setReadOnly(true);
    compressor->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Full Frames(Uncompressed)MM")));
    auto* select = withControlId(new QPushButton(videoText("VideoSelect")), IDC_SELECT);
    // The text takes the width the dialog gains; the button keeps its own size beside it.
    auto* compressorRow = new QHBoxLayout;
    compressorRow->addWidget(compressor, 1);
    compressorRow->addWidget(select, 0);
    grid->addWidget(compressorLabel, 1, 0);
    grid->addLayout(compressorRow, 1, 1, 1, 2);
    connectCaption(compressorLabel, compressor);

    auto* sizeLabel = withControlId(new QLabel(colonText("VideoRecordingSize")), IDC_SIZE_LABEL);
    auto* size = withControlId(new QComboBox, IDC_SIZE);
    grid->addWidget(sizeLabel, 2, 0);
    grid->addWidget(size, 2, 1, 1, 2);
    connectCaption(sizeLabel, size);

    auto* speedLabel = withControlId(new QLabel(colonText("VideoSpeed")), IDC_SPEED_LABEL);
    auto* slider = withControlId(new QSlider(Qt::Horizontal), IDC_SPEED_SLIDER);
    auto* speedShown = withControlId(new QLabel, IDC_SPEED_TEXT);
    speedShown->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("300 frames/s (10.0 x slow motion)M")));
    grid->addWidget(speedLabel, 3, 0);
    grid->addWidget(slider, 3, 1);
    grid->addWidget(speedShown, 3, 2);
    grid->setColumnStretch(1, 1);
    connectCaption(speedLabel, slider);
    layout->addWidget(format);

    auto* files = withControlId(new QGroupBox(videoText("VideoFileIOLbl")), IDC_FILE_GROUP);
    auto* fileGrid = new QGridLayout(files);
    auto* fileLabel = withControlId(new QLabel(colonText("FileName")), IDC_FILE_LABEL);
    auto* fileName = withControlId(new QLineEdit, IDC_FILE_NAME);
    fileName->setReadOnly(true);
    fileGrid->addWidget(fileLabel, 0, 0);
    fileGrid->addWidget(fileName, 0, 1);
    connectCaption(fileLabel, fileName);
    auto* buttons = new QHBoxLayout;
    auto* newButton = withControlId(new QPushButton(videoText("NewButn")), IDC_NEW);
    auto* openButton = withControlId(new QPushButton(videoText("OpenButn")), IDC_OPEN);
    auto* saveButton = withControlId(new QPushButton(videoText("SaveAsButn")), IDC_SAVE_AS);
    for (QPushButton* b : {newButton, openButton, saveButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    select->setAutoDefault(false);
    buttons->addStretch(1);
    fileGrid->addLayout(buttons, 1, 0, 1, 2);
    fileGrid->setColumnStretch(1, 1);
    layout->addWidget(files);
    layout->addStretch(1);
    layout->addWidget(makeOkCancel());

    // MPEG and single frames are not offered for new settings; a stored type still shows.
    mpeg->setEnabled(false);
    frames->setEnabled(false);
    const int type = config ? config->videoFormat : 0;
    (type == 1 ? mpeg : type == 2 ? frames : avi)->setChecked(true);
    const QString fullFrames = videoText("VideoComprLblFullFrame");
    if (type == 2) {
        compressor->setText(fullFrames);
        compressor->setEnabled(false);
        select->setEnabled(false);
    } else if (type == 1) {
        compressor->setText(QString::fromStdString(MPEGCompressionDlg::ratioText(config->mpegCompressionRatio)));
    } else {
        const std::string name = config ? std::string(config->m_AviCompressionName,
                                                      strnlen(config->m_AviCompressionName,
                                                              sizeof config->m_AviCompressionName))
                                        : std::string();
        compressor->setText(name.empty() ? fullFrames : QString::fromStdString(name));
    }

    for (const std::string& key : videoSizeKeys()) {
        const std::string text = languageText(key);
        if (!text.empty())
            size->addItem(QString::fromStdString(text));
    }
    const int sizeIndex = config ? config->videoCompressorIndex : 0;
    size->setCurrentIndex(sizeIndex >= 0 && sizeIndex < size->count() ? sizeIndex : -1);

    // A damaged stored speed (below 1, no number, far too large) shows as a speed the slider has.
    const int speed = config ? int(std::min(recordingSpeed(config->videoFrameRate), 300.0f)) : 30;
    if (speedEntry_)
        setupFieldSlider(*speedEntry_, slider, speed);
    speedShown->setText(QString::fromStdString(speedText(this->speed())));

    if (context_.currentVideoFile && !context_.currentVideoFile->empty())
        fileName->setText(QString::fromStdString(videoFileNameOnly(*context_.currentVideoFile)));
    else if (context_.recordingFile && !context_.recordingFile->empty())
        fileName->setText(QString::fromStdString(videoFileNameOnly(*context_.recordingFile)));

    if (!allowRecordingSettings_)
        for (int id : {int(IDC_AVI), int(IDC_MPEG), int(IDC_FRAMES), int(IDC_SELECT), int(IDC_SIZE),
                       int(IDC_SPEED_SLIDER), int(IDC_SPEED_TEXT), int(IDC_COMPRESSOR)})
            control(id)->setEnabled(false);

    connect(avi, &QRadioButton::toggled, this, [this] { onTypeChanged(); });
    connect(mpeg, &QRadioButton::toggled, this, [this] { onTypeChanged(); });
    connect(frames, &QRadioButton::toggled, this, [this] { onTypeChanged(); });
    connect(slider, &QSlider::valueChanged, this, [this] { onSpeedMoved(); });
    connect(newButton, &QPushButton::clicked, this, [this] { onNew(); });
    connect(openButton, &QPushButton::clicked, this, [this] { onOpen(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { onSaveAs(); });
    connect(select, &QPushButton::clicked, this, [this] { onSelect(); });
}

int CVideoOptionsDlg::exec()
{
    if (!speedEntry_) {
        showMessage("Unable to find resource for \"VideoRecordingSpeed\"!");
        return QDialog::Rejected;
    }
    return CQelDialog::exec();
}

QRadioButton* CVideoOptionsDlg::radio(int id) const
{
    return control<QRadioButton>(id);
}

int CVideoOptionsDlg::speed() const
{
    const int position = control<QSlider>(IDC_SPEED_SLIDER)->value();
    const int scale = speedEntry_ ? std::max(1, sliderScaleForField(*speedEntry_)) : 1;
    return position / scale;
}

std::string CVideoOptionsDlg::speedText(int speed) const
{
    return videoSpeedLabel(speed, languageText("VideoSpeedLbl"), languageText("VideoSpeedRealTime"),
                           languageText("VideoSpeedSloMo"));
}

void CVideoOptionsDlg::onTypeChanged()
{
    const bool aviChecked = radio(IDC_AVI)->isChecked();
    const bool enable = aviChecked && allowRecordingSettings_;
    control(IDC_COMPRESSOR)->setEnabled(enable);
    control(IDC_SELECT)->setEnabled(enable);
}

void CVideoOptionsDlg::onSpeedMoved()
{
    control<QLabel>(IDC_SPEED_TEXT)->setText(QString::fromStdString(speedText(speed())));
}

void CVideoOptionsDlg::onNew()
{
    // The next recordings go to a file the user names here; without a name, to the default one.
    const bool avi = !context_.writer || context_.writer->isAviFormat();
    const std::string extension = context_.writer ? context_.writer->extension() : std::string(".avi");
    const std::string path =
        askForFile(false, avi ? QStringLiteral("AVI Files (*.avi)") : QStringLiteral("MPEG Files (*.mp4 *.mpg)"),
                   QString::fromStdString(extension.substr(1)));
    control<QLineEdit>(IDC_FILE_NAME)->setText(path.empty() ? QString() : QString::fromStdString(videoFileNameOnly(path)));
    filePath_.clear();
    fileChanged_ = true;
    recordingFile_ = path;
    recordingNamed_ = true;
}

std::string CVideoOptionsDlg::askForFile(bool open, const QString& filter, const QString& suffix)
{
    const QString folder = QString::fromStdString(context_.moviesFolder);
    for (;;) {
        std::string path;
        if (context_.chooseFile) {
            path = context_.chooseFile(open, filter, folder, suffix);
        } else {
            QFileDialog dialog(this, QString(), folder, filter);
            dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
            dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
            dialog.setDefaultSuffix(suffix);
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                path = dialog.selectedFiles().front().toStdString();
        }
        if (path.empty())
            return path;
        if (!videoNameTooLong(path))
            return path;
        showMessageKey("ErNameTooLong", MsgButtons::Ok, MsgIcon::Error);
    }
}

void CVideoOptionsDlg::onOpen()
{
    const std::string path = askForFile(
        true, QStringLiteral("AVI Files (*.avi);;MPEG Files (*.mp4 *.mpg);;All Files (*)"), QStringLiteral("avi"));
    if (path.empty())
        return;
    control<QLineEdit>(IDC_FILE_NAME)->setText(QString::fromStdString(videoFileNameOnly(path)));
    filePath_ = path;
    fileChanged_ = true;
}

std::string CVideoOptionsDlg::defaultRecording() const
{
    const std::string extension = context_.writer ? context_.writer->extension() : std::string(".avi");
    return recordingTarget(context_.moviesFolder, context_.recordingFile ? *context_.recordingFile : std::string(),
                           extension);
}

void CVideoOptionsDlg::onSaveAs()
{
    const bool avi = !context_.writer || context_.writer->isAviFormat();
    const std::string extension = context_.writer ? context_.writer->extension() : std::string(".avi");
    const std::string path =
        askForFile(false, avi ? QStringLiteral("AVI Files (*.avi)") : QStringLiteral("MPEG Files (*.mp4 *.mpg)"),
                   QString::fromStdString(extension.substr(1)));
    if (path.empty())
        return;
    const std::string source = defaultRecording();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) {
        showMessage(formatText(languageText("VideoNoDefaultRecording"), source.c_str()), MsgButtons::Ok,
                    MsgIcon::Information);
        return;
    }
    if (std::filesystem::equivalent(source, path, ec))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::string message;
    const bool copied = copyVideoViaTemporary(source, path, message);
    QApplication::restoreOverrideCursor();
    if (!copied)
        showMessage(message, MsgButtons::Ok, MsgIcon::Error);
}

void CVideoOptionsDlg::onSelect()
{
    Configuration* config = context_.configuration;
    if (!config)
        return;
    auto* compressor = control<QLineEdit>(IDC_COMPRESSOR);
    if (radio(IDC_MPEG)->isChecked()) {
        MPEGCompressionDlg dialog(config->mpegCompressionRatio, this);
        if (dialog.exec() == QDialog::Accepted)
            compressor->setText(QString::fromStdString(MPEGCompressionDlg::ratioText(config->mpegCompressionRatio)));
        return;
    }
    if (!radio(IDC_AVI)->isChecked() || !context_.writer)
        return;
    // The choice is kept at once, also when the dialog is cancelled (the options then stay).
    CompressorChoiceDlg choice(context_.writer->compressOptions(), this);
    if (choice.exec() == QDialog::Accepted)
        context_.writer->setCompressOptions(choice.options());
    context_.writer->compressOptions().toBytes(config->aviCompressionOptions);

    std::string message;
    const std::string folder = context_.temporaryFolder.empty() ? QDir::tempPath().toStdString()
                                                               : context_.temporaryFolder;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool works = testCompressor(context_.writer->compressOptions(), folder, context_.playbackInterval, message);
    QApplication::restoreOverrideCursor();
    std::string name;
    if (works) {
        const video::Codec codec = context_.writer->compressOptions().codec();
        if (codec != video::Codec::FullFrames)
            name = video::codecName(codec);
    } else {
        showMessage(message, MsgButtons::Ok, MsgIcon::Error);
    }
    if (name.empty())
        name = languageText("VideoComprLblFullFrame");
    compressor->setText(QString::fromStdString(name));
    std::memset(config->m_AviCompressionName, 0, sizeof config->m_AviCompressionName);
    std::strncpy(config->m_AviCompressionName, name.c_str(), sizeof config->m_AviCompressionName - 1);
}

bool CVideoOptionsDlg::onOk()
{
    Configuration* config = context_.configuration;
    if (config) {
        config->videoFormat = radio(IDC_FRAMES)->isChecked() ? 2 : radio(IDC_MPEG)->isChecked() ? 1 : 0;
        const int index = control<QComboBox>(IDC_SIZE)->currentIndex();
        config->videoCompressorIndex = index < 0 ? 0 : index;
        config->videoFrameRate = float(speed());
    }
    if (recordingNamed_ && context_.recordingFile)
        *context_.recordingFile = recordingFile_;
    if (fileChanged_) {
        if (context_.currentVideoFile)
            *context_.currentVideoFile = filePath_;
        if (context_.applyVideoFile)
            context_.applyVideoFile();
    }
    if (context_.fitFrame && config) {
        int width = 0, height = 0;
        getVideoFrameSize(config->videoCompressorIndex, width, height);
        context_.fitFrame(width, height);
    }
    return true;
}

// ---- MPEG compression

MPEGCompressionDlg::MPEGCompressionDlg(int32_t& ratio, QWidget* parent) : CQelDialog(parent), stored_(ratio)
{
    entry_ = videoEntry("VideoMpegCompRatio");
    setWindowTitle(videoText("VideoMpegCompressLbl"));
    QFormLayout* form = makeFormWithOkCancel();
    auto* label = withControlId(new QLabel, IDC_RATIO_LABEL);
    auto* row = new QHBoxLayout;
    auto* slider = withControlId(new CQelSlider, IDC_RATIO_SLIDER);
    slider->setOrientation(Qt::Horizontal);
    auto* edit = withControlId(new QLineEdit, IDC_RATIO);
    edit->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
    slider->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0")) * 30);
    row->addWidget(slider, 1);
    row->addWidget(edit);
    form->addRow(label, row);
    if (!entry_)
        return;
    // The ratio is shown rounded to the entry's decimals and taken back as shown.
    ratio_ = float(roundByFormat(fieldFormat(*entry_), double(ratio)));
    setupFieldSlider(*entry_, slider, ratio_);
    slider->attachEdit(edit, sliderScaleForField(*entry_), fieldFormat(*entry_));
    fields().add("VideoMpegCompRatio", edit, &ratio_, label);
    fields().load();
}

int MPEGCompressionDlg::exec()
{
    if (!entry_) {
        showMessage("Unable to find resource for \"VideoMpegCompRatio\"!");
        return QDialog::Rejected;
    }
    return CQelDialog::exec();
}

std::string MPEGCompressionDlg::ratioText(int32_t ratio)
{
    const ResourceNode* entry = videoEntry("VideoMpegCompRatio");
    if (!entry)
        return std::to_string(ratio);
    std::string text = formatNumber(fieldFormat(*entry), ratio);
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

bool MPEGCompressionDlg::onOk()
{
    // The fields were checked against the entry's valid range before this step.
    stored_ = int32_t(std::lround(ratio_));
    return true;
}

// ---- compressor choice

CompressorChoiceDlg::CompressorChoiceDlg(const CompressionOptions& current, QWidget* parent)
    : CQelDialog(parent), codecs_(video::aviCodecs())
{
    setWindowTitle(videoText("VideoCompressorTitle"));
    QFormLayout* form = makeFormWithOkCancel();
    auto* codecLabel = withControlId(new QLabel(colonText("VideoCompressor")), IDC_CODEC_LABEL);
    auto* codec = withControlId(new QComboBox, IDC_CODEC);
    for (video::Codec c : codecs_)
        codec->addItem(c == video::Codec::FullFrames ? videoText("VideoComprLblFullFrame")
                                                     : QString::fromLatin1(video::codecName(c)));
    const auto found = std::find(codecs_.begin(), codecs_.end(), current.codec());
    codec->setCurrentIndex(found == codecs_.end() ? 0 : int(found - codecs_.begin()));
    form->addRow(codecLabel, codec);
    connectCaption(codecLabel, codec);

    auto* keyLabel = withControlId(new QLabel(colonText("VideoKeyFrameEvery")), IDC_KEYFRAME_LABEL);
    auto* key = withControlId(new QSpinBox, IDC_KEYFRAME);
    key->setRange(0, 300);
    key->setValue(current.effectiveKeyFrameInterval());
    form->addRow(keyLabel, key);
    connectCaption(keyLabel, key);

    auto* qualityLabel = withControlId(new QLabel(colonText("VideoQuality")), IDC_QUALITY_LABEL);
    auto* quality = withControlId(new QSpinBox, IDC_QUALITY);
    quality->setRange(0, 100);
    quality->setSuffix(QStringLiteral(" %"));
    quality->setValue(current.effectiveQuality() / 100);
    form->addRow(qualityLabel, quality);
    connectCaption(qualityLabel, quality);

    auto enableSettings = [this, codec, key, quality] {
        // Full frames take neither key frames nor a quality.
        const bool compressed = codecs_[size_t(std::max(0, codec->currentIndex()))] != video::Codec::FullFrames;
        key->setEnabled(compressed);
        quality->setEnabled(compressed);
    };
    connect(codec, QOverload<int>::of(&QComboBox::currentIndexChanged), this, enableSettings);
    enableSettings();
}

CompressionOptions CompressorChoiceDlg::options() const
{
    const int index = std::max(0, control<QComboBox>(IDC_CODEC)->currentIndex());
    return CompressionOptions::forCodec(codecs_[size_t(index)], control<QSpinBox>(IDC_KEYFRAME)->value(),
                                        control<QSpinBox>(IDC_QUALITY)->value() * 100);
}
