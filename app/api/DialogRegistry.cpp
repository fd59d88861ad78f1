#include "app/api/DialogRegistry.h"

#include <algorithm>

namespace {

// The program's layers in the order they were listed, each under its name.
std::vector<std::pair<std::string, DialogLayerMaker>>& programLayers()
{
    static std::vector<std::pair<std::string, DialogLayerMaker>> layers;
    return layers;
}

}  // namespace

DialogRegistry::DialogRegistry() = default;

DialogRegistry::~DialogRegistry()
{
    clear();
}

DialogLayer* DialogRegistry::add(std::unique_ptr<DialogLayer> layer)
{
    if (!layer)
        return nullptr;
    layers_.push_back(std::move(layer));
    return layers_.back().get();
}

void DialogRegistry::clear()
{
    // A layer's windows may ask the registry while they close: each leaves the list first.
    while (!layers_.empty()) {
        std::unique_ptr<DialogLayer> top = std::move(layers_.back());
        layers_.pop_back();
        top.reset();
    }
}

void DialogRegistry::caseClosing()
{
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        (*it)->caseClosing();
}

void DialogRegistry::hideModeToolWindows()
{
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        (*it)->hideModeToolWindows();
}

void addProgramDialogLayer(const std::string& name, DialogLayerMaker maker)
{
    for (auto& entry : programLayers()) {
        if (entry.first == name) {
            entry.second = std::move(maker);
            return;
        }
    }
    programLayers().emplace_back(name, std::move(maker));
}

void removeProgramDialogLayer(const std::string& name)
{
    auto& layers = programLayers();
    layers.erase(std::remove_if(layers.begin(), layers.end(), [&](const auto& entry) { return entry.first == name; }),
                 layers.end());
}

void addProgramDialogLayers(DialogRegistry& registry, ShellServices& shell)
{
    for (const auto& [name, maker] : programLayers())
        if (maker)
            registry.add(maker(shell));
}
