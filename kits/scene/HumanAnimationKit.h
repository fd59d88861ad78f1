#pragma once
// Shows one of several prepared nodes according to the global time: a playback window hands it
// one node per stretch of time and the times at which the next stretch takes over, so an object
// that takes part in several events is shown from the event that owns the current moment.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <vector>

class IntegerIntervalEngine;

class HumanAnimationKit : public SoBaseKit {
    SO_KIT_HEADER(HumanAnimationKit);
    SO_KIT_CATALOG_ENTRY_HEADER(hakMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(hakSwapSep);

public:
    static void initClass();
    // Empty (the kit the type system makes when it reads or copies a scene).
    HumanAnimationKit();
    // Shows the node always.
    explicit HumanAnimationKit(SoNode* node);
    // n nodes; times[k] is the time at which node k + 1 takes over from node k (n - 1 of them).
    // Before the first boundary node 0 shows, after the last node n - 1.
    HumanAnimationKit(const float* times, SoNode* const* nodes, int count);

    // The engine that switches the nodes; null for the one-node and empty kits. The kit holds no
    // reference: the connection to the switch keeps it.
    IntegerIntervalEngine* intervalEngine();

protected:
    ~HumanAnimationKit() override;
    // A copy switches by the time with boundaries of its own (connections are not copied).
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    void build();
    // A new engine with these boundaries, driven by the global time, drives the switch.
    void followTime(const std::vector<float>& boundaries);
};
