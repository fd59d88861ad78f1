/*
 * Reads and writes the program's settings as one versioned binary record and moves that record to
 * and from a settings file. A single routine, transferFields, walks the fields for both
 * directions, so the order of its calls is the file layout. Loading checks the record's head,
 * transfers the fields, then logs them; a record that fails part way leaves the object half
 * filled, and loadConfigurationOrDefaults answers that with a reset. Saving builds the record in
 * memory before the file on disk is replaced. Two process-wide pointers are shared: the current
 * configuration, and an optional hook that reloads units whenever the unit system changes, a load
 * included.
 */
#include "foundation/Configuration.h"

#include "foundation/CBinFile.h"
#include "foundation/DebugLog.h"
#include "foundation/FixedText.h"
#include "foundation/MessageBox.h"
#include "foundation/PlainNumbers.h"
#include "foundation/Resources.h"
#include "platform/AtomicFile.h"
#include "platform/Files.h"

#include <Inventor/SbName.h>
#include <Inventor/SoDB.h>
#include <Inventor/fields/SoField.h>

#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

Configuration* g_configuration = nullptr;
// While this is null, setUnitSystem falls back to the units file of Resources.
UnitSystemReloader g_unitReloader = nullptr;

// A read that came up short: the file is refused.
struct ShortRead {};

// Transfers fields in one direction; a short read throws ShortRead, a write error CFileException.
class FieldIO {
public:
    FieldIO(CBinFile& file, int direction) : file_(file), direction_(direction) {}

    bool reading() const { return isReading(direction_); }

    // Throwing here lets transferFields list its fields without testing each result; read() turns
    // the exception into a plain false.
    void bytes(void* buffer, int32_t count)
    {
        if (!file_.transfer(buffer, count, direction_))
            throw ShortRead();
    }

    // Steps over bytes of the file being read; a count past its end is a short read.
    void skip(int32_t count)
    {
        if (count < 0 || count > file_.bytesLeft())
            throw ShortRead();
        file_.seek(count, CBinFile::current);
    }

    // Moves the object's raw bytes, so T must be trivially copyable, and its size and padding are
    // part of the file layout. An array binds by reference and goes over whole: a 32-byte array
    // moves 32 bytes, not one element.
    template <typename T>
    void value(T& v)
    {
        bytes(&v, static_cast<int32_t>(sizeof v));
    }

private:
    CBinFile& file_;
    int direction_;
};

// The value follows the child numbering of an Inventor switch: "0" picks the first child, "-1"
// picks none. Before SoDB is initialised, or when no global field has this name, nothing happens;
// the setters below have stored their state by then.
void setSceneSwitch(const char* name, int32_t flag)
{
    if (!SoDB::isInitialized())
        return;
    if (SoField* field = SoDB::getGlobalField(SbName(name)))
        field->set(flag ? "0" : "-1");
}

// "%f" prints six decimals, so 0.5 becomes 0.500000.
std::string fixed6(float v)
{
    return plainFormat("%f", static_cast<double>(v));
}

// name=value pairs joined by three dots.
class LogLine {
public:
    explicit LogLine(const std::string& prefix) : text_(prefix) {}
    LogLine& add(const char* name, float v) { return put(name, fixed6(v)); }
    // Limited to integral types because a double would otherwise match this template exactly and
    // lose its fraction in the cast to long long. With the limit it goes to the float overload.
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    LogLine& add(const char* name, T v)
    {
        return put(name, std::to_string(static_cast<long long>(v)));
    }
    LogLine& add(const char* name, const char* v) { return put(name, v); }
    const std::string& text() const { return text_; }

private:
    // The first pair follows the prefix directly and later ones are preceded by the dots: prefix
    // "A::" with x=1 and y=2 gives "A::x=1...y=2".
    LogLine& put(const char* name, const std::string& v)
    {
        if (!first_)
            text_ += "...";
        first_ = false;
        text_ += name;
        text_ += '=';
        text_ += v;
        return *this;
    }
    std::string text_;
    bool first_ = true;
};

}  // namespace

void PrintOptions::setDefaults()
{
    // Clears padding and the unused ends of the text arrays too, since transferFields writes this
    // structure as raw bytes. Members not set below stay zero. The type must remain trivial: a
    // std::string member would be destroyed by this call.
    std::memset(this, 0, sizeof *this);
    portrait = 1;
    printToFile = 0;
    fileType = 2;
    dpi = 300.0f;
    vtLPP = 60;
    hzLPP = 45;
    pageHeaders = 1;
    fontSize = -1;
    std::strcpy(font, "Courier");
}

