#pragma once
// A picture file drawn as an image that fills the view: at every render the image takes the file
// name and twice the client size of the main window's active view, centred. The scene root kit
// draws background pictures itself; it holds bitmap kits without drawing them.
#include <Inventor/nodekits/SoBaseKit.h>
#include <Inventor/nodekits/SoSubKit.h>

#include <string>

class SoAction;

class BitmapKit : public SoBaseKit {
    SO_KIT_HEADER(BitmapKit);
    SO_KIT_CATALOG_ENTRY_HEADER(bkCacheSeparator);
    SO_KIT_CATALOG_ENTRY_HEADER(bkImage);
    SO_KIT_CATALOG_ENTRY_HEADER(bkCallbackNode);

public:
    static void initClass();
    // For the type system: no file, nothing drawn.
    BitmapKit();
    // The view is the render area the kit belongs to (not owned; the size comes from the main
    // window's active view).
    BitmapKit(const char* fileName, void* view);

    const std::string& fileName() const { return fileName_; }
    bool hasFile() const { return hasFile_; }
    void* view() const { return view_; }

    // What the render callback does for a GL render.
    void updateImage();

protected:
    ~BitmapKit() override;

private:
    void build();
    static void renderCallback(void* data, SoAction* action);

    std::string fileName_;
    bool hasFile_ = false;
    void* view_ = nullptr;
};
