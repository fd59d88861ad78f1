#pragma once
// The dialogs of the results subsystem that the shell's commands open (the shell's own layers
// bring them: app/ResultDialogLayer, app/VariableOutputDialogs, app/PlaybackCameraDialogs).
#include <cstdint>
#include <string>

class CalcManager;
class CalcNode;
class PlVariableList;
class PlayPrevNode;
class QWidget;
class ResultWindowTitles;

// Opens the result window of a report kind for the event with the title as its caption
// (modeless; it registers itself with the view). False when no window could be made.
class ReportWindowDialog {
public:
    virtual ~ReportWindowDialog() = default;
    virtual bool openReportWindow(QWidget* parent, int kind, CalcNode& event, const std::string& title) = 0;
};

// What the new-result-window dialog is given and gives back.
struct PreviewWindowRequest {
    // Edit mode: the window's node and its name (only the name can change).
    PlayPrevNode* editNode = nullptr;
    std::string name;
    bool damageStudioAvailable = false;
    // New mode, after OK: the kind (-1 none), the event, the title and its report-type part.
    int32_t kind = -1;
    int32_t eventId = -1;
    std::string title;
    std::string reportType;
};

// The new-result-window dialog over the case's events and the open windows' titles; in edit
// mode (request.editNode set) it changes the name only.
class PreviewWindowDialog {
public:
    virtual ~PreviewWindowDialog() = default;
    virtual bool previewWindow(QWidget* parent, CalcManager* events, const ResultWindowTitles& titles,
                               PreviewWindowRequest& request) = 0;
};

// Options > Playback.
class PlaybackOptionsDialog {
public:
    virtual ~PlaybackOptionsDialog() = default;
    virtual bool playbackOptions(QWidget* parent) = 0;
};

// View > Set Camera.
class CameraSetupDialog {
public:
    virtual ~CameraSetupDialog() = default;
    virtual bool cameraSetup(QWidget* parent) = 0;
};

// The custom key-results list of an event object (the variable selection in its key-results
// mode), given the list read from the user's key-results file.
class CustomKeyResultsDialog {
public:
    virtual ~CustomKeyResultsDialog() = default;
    virtual bool customKeyResults(QWidget* parent, CalcNode& event, int32_t objectId, PlVariableList& list) = 0;
};

// File > Export: on OK outputPath names the file written.
class ExportVariablesDialog {
public:
    virtual ~ExportVariablesDialog() = default;
    virtual bool exportVariables(QWidget* parent, std::string& outputPath) = 0;
};
