// The advanced power controls of the operating modes: their bounds from the hardware's limits, their
// refresh, their reset, and the Eco presets.
#include "OcModelHandler.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// The hardware's floats as whole numbers: dropping the fraction, or rounding to the nearest first. A
// value without a whole-number meaning (NaN, out of range) gives 0 rather than undefined behaviour.
int truncated(float value)
{
    // The largest int has no exact float and rounds up to 2147483648, which no longer fits. Hence
    // >= and not >: a float equal to that bound would already overflow the cast.
    if (!std::isfinite(value) || std::fabs(value) >= float(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(value);
}

// 87.5 gives 88 here and 87 in truncated(). NaN and infinity pass through std::round() unchanged
// and are caught by the check in truncated().
int rounded(float value)
{
    return truncated(std::round(value));
}

// What each power or current control reads from the power-monitor record: its limit in force, its
// ceiling, the maker's spec value, and which of the five cached limits it is.
struct LimitControl {
    // Apart from `id` and `limit`, the members are positions in the values of the power-monitor
    // record, not the values themselves; they have to be looked up in a block that was read.
    int id;
    OcModelHandler::Limit limit;
    int inForce;
    int ceiling;
    int spec;
};

// In the order the lists show them (the CPU currents before the SOC ones).
constexpr LimitControl kLimitControls[] = {
    { 3009, OcModelHandler::Ppt, PM_PPT_LIMIT, PM_PPT_CEILING, PM_SPEC_PPT },
    { 3010, OcModelHandler::Tdc, PM_TDC_LIMIT, PM_TDC_CEILING, PM_SPEC_TDC },
    { 3011, OcModelHandler::Edc, PM_EDC_LIMIT, PM_EDC_CEILING, PM_SPEC_EDC },
    { 3012, OcModelHandler::Tdc, PM_TDC_LIMIT, PM_TDC_CEILING, PM_SPEC_TDC },
    { 3014, OcModelHandler::Edc, PM_EDC_LIMIT, PM_EDC_CEILING, PM_SPEC_EDC },
    { 3013, OcModelHandler::SocTdc, PM_SOC_TDC_LIMIT, PM_SOC_TDC_CEILING, PM_SPEC_SOC_TDC },
    { 3015, OcModelHandler::SocEdc, PM_SOC_EDC_LIMIT, PM_SOC_EDC_CEILING, PM_SPEC_SOC_EDC },
};

// The null result doubles as the test whether an id is a power or current limit at all;
// readControlValue() and effectiveLimitOf() both use it so.
const LimitControl* limitControl(int id)
{
    for (const LimitControl& control : kLimitControls)
        if (control.id == id)
            return &control;
    return nullptr;
}

// Ceilings of the five cached limits, in their order.
constexpr int kCeilings[]
    = { PM_PPT_CEILING, PM_TDC_CEILING, PM_EDC_CEILING, PM_SOC_TDC_CEILING, PM_SOC_EDC_CEILING };
// Has to keep the order of the ceilings above, because buildAdvancedModels() uses one index for
// both tables and for the cached limits.
constexpr int kSpecValues[] = { PM_SPEC_PPT, PM_SPEC_TDC, PM_SPEC_EDC, PM_SPEC_SOC_TDC, PM_SPEC_SOC_EDC };

// The masked bits are compared as a whole, so any other value, including 0 for no preset, is false
// and shows as 65 W.
bool isEco105(int word)
{
    return (word & OC_MODE_ECO_MASK) == 0x20;
}

QString presetText(bool is105)
{
    return is105 ? QStringLiteral("105 W") : QStringLiteral("65 W");
}

} // namespace

// Fills the two sets of limits the rest works with: the board's own, and the effective ones capped
// by the platform's ceiling. If the board's limits can't be read, both keep what they held.
void OcModelHandler::updateLimitCache(const PowerMonitorBlock& block)
{
    QbxLimits cached;
    if (m_c.accessor->getCachedCpuLimits(cached) != 0)
        return;
    // The order has to be that of the Limit values, which index this array everywhere else.
    m_boardLimits = { cached.pptW, cached.tdcA, cached.edcA, cached.tdcSocA, cached.edcSocA };
    // Without SOC limits the loop ends before SocTdc and covers only PPT, TDC and EDC.
    const int count = hasSocLimits() ? LimitCount : SocTdc;
    for (int i = 0; i < count; ++i) {
        const int ceiling = truncated(block.values[kCeilings[i]]);
        // A board limit of 0 means none was given. With a ceiling of 142, a board value of 0 makes
        // both limits 142; 200 stays 200 for the board but becomes 142 as the effective limit; 120
        // stays 120 in both.
        if (m_boardLimits[i] == 0)
            m_boardLimits[i] = ceiling;
        m_effectiveLimits[i] = m_boardLimits[i] > ceiling ? ceiling : m_boardLimits[i];
    }
}

AdvancedOcModel* OcModelHandler::newControl(int id, int controlType)
{
    QStringList texts;
    if (controlType == AdvancedOcModel::kSwitch)
        texts = { QStringLiteral("65 W"), QStringLiteral("105 W") };
    auto* control = new AdvancedOcModel(controlType, texts);
    control->setIConfigID(id);
    return control;
}

void OcModelHandler::connectControl(AdvancedOcModel* control)
{
    connect(control, &AdvancedOcModel::compValChanged, m_pModel, &OcModel::handleCompValChanged);
    connect(control, &AdvancedOcModel::compTouched, this, &OcModelHandler::handleCompTouched);
}

// Creates the controls of each mode from one reading of the hardware. A limit gets three separate
// controls, for Valmor Spec, QBX and QBX Advanced, because their bounds and chosen values differ;
// overrides, scalar and optimizers exist for QBX Advanced only.
void OcModelHandler::buildAdvancedModels()
{
    const SDKAccessor& sdk = *m_c.accessor;
    // The limit cache also serves the Default writes, which every processor with modes has; so it is
    // filled before the question whether the advanced controls exist at all.
    PowerMonitorBlock block {};
    if (sdk.getPowerMonitorDetails(block) == 0)
        updateLimitCache(block);
    bool qbx = false;
    if (sdk.isQbxSupported(qbx, 0) != 0 || !qbx)
        return;

    // Points into the local block. If the read above failed, the block is still zeroed, and limits
    // in force and ceilings come out as 0.
    const float* f = block.values;
    const bool soc = hasSocLimits();
    const int current = m_pModel->currentMode();
    ComponentDetails details {};
    int scale = 1;
    const bool specTunable
        = sdk.getComponentDetails(OcModel::kSpec, details, scale) == 0 && details.isTunable;

    // Bounds of the Valmor Spec and QBX copies, per cached limit. The SOC pair exists on its families only.
    int specMin[LimitCount] {};
    int specMax[LimitCount] {};
    int qbxMin[LimitCount] {};
    const int count = soc ? LimitCount : SocTdc;
    // Without a tunable Valmor Spec, QBX starts at half the ceiling, fraction dropped: 95 gives
    // 47. The listed processor types start PPT at 35 instead. The Spec bounds stay 0, and those
    // controls are hidden below.
    if (!specTunable) {
        switch (m_iProcessorType) {
        case 15:
        case 16:
        case 17:
        case 20:
        case 21:
        case 22:
            qbxMin[Ppt] = 35;
            break;
        default:
            qbxMin[Ppt] = truncated(0.5f * f[PM_PPT_CEILING]);
            break;
        }
        for (int i = Tdc; i < LimitCount; ++i)
            qbxMin[i] = truncated(0.5f * f[kCeilings[i]]);
    } else {
        specMin[Ppt] = 35;
        for (int i = Tdc; i < count; ++i)
            specMin[i] = rounded(0.5f * f[kCeilings[i]]);
        // A spec PPT at the platform ceiling leaves no room above it for QBX unless the range is split.
        const bool specAtCeiling = rounded(f[PM_SPEC_PPT]) == rounded(f[PM_PPT_CEILING]);
        for (int i = 0; i < count; ++i) {
            // Normally QBX begins one above the spec value: a spec of 105 gives Spec up to 105 and
            // QBX from 106. With spec and ceiling both 142, Spec ends at 141; QBX then starts at
            // 142 if the board limit is 142 too, and at 143 if the board allows more. The PPT
            // alone decides which way is used for all limits.
            if (specAtCeiling) {
                specMax[i] = rounded(f[kSpecValues[i]]) - 1;
                qbxMin[i] = m_boardLimits[i] == rounded(f[kCeilings[i]]) ? m_boardLimits[i] : specMax[i] + 2;
            } else {
                specMax[i] = rounded(f[kSpecValues[i]]);
                qbxMin[i] = specMax[i] + 1;
            }
        }
    }

    const auto shownOrTunable = [&](int id, ComponentDetails& d) {
        // Cleared for each id, because the caller reuses one variable and a failed query could
        // otherwise leave the previous control's bounds in it.
        d = {};
        return sdk.getComponentDetails(id, d, scale) == 0 && (d.isSupported || d.isTunable);
    };
    const auto addTo = [this](int mode, AdvancedOcModel* control) {
        // The text is set before the control is connected and added, so it joins the model with
        // its value already formatted for the locale.
        control->setStrCompCurrentVal(QLocale().toString(control->getVarCompCurrentVal().toInt()));
        connectControl(control);
        m_pModel->addControl(mode, control);
    };

    for (const LimitControl& limit : kLimitControls) {
        // The SOC currents are limited by the board only on their families; elsewhere their bounds are
        // 0 and a control would write 0 A.
        if ((limit.id == 3013 || limit.id == 3015) && !soc)
            continue;
        if (!shownOrTunable(limit.id, details))
            continue;
        const int inForce = truncated(f[limit.inForce]);
        const int board = m_boardLimits[limit.limit];

        AdvancedOcModel* spec = newControl(limit.id);
        spec->setBCompSupported(specTunable);
        spec->setBCompVisible(specTunable);
        spec->setICompMinimumVal(specMin[limit.limit]);
        spec->setICompMaximumVal(specMax[limit.limit]);
        spec->setVarCompCurrentVal(specMax[limit.limit]);
        // While the mode is in force, the chosen value starts at what the hardware runs; otherwise
        // at the maximum. The two copies below do the same with the board's limit, so opening the
        // page doesn't by itself look like a change.
        spec->setVarCompTuningVal(current == OcModel::kSpec ? inForce : specMax[limit.limit]);
        spec->setBBIOSImpl(details.isTunable != 0);

        ComponentDetails second {};
        const bool secondTunable = sdk.getComponentDetails(limit.id, second, scale) == 0 && second.isTunable;
        AdvancedOcModel* qbxControl = newControl(limit.id);
        qbxControl->setBCompSupported(true);
        qbxControl->setBCompVisible(true);
        qbxControl->setICompMinimumVal(qbxMin[limit.limit]);
        // The board's limit is used uncapped, so the range can reach beyond the platform's
        // ceiling; the capped one serves Default.
        qbxControl->setICompMaximumVal(board);
        qbxControl->setVarCompCurrentVal(inForce);
        qbxControl->setVarCompTuningVal(current == OcModel::kQbx ? inForce : board);
        qbxControl->setBBIOSImpl(secondTunable);

        AdvancedOcModel* advanced = newControl(limit.id);
        advanced->setBCompSupported(true);
        advanced->setBCompVisible(true);
        advanced->setICompMinimumVal(qbxMin[limit.limit]);
        advanced->setICompMaximumVal(board);
        advanced->setVarCompCurrentVal(inForce);
        advanced->setVarCompTuningVal(current == OcModel::kQbxAdvanced ? inForce : board);
        advanced->setBBIOSImpl(secondTunable);

        addTo(OcModel::kSpec, spec);
        addTo(OcModel::kQbx, qbxControl);
        addTo(OcModel::kQbxAdvanced, advanced);
        telemetryTunable(limit.id);
    }

    // Boost overrides and the scalar: the value in force, and in the other modes the neutral value.
    for (int id : { 3017, 3018, 3019 }) {
        if (!shownOrTunable(id, details))
            continue;
        int value = 0;
        if (sdk.getValueByID(id, value) != 0)
            value = 0;
        AdvancedOcModel* control = newControl(id);
        bool supported = details.isTunable != 0;
        bool visible = supported;
        int neutral = details.maximum;
        // The CPU override is shown even where it can't be tuned, and its neutral value is 100 and
        // not the maximum, in line with selectedValue() and resetModeTuningValues().
        if (id == 3017) {
            ComponentDetails second {};
            supported = sdk.getComponentDetails(id, second, scale) == 0 && second.isTunable;
            visible = true;
            neutral = 100;
        }
        control->setBCompSupported(supported);
        control->setBCompVisible(visible);
        control->setICompMinimumVal(details.minimum);
        control->setICompMaximumVal(details.maximum);
        control->setICompStepSize(details.step);
        control->setVarCompCurrentVal(value);
        control->setVarCompTuningVal(current == OcModel::kQbxAdvanced ? value : neutral);
        control->setBBIOSImpl(details.isTunable != 0);
        addTo(OcModel::kQbxAdvanced, control);
        if (visible)
            telemetryTunable(id);
        else
            telemetryFlag(id, 1);
    }

    // One frequency optimizer per active CCD, named with the CCD's index.
    if (shownOrTunable(3020, details)) {
        bool built = false;
        int ccds = 0;
        sdk.getCCDCount(ccds);
        for (int ccd = 0; ccd < ccds; ++ccd) {
            // The second field tells the call which CCD to read; the first receives the value.
            ListValue value { 0, ccd };
            // A CCD that is switched off, or whose value can't be read, gets no control. The index
            // in the name is the hardware's, so with only CCD 1 active the single control is
            // numbered 1.
            if (!isCcdActive(ccd) || sdk.getListValueByID(3020, value) != 0)
                continue;
            AdvancedOcModel* control = newControl(3020);
            const QString suffix = QLatin1Char(' ') + QString::number(ccd);
            control->setStrCompName(control->getStrCompName() + suffix);
            control->setStrCompTooltip(control->getStrCompTooltip() + suffix);
            control->setICCDIndex(ccd);
            control->setBCompVisible(true);
            control->setICompMinimumVal(details.minimum);
            control->setICompMaximumVal(details.maximum);
            control->setBCompSupported(true);
            control->setBBIOSImpl(details.isTunable != 0);
            control->setVarCompCurrentVal(value.first);
            control->setVarCompTuningVal(current == OcModel::kQbxAdvanced ? value.first : 100);
            addTo(OcModel::kQbxAdvanced, control);
            built = true;
        }
        if (built)
            telemetryTunable(3020);
    }

    // Eco Mode's power preset, where the processor offers a choice of presets.
    details = {};
    if (isEcoPresetFamily() && sdk.getComponentDetails(OcModel::kEco, details, scale) == 0
        && details.isTunable && details.valueCount >= 3) {
        // From here on readControlValue() reads the preset and addValueRows() offers a change of
        // it; without the flag both leave it out.
        m_pModel->setEcoPresetFlag(true);
        int word = 0;
        sdk.getCurrentOCMode(kModeId, word);
        AdvancedOcModel* preset = newControl(3016, AdvancedOcModel::kSwitch);
        preset->setBCompSupported(true);
        preset->setBCompVisible(true);
        preset->setBBIOSImpl(true);
        preset->setVarCompCurrentVal(isEco105(word));
        preset->setVarCompTuningVal(isEco105(word));
        // Not done through addTo(), which would show the bool as a number; the text has to be "65
        // W" or "105 W".
        connectControl(preset);
        preset->setStrCompCurrentVal(presetText(isEco105(word)));
        m_pModel->addControl(OcModel::kEco, preset);
        telemetryTunable(3016);
    }
}

// Asks in one of two ways. If 7004 reads as anything but 0, the list of enabled CCDs for that
// value decides; otherwise, or if that read fails, the CCD is active when its core mask isn't
// empty. A failure of the deciding call counts as inactive.
bool OcModelHandler::isCcdActive(int ccd) const
{
    const SDKAccessor& sdk = *m_c.accessor;
    int lcm = 0;
    if (sdk.getValueByID(7004, lcm) == 0 && lcm != 0) {
        QList<int> enabled;
        bool applies = false;
        return sdk.getEnabledCCDList(lcm, enabled, applies) == 0 && enabled.contains(ccd);
    }
    int mask = 0;
    return sdk.getCurrentCoreOrientation(mask, ccd, 0) == 0 && mask != 0;
}

QList<int> OcModelHandler::getActiveCcdList() const
{
    QList<int> active;
    int ccds = 0;
    m_c.accessor->getCCDCount(ccds);
    for (int ccd = 0; ccd < ccds; ++ccd)
        if (isCcdActive(ccd))
            active.append(ccd);
    return active;
}

// Fetches what is in force for one control and touches `value` only when it returns true. Limits
// come from the block and the preset from the mode word, both read once by the caller; a null
// pointer means that source is not available, and its controls are skipped.
bool OcModelHandler::readControlValue(
    const AdvancedOcModel* control, const PowerMonitorBlock* block, const int* word, QVariant& value) const
{
    const int id = control->getIConfigID();
    if (const LimitControl* limit = limitControl(id)) {
        if (!block)
            return false;
        value = truncated(block->values[limit->inForce]);
        return true;
    }
    switch (id) {
    case 3017:
    case 3018:
    case 3019: {
        int read = 0;
        if (m_c.accessor->getValueByID(id, read) != 0)
            return false;
        value = read;
        return true;
    }
    case 3020: {
        ListValue read { 0, control->getICCDIndex() };
        if (m_c.accessor->getListValueByID(3020, read) != 0)
            return false;
        value = read.first;
        return true;
    }
    case 3016:
        if (!m_pModel->ecoPresetFlag() || !word)
            return false;
        value = isEco105(*word);
        return true;
    default:
        return false;
    }
}

// Copies the values in force into the controls of a mode: as current values for the display, or
// with `toTuning` as the chosen values. A control that can't be read keeps what it had.
void OcModelHandler::refreshModeComponents(
    int mode, const PowerMonitorBlock* block, const int* word, bool toTuning)
{
    for (AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
        QVariant value;
        if (!readControlValue(control, block, word, value))
            continue;
        if (toTuning) {
            control->setVarCompTuningVal(value);
            continue;
        }
        control->setVarCompCurrentVal(value);
        const QString text = control->getIConfigID() == 3016 ? presetText(value.toBool())
                                                             : QLocale().toString(value.toInt());
        // Written only on a change: the refresh runs on every tick.
        if (text != control->getStrCompCurrentVal())
            control->setStrCompCurrentVal(text);
    }
}

// Puts the chosen values back to their starting point; the values in force are not touched.
// `c_iExceptMode` is spared only when `c_bAll` is false.
void OcModelHandler::resetModeTuningValues(const bool& c_bAll, const int& c_iExceptMode)
{
    if (!m_pModel)
        return;
    for (int mode : { OcModel::kEco, OcModel::kSpec, OcModel::kQbx, OcModel::kQbxAdvanced }) {
        if (!c_bAll && mode == c_iExceptMode)
            continue;
        for (AdvancedOcModel* control : m_pModel->controlsOf(mode)) {
            switch (control->getIConfigID()) {
            case 3016:
                control->setVarCompTuningVal(false);
                break;
            case 3017:
                control->setVarCompTuningVal(100);
                break;
            default:
                // For a limit this is the most the mode allows, the same value the basic view
                // would apply.
                control->setVarCompTuningVal(control->getICompMaximumVal());
                break;
            }
        }
    }
}

int OcModelHandler::effectiveLimitOf(int id) const
{
    // An id that is no limit gets a value no control will hold, so comparisons with the defaults
    // fail for it instead of matching by chance.
    const LimitControl* limit = limitControl(id);
    return limit ? m_effectiveLimits[limit->limit] : std::numeric_limits<int>::min();
}

// ---------------------------------------------------------------------------------------------------------
// Eco presets

void OcModelHandler::loadEcoPresets()
{
    // A preset for which no record arrives keeps its map as it was, so an empty map means that it
    // was never delivered.
    std::vector<EcoPresetRecord> records;
    m_c.accessor->getScaledLimitRecords(records);
    for (const EcoPresetRecord& record : records) {
        // Copies: the record is packed, its fields cannot be bound to references.
        const int kind = record.kind;
        // The numbers are stored as they come, whatever unit the field names suggest.
        // matchEcoPreset() compares them with watts and amperes, so the accessor has to deliver
        // them already scaled.
        const int ppt = static_cast<int>(record.pptMw);
        const int tdc = static_cast<int>(record.tdcMa);
        const int edc = static_cast<int>(record.edcMa);
        QMap<int, int>* map = kind == 1 ? &m_mapEcoPreset65W : kind == 2 ? &m_mapEcoPreset105W : nullptr;
        if (!map)
            continue;
        // Of two records of the same kind the later one replaces the earlier; other kinds are
        // passed over.
        map->clear();
        map->insert(3009, ppt);
        map->insert(3010, tdc);
        map->insert(3011, edc);
    }
}

// Returns 1 for 65 W, 2 for 105 W and 0 for no match. All three limits have to agree exactly, and
// if both presets held the same numbers the first would win.
int OcModelHandler::matchEcoPreset(int pptW, int tdcA, int edcA) const
{
    const auto matches = [&](const QMap<int, int>& map) {
        // The check for an empty map is needed because value() falls back to 0: a preset never
        // loaded would otherwise match 0, 0, 0, which exceptionFor() passes when the controls are
        // missing.
        return !map.isEmpty() && map.value(3009, 0) == pptW && map.value(3010, 0) == tdcA
            && map.value(3011, 0) == edcA;
    };
    if (matches(m_mapEcoPreset65W))
        return 1;
    if (matches(m_mapEcoPreset105W))
        return 2;
    return 0;
}

// Writes the preset's three limits as ordinary values and leaves 3016 alone, so the limits apply
// without Eco Mode being switched on. A preset of 0, or one that was never loaded, writes nothing.
void OcModelHandler::applyEcoPreset(int preset)
{
    const QMap<int, int>* map = preset == 1 ? &m_mapEcoPreset65W
        : preset == 2                       ? &m_mapEcoPreset105W
                                            : nullptr;
    if (!map || map->isEmpty())
        return;
    const int target = settingTarget();
    for (int id : { 3009, 3010, 3011 })
        m_c.accessor->setValueByID(id, map->value(id, 0), target);
}

// The switch on the page counts only in the advanced view. In the basic view, and where no such
// switch was built, the default preset is used, so the result is 1 or 2 in every case.
int OcModelHandler::getSelectedEcoPreset() const
{
    if (m_pModel && m_pModel->advancedView()) {
        for (const AdvancedOcModel* control : m_pModel->controlsOf(OcModel::kEco))
            if (control->getIConfigID() == 3016)
                return control->getVarCompTuningVal().toBool() ? 2 : 1;
    }
    return m_bDefaultEcoPreset105W ? 2 : 1;
}
