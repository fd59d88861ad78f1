#pragma once
// The wheels sheet of one vehicle of the current event: blown tires, wheel displacement and
// damage, brake temperatures and failure, and the tire-terrain springs, each page on a working
// copy of its record that reaches the vehicle's record on Apply and OK. The per-wheel pages share
// one frame: the wheel chooser, rows of label, slider and edit box, the values of the wheel shown
// stored before another wheel is shown, and on leaving, Apply and OK a check of every wheel that
// shows the first wheel and row that refuses.
#include "events/driver/FieldRows.h"
#include "events/driver/WheelRules.h"
#include "foundation/widgets/CQelPropertySheet.h"

#include <type_traits>

class CalcNode;
class CTireTerrainPage;
class CWheelsSheet;
class QCheckBox;
class QGroupBox;
class QVBoxLayout;
class VehicleNode;
class WheelChooser;

class CWheelRecordPage : public CQelPropertyPage {
    Q_OBJECT
public:
    CWheelRecordPage(CWheelsSheet& sheet, driver::WheelsPage kind, const std::vector<std::string>& keys,
                     bool withLocation);

    void onInitPage() override;
    void onSetActive() override;
    bool onKillActive() override;
    bool onApply() override;

    WheelChooser* chooser() const { return chooser_; }
    const FieldRows& rows() const { return rows_; }
    driver::WheelPick shownWheel() const { return shown_; }
    // Switched off for good because language entries are missing: nothing is stored or written.
    bool switchedOff() const { return switchedOff_; }

protected:
    virtual void copyIn() = 0;
    virtual void copyOut() = 0;
    virtual driver::WheelPick storedPick() const = 0;
    // The side the record keeps for an axle, the location it keeps for a wheel (0 without).
    virtual int32_t storedSide(int axle) const = 0;
    virtual int32_t storedLocation(int /*axle*/, int /*side*/) const { return 0; }
    virtual void selectInWorking(const driver::WheelPick& pick) = 0;
    // Controls from the working copy at the wheel / controls into it; false when a text is no number.
    virtual void showWheel(const driver::WheelPick& pick) = 0;
    virtual bool storeWheel(const driver::WheelPick& pick) = 0;
    virtual driver::WheelFault sweep() const = 0;

    // The page's layout: the chooser on top, then what the page adds.
    QVBoxLayout* box() const { return box_; }
    void showPick(const driver::WheelPick& pick);
    bool readRows(std::vector<float>& values) const { return rows_.readNumbers(values); }
    void markEdited() { setModified(true); }

    CWheelsSheet& sheet_;
    driver::WheelsPage kind_;
    FieldRows rows_;
    WheelChooser* chooser_;
    QVBoxLayout* box_;
    driver::WheelPick shown_;
    std::vector<std::string> keys_;
    bool switchedOff_ = false;

private:
    void onWheelChosen();
};

// A per-wheel page on a working copy of one record of the vehicle: the copy is taken when the page
// opens and reaches the record on Apply and OK. Records with an inner and an outer tire per wheel
// also keep the tire last chosen on each wheel.
template <typename Record>
class CWheelRecordPageOf : public CWheelRecordPage {
public:
    const Record& working() const { return working_; }

protected:
    CWheelRecordPageOf(CWheelsSheet& sheet, driver::WheelsPage kind, const std::vector<std::string>& keys,
                       Record& target);

    void copyIn() override { working_ = target_; }
    void copyOut() override { target_ = working_; }
    driver::WheelPick storedPick() const override;
    int32_t storedSide(int axle) const override { return working_.axles[axle].selectedSide; }
    int32_t storedLocation(int axle, int side) const override
    {
        if constexpr (kPerTire)
            return working_.axles[axle].sides[side].selectedTire;
        else
            return 0;
    }
    void selectInWorking(const driver::WheelPick& pick) override { driver::selectPick(working_, pick); }