// The root is joined without a separator, so it has to end in one: "data/" gives
// "data/SupportFiles/Case", while "data" gives "dataSupportFiles/Case".
Configuration::Configuration(const std::string& dataRoot) : caseFolder(dataRoot + "SupportFiles/Case") {}

// Resets by assigning a freshly built object over this one, after setting aside the members that
// must survive. A new member is therefore reset by default and needs a copy out and back here if
// it is to be kept.
void Configuration::setDefaults()
{
    // The members that a reset keeps.
    std::string keptCaseFolder = caseFolder;
    int32_t keptChoice = reservedChoice;
    char keptFolder[sizeof reservedFolder];
    std::memcpy(keptFolder, reservedFolder, sizeof keptFolder);
    // The two copies move 8 x 4 = 32 bytes whatever the size of reservedValues, so this array has
    // to grow along with that member for the added elements to be kept.
    int32_t keptValues[8];
    std::memcpy(keptValues, reservedValues, sizeof keptValues);
    int16_t keptUnitSystem = unitSystem;

    // Built without a data root, so its case folder is not the one chosen for this object; that is
    // why the folder is among the kept members.
    Configuration fresh;
    *this = fresh;

    caseFolder = keptCaseFolder;
    reservedChoice = keptChoice;
    std::memcpy(reservedFolder, keptFolder, sizeof keptFolder);
    std::memcpy(reservedValues, keptValues, sizeof keptValues);
    editorViewerLayout = 3;
    // The unit system goes back through its setter, which reloads the units when it changes.
    unitSystem = keptUnitSystem;
    // The old value was put back first so that the setter compares 0 with the system in force
    // before the reset: from 1 it reloads the units, from 0 it returns at once.
    setUnitSystem(0);
}

// A null text, or one of kCaseFolderLimit characters or more, leaves the folder unchanged. The
// argument is returned either way, so the result does not tell whether it was taken. The limit
// matches the one transferFields applies on reading, so a folder accepted here is accepted again
// from the file.
const char* Configuration::setCaseFolder(const char* text)
{
    if (text && std::strlen(text) < kCaseFolderLimit)
        caseFolder = text;
    return text;
}

// The array is transferred whole, so changing its size changes the file layout; the same holds for
// the output folder and the three environment texts.
void Configuration::setExportFormatFolder(const std::string& text)
{
    copyBoundedText(exportFormatFolder, sizeof exportFormatFolder, text);
}

void Configuration::setExportOutputFolder(const std::string& text)
{
    copyBoundedText(exportOutputFolder, sizeof exportOutputFolder, text);
}

void Configuration::setEnvironmentText1(const std::string& text)
{
    copyBoundedText(environmentTexts[0], sizeof environmentTexts[0], text);
}

void Configuration::setEnvironmentText2(const std::string& text)
{
    copyBoundedText(environmentTexts[1], sizeof environmentTexts[1], text);
}

void Configuration::setEnvironmentText3(const std::string& text)
{
    copyBoundedText(environmentTexts[2], sizeof environmentTexts[2], text);
}

// Any nonzero flag shows the overlay. Loading settings fills skidmarksState directly and does not
// touch the scene, so a loaded state reaches the scene by being passed through this setter; tracks
// and targets work the same way.
int32_t Configuration::setSkidmarks(int32_t flag)
{
    skidmarksState = flag;
    setSceneSwitch("showOverlaySkidmarks", flag);
    return flag;
}

int32_t Configuration::setTracks(int32_t flag)
{
    tracksState = flag;
    setSceneSwitch("showOverlayTracks", flag);
    return flag;
}

int32_t Configuration::setShowTargets(int32_t flag)
{
    targetsState = flag;
    setSceneSwitch("showTargets", flag);
    return flag;
}

// An unchanged system returns early and reloads nothing. Otherwise the member is set before the
// reload, so code called from there already sees the new system. An installed reloader replaces
// the Resources route entirely; with neither present, just the number changes.
void Configuration::setUnitSystem(int16_t system)
{
    if (system == unitSystem)
        return;
    unitSystem = system;
    if (g_unitReloader) {
        g_unitReloader(system);
    } else if (Resources* resources = theResources()) {
        resources->loadUnitsFile(resources->sysFolder() + Resources::unitsFileName(system));
        // Has to follow the loading of the units file, so that the factors are computed with the
        // new units in place.
        resources->computeConversionFactors();
    }
}

