#pragma once
// The environment section of a case or database file: full (the model) or light (the name).
#include "foundation/CaseFile.h"

#include <cstdint>
#include <memory>

class CBinFile;
class EnvironmentModel;

constexpr int32_t kEnvironmentSectionTag = 1003;

class EnvironmentHolder : public CaseSectionOwner {
public:
    explicit EnvironmentHolder(bool light);
    ~EnvironmentHolder() override;
    EnvironmentHolder(const EnvironmentHolder&) = delete;
    EnvironmentHolder& operator=(const EnvironmentHolder&) = delete;

    bool isFull() const { return full_ != 0; }
    const char* name() const;
    // The name of a light holder (at most 30 characters).
    void setLightName(const char* name);
    uint8_t loadedFlag() const { return loaded_; }
    void setLoadedFlag(uint8_t loaded) { loaded_ = loaded; }
    EnvironmentModel* model() { return model_.get(); }
    // Replaces the model of a full holder (taking an environment from a database).
    void setModel(std::unique_ptr<EnvironmentModel> model);
    // Gives up the model of a full holder (an environment read on its own, to be installed in
    // another holder once it is whole); the holder is left without one.
    std::unique_ptr<EnvironmentModel> takeModel();

    // The section at the current position, full or light. 0 success, negative failure.
    int write(CBinFile& file);
    // The full form into the model; offset -1 reads at the current position. 1 or 0.
    int read(CBinFile& file, int64_t offset, int version);
    // The light form: the name. 1 or 0.
    int readLight(CBinFile& file, int64_t offset);

    // The container's calls: the light form for databases, the full form by the file's version.
    bool readSection(CBinFile& file, int32_t offset, bool database, CaseFile& container) override;
    bool writeSection(CBinFile& file, CaseFile& container) override;
    // The scene of a full holder let go of object by object, with the progress window.
    void release() override;

private:
    int32_t full_;
    char lightName_[31] = {};
    uint8_t loaded_ = 0;
    std::unique_ptr<EnvironmentModel> model_;
};

// Makes every container created afterwards keep its environment in an EnvironmentHolder.
void registerEnvironmentSection();
