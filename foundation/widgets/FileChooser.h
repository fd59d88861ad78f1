#pragma once
// A file chosen in a file dialog: Qt's own dialog (the same on every desktop, and driven by the
// tests like any other window), opening an existing file or naming one to save.
#include <string>

class QWidget;

struct FileRequest {
    std::string title;
    std::string folder;
    std::string currentName;
    std::string filters;  // "Text (*.a);;All Files (*.*)"
    std::string defaultSuffix;
    bool save = false;
};

// The chosen path, or empty after Cancel.
std::string chooseFile(QWidget* parent, const FileRequest& request);