// Each version test admits the fields that version added, and they sit in front of the oldest
// ones. A version 24 record, for example, runs through videoFrameRate and then continues at
// reservedChoice; fields it lacks keep the values the object already had. A new field needs a
// higher kVersion and its own test, because moving or inserting an untested call makes existing
// files unreadable.
void Configuration::transferFields(CBinFile& file, int direction, int version)
{
    FieldIO io(file, direction);
    const bool reading = io.reading();

    if (version >= 20) {
        io.value(keyResultsSource);
        io.value(copyKeyResultsToVariableOutput);
    }
    if (version >= 21)
        io.value(totalMassDimensions);
    if (version >= 22)
        io.value(editorViewerLayout);
    if (version >= 23)
        io.value(stiffnessViewChoice);
    if (version >= 24) {
        io.value(videoFormat);
        io.value(videoCompressorIndex);
        io.value(videoFrameRate);
    }
    if (version >= 25)
        io.value(mpegCompressionRatio);
    if (version >= 26) {
        io.value(bodyDataChoices);
        io.value(headlightOn);
    }
    if (version >= 27) {
        io.value(environmentValues[0]);
        io.value(environmentFlags[0]);
        io.value(environmentFlags[1]);
    }
    // These two values lie in the middle of the version 27 fields. A version 27 record goes from
    // environmentFlags[1] straight to environmentFlags[2], so the two blocks testing for 27 cannot
    // be merged.
    if (version >= 28) {
        io.value(environmentValues[1]);
        io.value(environmentValues[2]);
    }
    if (version >= 27) {
        io.value(environmentFlags[2]);
        io.value(environmentTexts);
        // Stored bytes may hold no terminator, so one is forced into the last place of each text;
        // at most kTextCapacity - 1 characters survive. The other text arrays below are closed the
        // same way.
        if (reading)
            for (auto& text : environmentTexts)
                text[kTextCapacity - 1] = '\0';
    }
    if (version >= 29)
        io.value(reservedValues2);
    if (version >= 30) {
        io.value(exportFormatFolder);
        io.value(exportOutputFolder);
        if (reading) {
            exportFormatFolder[kTextCapacity - 1] = '\0';
            exportOutputFolder[kTextCapacity - 1] = '\0';
        }
    }
    if (version >= 31)
        io.value(exportOption);

    io.value(reservedChoice);
    io.value(reservedFolder);
    if (reading)
        reservedFolder[sizeof reservedFolder - 1] = '\0';
    io.value(reservedValues);
    io.value(bUseTorvexIntervals);
    io.value(TORVEXVehTrajDef);
    io.value(TORVEXOutputInterval);
    io.value(viewing);
    io.value(spinning);
    io.value(currentMode);
    // Modes 0 to 4 are taken as stored, 5 and 6 become 1, and anything else, such as -1 or 7,
    // refuses the record. The mode is set to 0 before the throw so that the object is not left
    // holding an invalid one.
    if (reading) {
        if (currentMode == 5 || currentMode == 6) {
            currentMode = 1;
        } else if (currentMode < 0 || currentMode > 4) {
            currentMode = 0;
            throw ShortRead();
        }
    }
    io.value(keyResState);
    io.value(axesState);
    io.value(contactsState);
    io.value(beltAnchorsState);
    io.value(motionVectorsState);
    io.value(skidmarksState);
    if (version >= 16)
        io.value(tracksState);
    io.value(targetsState);
    io.value(connectionsState);
    io.value(autopositionIsOn);

    // Goes through a local copy because setUnitSystem compares with the member: reading 1 directly
    // into unitSystem would make the two equal and skip the reload. The units change here, in the
    // middle of the read, so a failure further down leaves the new system in force until
    // setDefaults returns it to 0.
    int16_t system = unitSystem;
    io.value(system);
    if (reading)
        setUnitSystem(system);

    io.value(gridOn);
    io.value(gridSize);
    io.value(gridSnapOn);
    io.value(pointSnapOn);
    io.value(playbackInterval);
    io.value(aviCompressionOptions);
    io.value(m_AviCompressionName);
    if (reading)
        m_AviCompressionName[sizeof m_AviCompressionName - 1] = '\0';

    // The folder is stored as a four-byte length followed by its characters, without a terminator.
    int32_t length = static_cast<int32_t>(caseFolder.size());
    io.value(length);
    if (reading) {
        // A longer stored folder (a long data root gives one) is not taken: its bytes are
        // stepped over and reading goes on with the next field.
        if (length >= 0 && static_cast<size_t>(length) < kCaseFolderLimit) {
            // The length has been checked against the limit, so a damaged count cannot ask for a
            // huge string. The text is read into a separate string, and a short read therefore
            // leaves caseFolder as it was.
            std::string folder(static_cast<size_t>(length), '\0');
            if (length > 0)
                io.bytes(&folder[0], length);
            caseFolder = folder;
        } else if (length > 0) {
            // Reached for lengths of kCaseFolderLimit or more. A negative length takes neither
            // branch: the folder is kept and reading goes on right after the count.
            io.skip(length);
        }
    } else if (length > 0) {
        io.bytes(&caseFolder[0], length);
    }

    io.value(uiFontSize);
    // A stored size of 0 is replaced by 8 instead of refusing the record.
    if (reading && uiFontSize == 0)
        uiFontSize = 8;

    // A write error in either preference group is reported on the spot and the remaining fields
    // are still attempted. The failed group has skipped its later fields, though, so the record is
    // incomplete and the flag makes the whole transfer fail at the end.
    bool recordFailed = false;
    try {
        io.value(userPrefs.diagLevel);
        io.value(userPrefs.coordSystem);
        io.value(userPrefs.autoBackup);
        io.value(userPrefs.dateStyle);
        io.value(userPrefs.skidMarkDelta);
        io.value(userPrefs.backColor);
        io.value(userPrefs.monitorWidth);
        io.value(userPrefs.autoSaveMinutes);
    } catch (const CFileException&) {
        if (reading)
            throw;  // a read error is a damaged file, not a write failure
        showMessageKey("ErFileWrite");
        recordFailed = true;
    }
    // An impossible level or colour refuses the record, while a monitor width of zero or less is
    // merely replaced by 15.
    if (reading) {
        if (userPrefs.diagLevel < 0 || userPrefs.diagLevel > 3)
            throw ShortRead();
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused as well.
        for (float c : userPrefs.backColor)
            if (!(c >= 0.0f && c <= 1.0f))
                throw ShortRead();
        if (userPrefs.monitorWidth <= 0.0f)
            userPrefs.monitorWidth = 15.0f;
    }

    try {
        io.value(renderOptions.humanNature);
        io.value(renderOptions.vehNature);
        io.value(renderOptions.humanDrag);
        io.value(renderOptions.vehDrag);
        io.value(renderOptions.shadingType);
        io.value(renderOptions.objComplexity);
        io.value(renderOptions.lightSourcesOn);
        io.value(renderOptions.smoothingOn);
        io.value(renderOptions.renderQuality);
        io.value(renderOptions.textureQuality);
        io.value(renderOptions.antiAliasLevel);
    } catch (const CFileException&) {
        if (reading)
            throw;  // a read error is a damaged file, not a write failure
        showMessageKey("ErFileWrite");
        recordFailed = true;
    }
    // Both members are two-valued; anything but 0 or 1 is taken as a sign of a damaged record.
    if (reading) {
        if (renderOptions.humanNature != 0 && renderOptions.humanNature != 1)
            throw ShortRead();
        if (renderOptions.vehNature != 0 && renderOptions.vehNature != 1)
            throw ShortRead();
    }

    if (reading) {
        // The location reads itself and reports the byte count, so the short-read test that
        // FieldIO makes for the other fields is done here by hand.
        if (defaultLocation.readRaw(file) != static_cast<int32_t>(sizeof(EnLoc)))
            throw ShortRead();
        defaultLocation.name[sizeof defaultLocation.name - 1] = '\0';
        defaultLocation.latitude[sizeof defaultLocation.latitude - 1] = '\0';
        defaultLocation.longitude[sizeof defaultLocation.longitude - 1] = '\0';
    } else {
        defaultLocation.writeRaw(file);
    }
    io.value(defImport);
    io.value(printOptions);
    if (reading) {
        printOptions.font[sizeof printOptions.font - 1] = '\0';
        printOptions.file[sizeof printOptions.file - 1] = '\0';
    }
    // Error code 0 tells write() that the user has already seen a message, so it returns false
    // without showing a second one.
    if (recordFailed)
        throw CFileException(CFileException::generic, 0);
}

