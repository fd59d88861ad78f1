#pragma once
// The environment information dialog: name, date and time of the accident above a tab of pages
// (terrain, sky, physical data, location, traffic signals).
// It edits a working copy of the environment's record; OK validates every page in order and only
// then writes the copy back and says whether the terrain or the sky image changed.
#include "environment/CEnvInfoPages.h"
#include "foundation/widgets/CQelDialog.h"
#include "model/records/EnInfo.h"

#include <vector>

class QTabWidget;

class CEnvInfoDlg : public CQelDialog {
    Q_OBJECT
public:
    enum { IDD = 539, IDC_NAME = 4294, IDC_NAME_LABEL = 4293, IDC_DATE = 4296, IDC_DATE_LABEL = 4295,
           IDC_TIME = 4298, IDC_TIME_LABEL = 4297, IDC_TABS = 3870 };
    enum Page { TerrainPage = 0, SkyPage = 1, PhysicalPage = 2, LocationPage = 3, SignalsPage = 4 };

    // record: the environment's own record, written on OK. editExisting: an existing environment
    // (0: a new one, which takes the configuration's defaults). The change flags come preset by
    // the opener and are only ever set.
    CEnvInfoDlg(EnInfo& record, bool editExisting, const EnvironmentInfoServices& services, QWidget* parent = nullptr);

    bool terrainChanged = false;
    bool backgroundChanged = false;

    QTabWidget* tabs() const { return tabs_; }
    CEnvInfoPage* page(int index) const { return pages_[static_cast<size_t>(index)]; }
    const EnInfo& working() const { return working_; }

    void reject() override;

protected:
    bool onOk() override;

private:
    // Adds a page as the next tab; a later page (the traffic signals) comes in the same way.
    void addPage(CEnvInfoPage* page, const char* tabKey);

    EnInfo& record_;
    EnInfo working_;
    bool editExisting_;
    EnvironmentInfoServices services_;
    QTabWidget* tabs_ = nullptr;
    std::vector<CEnvInfoPage*> pages_;
};