    Record& target_;
    Record working_;

private:
    template <typename R, typename = void>
    struct PerTire : std::false_type {};
    template <typename R>
    struct PerTire<R, std::void_t<decltype(std::declval<R&>().axles[0].sides[0].selectedTire)>> : std::true_type {};
    static constexpr bool kPerTire = PerTire<Record>::value;
};

class CBlowoutPage : public CWheelRecordPageOf<CaBlowOut> {
    Q_OBJECT
public:
    enum { IDD = 164, IDC_BLOWN = 4300, IDC_AUTO = 4301, IDC_FIRST_EDIT = 4302 };
    CBlowoutPage(CWheelsSheet& sheet, CaBlowOut& target);

protected:
    void showWheel(const driver::WheelPick& pick) override;
    bool storeWheel(const driver::WheelPick& pick) override;
    driver::WheelFault sweep() const override;

private:
    void rules();
    QCheckBox* blown_;
    QCheckBox* auto_;
};

class CBrakesPage : public CWheelRecordPageOf<CaBrakeData> {
    Q_OBJECT
public:
    enum { IDD = 166, IDC_FAILED = 4320, IDC_AUTO = 4321, IDC_FIRST_EDIT = 4322 };
    CBrakesPage(CWheelsSheet& sheet, CaBrakeData& target);

protected:
    void showWheel(const driver::WheelPick& pick) override;
    bool storeWheel(const driver::WheelPick& pick) override;
    driver::WheelFault sweep() const override;

private:
    void rules();
    QGroupBox* failure_;
    QCheckBox* failed_;
    QCheckBox* auto_;
};

class CDisplacementPage : public CWheelRecordPageOf<CaWheelDamage> {
    Q_OBJECT
public:
    enum { IDD = 165, IDC_DAMAGED = 4340, IDC_AUTO = 4341, IDC_TORVEX = 4342, IDC_FIRST_EDIT = 4343 };
    CDisplacementPage(CWheelsSheet& sheet, CaWheelDamage& target);

protected:
    void showWheel(const driver::WheelPick& pick) override;
    bool storeWheel(const driver::WheelPick& pick) override;
    driver::WheelFault sweep() const override;

private:
    void rules();
    QCheckBox* damaged_;
    QCheckBox* auto_;
    QCheckBox* torvex_;
    QGroupBox* displacement_;
};

class CWheelsSheet : public CQelPropertySheet {
    Q_OBJECT
public:
    CWheelsSheet(CalcNode& event, const VehicleNode& vehicle, VehicleCalcRecords& records, QWidget* parent = nullptr);

    CalcNode& event() const { return event_; }
    const VehicleNode& vehicle() const { return vehicle_; }
    const CALC_HEADER& header() const;
    int axles() const;
    const std::vector<driver::WheelsPage>& pageKinds() const { return kinds_; }
    CQelPropertyPage* pageOf(driver::WheelsPage kind) const;
    // Whether a record of the vehicle now differs from what it held when the sheet opened.
    bool recordsChanged() const;
    // The page left last, for the next opening.
    static void rememberPage(driver::WheelsPage kind);
    static std::string rememberedPage();

private:
    CalcNode& event_;
    const VehicleNode& vehicle_;
    VehicleCalcRecords& records_;
    CaBlowOut blowOutBefore_;
    CaWheelDamage damageBefore_;
    CaBrakeData brakesBefore_;
    CaTireTerrainData tireBefore_;
    std::vector<driver::WheelsPage> kinds_;
};

template <typename Record>
CWheelRecordPageOf<Record>::CWheelRecordPageOf(CWheelsSheet& sheet, driver::WheelsPage kind,
                                               const std::vector<std::string>& keys, Record& target)
    : CWheelRecordPage(sheet, kind, keys, kPerTire), target_(target), working_(target)
{
}

template <typename Record>
driver::WheelPick CWheelRecordPageOf<Record>::storedPick() const
{
    return driver::pickOf(working_, sheet_.axles());
}
