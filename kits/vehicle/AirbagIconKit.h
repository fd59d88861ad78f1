#pragma once
// The equipment icon of an airbag: a sphere for the driver's airbag, a cylinder for a
// passenger's, sized by the airbag entry.
#include "kits/display/PickableObjectKit.h"

class AirbagIconKit : public PickableObjectKit {
    SO_KIT_HEADER(AirbagIconKit);

public:
    static void initClass();
    AirbagIconKit();
    explicit AirbagIconKit(bool isDriver);

    // Radius of the sphere or cylinder.
    void setRadius(float radius);
    // Height of the passenger form's cylinder; the driver form ignores it.
    void setLength(float length);
    bool isDriver() const { return driver_; }

protected:
    ~AirbagIconKit() override;
    SbBool readInstance(SoInput* in, unsigned short flags) override;
    void copyContents(const SoFieldContainer* from, SbBool copyConnections) override;

private:
    SoNode* bag();
    bool driver_ = true;
};