// False means the record was refused, but the fields transferred before that point stay changed,
// so the caller should reset or discard the object.
bool Configuration::read(CBinFile& file)
{
    int32_t entryType = 0;
    int16_t version = 0;
    // The head is read as two separate values, 4 + 2 = 6 bytes, with no padding between them.
    if (!file.transferValue(entryType, kTransferRead) || !file.transferValue(version, kTransferRead))
        return false;
    // A version above kVersion is refused because its extra fields are unknown here and would
    // shift everything after them.
    if (entryType != kEntryType || version < kOldestVersion || version > kVersion)
        return false;
    try {
        transferFields(file, kTransferRead, version);
    } catch (const ShortRead&) {
        return false;
    } catch (const CFileException&) {
        return false;
    }
    logSettings(entryType, version);
    return true;
}

bool Configuration::write(CBinFile& file)
{
    try {
        int32_t entryType = kEntryType;
        int16_t version = kVersion;
        file.transferValue(entryType, kTransferWrite);
        file.transferValue(version, kTransferWrite);
        // The version in the head and the one that selects the fields must be the same, or a later
        // read would follow the wrong layout.
        transferFields(file, kTransferWrite, kVersion);
    } catch (const CFileException& e) {
        // A failed preference record has shown its own message already.
        if (e.osError() != 0)
            showMessageKey("ErWritingConfigFile");
        return false;
    }
    return true;
}

