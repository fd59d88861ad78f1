#pragma once
// The product identity texts: the product name, the version text and the service-pack text
// shown in the window title, the about box and the run stamp of events. The version texts come
// from the program's own version numbers (major.minor.service pack.build) built into it.
#include <string>

class FeatureMgr {
public:
    // The product name and the defaults, then the program's own version numbers.
    FeatureMgr();

    std::string getProductName() const { return productName_; }
    std::string getVersionText() const { return versionText_; }
    std::string getServicePackText() const { return servicePackText_; }

    // Takes the version texts from a version of four numbers "a.b.c.d": "%d.%02d" of a and b,
    // "Service Pack %d" of c. False, with the texts unchanged, when the text is not of that form.
    bool applyVersion(const std::string& fourNumbers);

    static constexpr const char* kProductName = "VELDRA";
    static constexpr const char* kDefaultVersion = "13.0";
    static constexpr const char* kDefaultServicePack = "Service Pack 1";

private:
    std::string productName_ = kProductName;
    std::string versionText_ = kDefaultVersion;
    std::string servicePackText_ = kDefaultServicePack;
};
