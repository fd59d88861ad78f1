#pragma once
// The belts of one seat: a torso belt and a lap belt (each a BeltKit, each optional).
#include <Inventor/nodekits/SoBaseKit.h>

#include <cstdint>

class BeltKit;
class SoField;
struct BeltKeyStep;
struct BeltSegment;
struct VeBelt;

class BeltSystemKit : public SoBaseKit {
    SO_KIT_HEADER(BeltSystemKit);
    SO_KIT_CATALOG_ENTRY_HEADER(bskMainSep);
    SO_KIT_CATALOG_ENTRY_HEADER(bskTorsoBelt);
    SO_KIT_CATALOG_ENTRY_HEADER(bskLapBelt);

public:
    static void initClass();
    // Both belts (the type system's form).
    BeltSystemKit();
    BeltSystemKit(bool hasTorso, bool hasLap);

    // Shows or hides each existing belt by its flag; a missing belt is made only when its flag
    // is set. Belts are never removed.
    void showBelts(bool hasTorso, bool hasLap);
    // Binds the torso belt, then the lap belt, to the seat's occupant in the event (occupant
    // records: torso then lap); false at the first belt whose seat has no occupant.
    bool setBelts(int seat, const BeltSegment occupantSeat[2], const VeBelt& vehicleSeat, int32_t eventId);
    // 0 torso, any other value lap; a hidden belt counts.
    bool hasBelt(int which);
    BeltKit* belt(int which);

    void appendKey(const BeltKeyStep& step);
    void setTimeRange(float start, float minimum, float maximum);
    void clearKeys();
    void attachSensors();
    void detachSensors();
    // Connects each belt's engine to the field, then stops the belts following the pose.
    void connectToTime(SoField* timeField);

protected:
    ~BeltSystemKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    BeltKit* makeBelt(bool torso);
    // Holds the belts the kit has now and tells each its kind.
    void holdBelts();
    // The belts that exist, torso first.
    int existing(BeltKit* out[2]);
    // The extra reference taken on each belt this kit made.
    BeltKit* held_[2] = {};
};