// Called after a complete read, so the values are those accepted or corrected by transferFields.
// The type and version are parameters because read() holds them as locals.
void Configuration::logSettings(int32_t entryType, int16_t version) const
{
    const UserPrefs& up = userPrefs;
    const RenderOptions& ro = renderOptions;
    const PrintOptions& po = printOptions;
    // text() returns a reference into the temporary LogLine, which lives until the end of this
    // statement and so outlasts the call.
    logDebugLine(LogLine("Configuration::")
                     .add("entryType", entryType)
                     .add("version", version)
                     .add("bUseTorvexIntervals", bUseTorvexIntervals)
                     .add("TORVEXVehTrajDef", TORVEXVehTrajDef)
                     .add("TORVEXOutputInterval", TORVEXOutputInterval)
                     .text());
    logDebugLine(LogLine("")
                     .add("viewing", viewing)
                     .add("spinning", spinning)
                     .add("currentMode", currentMode)
                     .add("keyResState", keyResState)
                     .add("axesState", axesState)
                     .add("contactsState", contactsState)
                     .add("beltAnchorsState", beltAnchorsState)
                     .text());
    logDebugLine(LogLine("")
                     .add("motionVectorsState", motionVectorsState)
                     .add("skidmarksState", skidmarksState)
                     .add("targetsState", targetsState)
                     .add("connectionsState", connectionsState)
                     .add("autopositionIsOn", autopositionIsOn)
                     .add("newUnitType", unitSystem)
                     .add("gridOn", gridOn)
                     .text());
    // boundedText takes the array size because a character array need not be terminated. Its
    // temporary result lasts through the statement, and add copies the characters, so the pointer
    // does not dangle.
    logDebugLine(LogLine("")
                     .add("gridSize", gridSize)
                     .add("gridSnapOn", gridSnapOn)
                     .add("pointSnapOn", pointSnapOn)
                     .add("playbackInterval", playbackInterval)
                     .add("m_AviCompressionName", boundedText(m_AviCompressionName, sizeof m_AviCompressionName).c_str())
                     .add("defImport", defImport)
                     .text());
    logDebugLine(LogLine("UserPrefs::")
                     .add("diagLevel", up.diagLevel)
                     .add("coordSystem", up.coordSystem)
                     .add("autoBackup", up.autoBackup)
                     .add("dateStyle", up.dateStyle)
                     .add("skidMarkDelta", up.skidMarkDelta)
                     .text());
    logDebugLine(LogLine("UserPrefs::(2)")
                     .add("backColor.r", up.backColor[0])
                     .add("backColor.g", up.backColor[1])
                     .add("backColor.b", up.backColor[2])
                     .add("monitorWidth", up.monitorWidth)
                     .add("autoSaveMinutes", up.autoSaveMinutes)
                     .text());
    logDebugLine(LogLine("RenderOptions::")
                     .add("humanNature", ro.humanNature)
                     .add("vehNature", ro.vehNature)
                     .add("humanDrag", ro.humanDrag)
                     .add("vehDrag", ro.vehDrag)
                     .add("shadingType", ro.shadingType)
                     .add("objComplexity", ro.objComplexity)
                     .text());
    logDebugLine(LogLine("RenderOptions::(2)")
                     .add("lightSourcesOn", ro.lightSourcesOn)
                     .add("smoothingOn", ro.smoothingOn)
                     .add("renderQuality", ro.renderQuality)
                     .add("textureQuality", ro.textureQuality)
                     .add("antiAliasLevel", ro.antiAliasLevel)
                     .text());
    logDebugLine(LogLine("PrintOptions::")
                     .add("portrait", po.portrait)
                     .add("printToFile", po.printToFile)
                     .add("fileType", po.fileType)
                     .add("imagex", po.imagex)
                     .add("imagey", po.imagey)
                     .add("dpi", po.dpi)
                     .add("vtLPP", po.vtLPP)
                     .add("hzLPP", po.hzLPP)
                     .text());
    logDebugLine(LogLine("PrintOptions::(2)")
                     .add("pageHeaders", po.pageHeaders)
                     .add("fontSize", po.fontSize)
                     .add("font", boundedText(po.font, sizeof po.font).c_str())
                     .add("file", boundedText(po.file, sizeof po.file).c_str())
                     .text());
}

