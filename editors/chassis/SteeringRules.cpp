/*
 * Edits a steering record as texts, one axle at a time, and builds a new record from them. An axle
 * is loaded on its first visit, where its values are clamped, converted and formatted; from then
 * on its typed texts live beside the loaded ones, and a difference between the two is what marks a
 * field as changed. The caller hands over the shown axle's texts with keep() before showAxle()
 * moves on, and before check() and stored(). The record given to the constructor is never written;
 * stored() returns an altered copy.
 */
#include "editors/chassis/SteeringRules.h"

#include "foundation/FormatText.h"
#include "foundation/MessageBox.h"
#include "foundation/NumericChecks.h"
#include "foundation/Resources.h"
#include "model/records/VeFlag.h"

#include <cmath>
#include <cstdlib>

namespace {

const ResourceNode* steeringEntry(const char* key)
{
    return theResources() ? theResources()->findNode(key) : nullptr;
}

std::string trimmedSteeringText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The whole text a number (blanks around it allowed).
bool steeringNumber(const std::string& text, double& value)
{
    // Only blanks and tabs are trimmed. The number must reach the end of the text, so "12 in" is
    // refused, and so is "1e999", which overflows to infinity. The value may have been written
    // even when the result is false.
    const std::string t = trimmedSteeringText(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

}  // namespace

const std::vector<SteeringField>& steeringFields(bool twoDimensional)
{
    // The order is relied on elsewhere: SteeringLimits fills its lists in it, and
    // clampSteeringRecord picks limits 0 to 7 by position. A field moved here would be clamped
    // there with another field's limits.
    static const std::vector<SteeringField> full = {
        {"SteerSystemGearRatio", &VeSteeringAxle::ratio, true},
        {"SteerColumnFriction", &VeSteeringAxle::columnFriction, false},
        {"SteerColumnInertia", &VeSteeringAxle::columnInertia, false},
        {"SteerColumnStiffness", &VeSteeringAxle::column, false},
        {"SteerLinkageMass", &VeSteeringAxle::linkageMass, false},
        {"SteerLinkageStiffness", &VeSteeringAxle::linkage, false},
        {"SteerLinkageDamping", &VeSteeringAxle::linkageDamping, false},
        {"SteerSystemFrictionLag", &VeSteeringAxle::frictionLag, false},
    };
    // The gear ratio has to stay first, as the reduced list is cut from the front; its index 0 is
    // then the same in both models.
    static const std::vector<SteeringField> reduced(full.begin(), full.begin() + 1);
    return twoDimensional ? reduced : full;
}

std::vector<std::string> steeringLanguageKeys(bool twoDimensional)
{
    std::vector<std::string> keys;
    for (const SteeringField& f : steeringFields(twoDimensional))
        keys.push_back(f.key);
    for (const char* key : {"SteerSystemInfoTitle", "SteerDataAxle1", "SteerDataAxle2", "SteerDataAxle3", "ErBadAxles",
                            "ErAxleLTEZ", "WrSteerAxleShown", "DirtyVehicleSteeringSystem"})
        keys.push_back(key);
    return keys;
}

int offeredSteeringAxles(int numAxles)
{
    // A count above 3 is not cut down to 3 but offers nothing, as 0 does.
    return numAxles >= 1 && numAxles <= 3 ? numAxles : 0;
}

SteeringLimits::SteeringLimits(bool twoDimensional)
{
    for (const SteeringField& f : steeringFields(twoDimensional)) {
        const ResourceNode* entry = steeringEntry(f.key);
        // A field without an entry gets infinite limits, so the clamps leave its numbers as they
        // are and the lists stay in step with the fields.
        lo.push_back(entry ? entry->limits[0].validMin : -HUGE_VALF);
        hi.push_back(entry ? entry->limits[0].validMax : HUGE_VALF);
    }
}

SteeringEditor::SteeringEditor(const VeSteeringSystem& record, bool twoDimensional, int numAxles)
    : record_(record), twoDimensional_(twoDimensional), fields_(steeringFields(twoDimensional))
{
    // The list shows and edits only the axles the vehicle has.
    const int offered = offeredSteeringAxles(numAxles) > 0 ? offeredSteeringAxles(numAxles) : 3;
    // When no axles are offered, all three count as valid here, so a stored axle 2 is kept with a
    // count of 0 but reset to 0 with a count of 2.
    if (record.currentAxle >= 0 && record.currentAxle < offered) {
        shown_ = record.currentAxle;
    } else {
        shown_ = 0;
        axleWasReset_ = true;
    }
    // The shown axle is loaded at once, because keep() fills only as many texts as the axle
    // already has.
    visit(shown_);
}

void SteeringEditor::visit(int axle)
{
    // The checked access throws for an axle outside 0 to 2, before the record's own array is
    // indexed with it.
    AxleState& state = axles_.at(static_cast<size_t>(axle));
    // A second visit must not load again, or it would overwrite what keep() saved for the axle.
    if (state.visited)
        return;
    state.visited = true;
    state.steerable = veFlagSet(record_.axles[axle].isSteerable);
    // Loaded values are held in the valid range (program units) and shown in display units.
    const SteeringLimits limits(twoDimensional_);
    state.loadedTexts.clear();
    for (size_t f = 0; f < fields_.size(); ++f) {
        float v = record_.axles[axle].*(fields_[f].member);
        v = fields_[f].magnitude ? clampMagnitude(v, limits.lo[f], limits.hi[f]) : clampPlain(v, limits.lo[f], limits.hi[f]);
        const ResourceNode* entry = steeringEntry(fields_[f].key);
        const double shown = entry ? entry->convert(v, 1) : v;
        // Trimmed as keep() trims, so padding from the format does not make an untouched field
        // look changed.
        state.loadedTexts.push_back(trimmedSteeringText(
            withoutNegativeZero(formatNumber(entry ? fieldFormat(*entry) : std::string("%g"), shown))));
    }
    state.texts = state.loadedTexts;
}

const std::vector<std::string>& SteeringEditor::texts(int axle)
{
    visit(axle);
    return axles_.at(static_cast<size_t>(axle)).texts;
}

bool SteeringEditor::steerable(int axle)
{
    visit(axle);
    return axles_.at(static_cast<size_t>(axle)).steerable;
}

void SteeringEditor::keep(const std::vector<std::string>& texts, bool steerable)
{
    AxleState& state = axles_.at(static_cast<size_t>(shown_));
    // Texts beyond the axle's fields are ignored, and fields without a given text keep theirs.
    // This writes to shown_, so calling it after showAxle() would put the texts into the wrong
    // axle.
    for (size_t f = 0; f < state.texts.size() && f < texts.size(); ++f)
        state.texts[f] = trimmedSteeringText(texts[f]);
    state.steerable = steerable;
}

void SteeringEditor::showAxle(int axle)
{
    if (axle < 0 || axle > 2)
        return;
    shown_ = axle;
    visit(axle);
}

SteeringEditor::Refusal SteeringEditor::check()
{
    // The shown axle first, then the others in their order.
    std::vector<int> order = {shown_};
    for (int a = 0; a < 3; ++a)
        if (a != shown_)
            order.push_back(a);
    for (int a : order) {
        const AxleState& state = axles_.at(static_cast<size_t>(a));
        // An axle not visited has no texts to index; one that does not steer may hold unfinished
        // input, as its values are not written.
        if (!state.visited || !state.steerable)
            continue;
        for (size_t f = 0; f < fields_.size(); ++f) {
            if (state.texts[f] == state.loadedTexts[f])
                continue;  // as loaded: inside the range
            const ResourceNode* entry = steeringEntry(fields_[f].key);
            double value = 0;
            if (!steeringNumber(state.texts[f], value)) {
                showMessage(formatText(languageText("ErFieldNotANumber"), entry ? entry->text : fields_[f].key,
                                       state.texts[f].substr(0, 40)),
                            MsgButtons::Ok, MsgIcon::Error);
                return {a, static_cast<int>(f)};
            }
            // The range is checked on the typed number in display units. For the gear ratio -20 is
            // checked as 20, so one pair of limits serves both senses of steering.
            if (entry && checkFieldRange(fields_[f].magnitude ? std::fabs(value) : value, *entry))
                return {a, static_cast<int>(f)};
        }
    }
    return {};
}

float SteeringEditor::storedValue(int axle, int field) const
{
    const AxleState& state = axles_.at(static_cast<size_t>(axle));
    const SteeringField& f = fields_.at(static_cast<size_t>(field));
    const float original = record_.axles[axle].*(f.member);
    const ResourceNode* entry = steeringEntry(f.key);
    const size_t i = static_cast<size_t>(field);
    const SteeringLimits limits(twoDimensional_);
    // Reading the text back would lose what the format rounded away: 0.12345 shown as 0.123 would
    // be stored as 0.123.
    if (state.texts[i] == state.loadedTexts[i]) {
        // Unchanged: the value as it was, held in its range.
        return f.magnitude ? clampMagnitude(original, limits.lo[i], limits.hi[i])
                           : clampPlain(original, limits.lo[i], limits.hi[i]);
    }
    double typed = 0;
    if (!steeringNumber(state.texts[i], typed))
        return original;
    if (!entry)
        return static_cast<float>(typed);
    // The limits are converted to display units, the typed number is clamped there, and only the
    // result goes back to program units. With a magnitude range of 1 to 16, a typed -20 becomes
    // -16 before the conversion.
    const float lo = entry->convert(entry->limits[0].validMin, 1), hi = entry->convert(entry->limits[0].validMax, 1);
    const auto shown = static_cast<float>(typed);
    return entry->convert(f.magnitude ? clampMagnitude(shown, lo, hi) : clampPlain(shown, lo, hi), 0);
}

VeSteeringSystem SteeringEditor::stored() const
{
    // Starting from a copy keeps the axles never visited and the members that are not fields.
    VeSteeringSystem result = record_;
    for (int a = 0; a < 3; ++a) {
        const AxleState& state = axles_.at(static_cast<size_t>(a));
        if (!state.visited)
            continue;
        // The slot is touched only when the flag's meaning changes. Switching off 0x12345601 gives
        // 0x12345600.
        const bool wasSteerable = veFlagSet(record_.axles[a].isSteerable);
        // The flag is one byte of its four-byte slot; the other three keep theirs.
        if (state.steerable != wasSteerable)
            result.axles[a].isSteerable = (record_.axles[a].isSteerable & ~0xff) | (state.steerable ? 1 : 0);
        if (!state.steerable)
            continue;  // its values as they were
        for (int f = 0; f < fieldCount(); ++f)
            result.axles[a].*(fields_[static_cast<size_t>(f)].member) = storedValue(a, f);
    }
    result.currentAxle = shown_;
    return result;
}
