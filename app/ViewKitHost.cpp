#include "app/ViewKitHost.h"

#include "app/CVELDRADoc.h"
#include "model/EnvironmentHolder.h"
#include "model/EnvironmentModel.h"
#include "model/VehicleBodyShape.h"

#include <cstdio>

ViewKitHost::~ViewKitHost()
{
    if (installed_ && &kitHost() == this)
        setKitHost(nullptr);
}

void ViewKitHost::install()
{
    setKitHost(this);
    installed_ = true;
}

void ViewKitHost::errorConsole(const std::string& text)
{
    console_.push_back(text);
    if (showErrorConsole)
        showErrorConsole(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

float ViewKitHost::groundHeightAt(float x, float y) const
{
    if (!document_)
        return 0.0f;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    if (!holder || !holder->model())
        return 0.0f;
    return holder->model()->groundHeightAt(x, y);
}

int ViewKitHost::environmentTerrainMode() const
{
    if (!document_)
        return 0;
    auto* holder = document_->caseFile().sectionAs<EnvironmentHolder>(CaseSection::Environment);
    return holder && holder->model() ? holder->model()->info().terrain.type : 0;
}

int ViewKitHost::fitVehicleAttitude(bool isTrailer, const float* hitch, const float* connection, int axles,
                                    const float* ground, const float* radius, const float* x, const float* y,
                                    const float* z, float& height, float& roll, float& pitch) const
{
    if (!document_) {
        height = roll = pitch = 0;
        return -1;
    }
    // A trailer is fitted against its hitch height and its own connection point.
    static const float origin[3] = {0, 0, 0};
    const float* reference = isTrailer && connection ? connection : origin;
    const float hitchHeight = isTrailer && hitch ? hitch[2] : 0.0f;
    return computeVehicleAttitude(isTrailer ? 1 : 0, hitchHeight, reference, axles, ground, radius, x, y, z, height,
                                  roll, pitch);
}