Configuration* theConfiguration()
{
    return g_configuration;
}

// Stores the pointer and takes no ownership: the object must outlive its use through
// theConfiguration(), and null may be set to withdraw it.
void setTheConfiguration(Configuration* configuration)
{
    g_configuration = configuration;
}

// To handle a unit change that comes from the settings file, the reloader has to be installed
// before the load. Null restores the Resources route.
void setUnitSystemReloader(UnitSystemReloader reloader)
{
    g_unitReloader = reloader;
}

// Missing stands for any failure to open the file, not just an absent one; Corrupt means it opened
// but its record was refused.
ConfigLoadResult loadConfiguration(Configuration& configuration, const std::string& path)
{
    CBinFile file;
    if (!file.open(path, CBinFile::modeRead))
        return ConfigLoadResult::Missing;
    bool ok = configuration.read(file);
    file.close();
    // Settings of earlier runs hold the default interval as it was before the playback rule
    // (0.0333): it goes through the rule as Options > Playback sends what it stores.
    if (ok)
        configuration.playbackInterval = playbackoptions::stepForInterval(configuration.playbackInterval).interval;
    // The log lines were written inside read(), so they show the interval as stored, not as
    // adjusted above.
    return ok ? ConfigLoadResult::Loaded : ConfigLoadResult::Corrupt;
}

// False means the defaults are in place. A missing file is passed over silently, as on a first
// start, while a refused one is reported. The reset is needed in that case because the failed read
// may have filled part of the object.
bool loadConfigurationOrDefaults(Configuration& configuration, const std::string& path)
{
    ConfigLoadResult result = loadConfiguration(configuration, path);
    if (result == ConfigLoadResult::Loaded)
        return true;
    if (result == ConfigLoadResult::Corrupt)
        showMessage("Configuration information corrupt! Reverting to defaults.");
    configuration.setDefaults();
    // Must come after setDefaults, which assigns every member anew and would overwrite it.
    configuration.currentMode = 1;
    return false;
}

bool saveConfiguration(Configuration& configuration, const std::string& path)
{
    // The settings are put together in memory and replace the old file in one step, so that a
    // failure while writing leaves the previous settings whole.
    CBinFile memory;
    memory.openMemory();
    // No message here, since write() has shown one where needed. The target file has not been
    // opened yet at this point.
    if (!configuration.write(memory))
        return false;
    platform::AtomicFile file(path);
    if (!file.isOpen()) {
        showMessageKey("ErConfigFileNotFoundMsg");
        return false;
    }
    const std::vector<char>& bytes = memory.memory();
    // The order of the tests matters: when the write fails, commit is not reached and the previous
    // settings file stays in place.
    if (!file.write(bytes.data(), bytes.size()) || !file.commit()) {
        showMessageKey("ErWritingConfigFile");
        return false;
    }
    return true;
}
