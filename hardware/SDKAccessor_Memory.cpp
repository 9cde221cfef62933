// The memory component IDs (above 8000): one getter and one setter of the wrapper each, plus the few
// rows that combine two reads or translate the value.

#include "SDKAccessor.h"
#include "SDKAccessorValues.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

using namespace sdkvalues;

namespace {

using Sdk = TQ2SDKInterface;

// This index goes last to the clock, profile-applied and CLDO getters in readMemory.
constexpr int kProcessor0 = 0;

// The memory-profile mode word and the option IDs that stand for its values.
constexpr int kXprfOnTheFly = 1;
constexpr int kXprfPersistent = 2;
// This is the fallback for component 8005: writeMemory starts from it and replaces it only for the
// two option IDs below.
constexpr int kXprfOff = 255;
// The same number is also a component ID: readMemory answers 8009 with the number of the active
// profile, while writeMemory compares it with the value written to 8005.
constexpr int kOptionOnTheFly = 8009;
constexpr int kOptionPersistent = 8008;

// Has no body because it is only named inside decltype. Given a setter's member pointer, it
// deduces the type behind the const reference, so each row narrows to exactly what its own setter
// takes and no register width is spelled out in the tables.
template <typename Arg> Arg setterArgument(int (Sdk::*)(const Arg&));

// Hands a whole number to a setter that takes a narrower register value, or refuses it when it does not
// fit that register.
template <auto Setter> int setNarrowed(Sdk& sdk, int id, int value)
{
    using Arg = decltype(setterArgument(Setter));
    // With a uint8_t setter, 200 passes, while 300 gives nothing instead of wrapping to 44.
    const std::optional<Arg> narrowed = fitted<Arg>(value);
    if (!narrowed)
        return refusedWrite("setValueByID", id, value);
    return (sdk.*Setter)(*narrowed);
}

// The getters all fill an int, so a member pointer serves for them. The setters take different
// integer types, so each row stores an instantiation of setNarrowed, which gives them one common
// signature.
struct IntRow {
    int id;
    int (Sdk::*get)(int&);
    int (*set)(Sdk&, int, int); // null: the row cannot be written
};

// Both directions carry a double unchanged, so the wrapper's methods are stored directly. Unlike
// IntRow, the setter must not be null, because writeMemory calls it without a test.
struct DoubleRow {
    int id;
    int (Sdk::*get)(double&);
    int (Sdk::*set)(const double&);
};

// The two sides differ in type: the getter fills a bool, but the setter takes a byte, which
// writeMemory supplies as 1 or 0. Neither pointer may be null.
struct BoolRow {
    int id;
    int (Sdk::*get)(bool&);
    int (Sdk::*set)(const uint8_t&);
};

// clang-format off
const IntRow kIntRows[] = {
    {8017, &Sdk::getUClockValue, nullptr},
    {8036, &Sdk::getMemCtrlTcl, &setNarrowed<&Sdk::setMemCtrlTcl>},
    {8037, &Sdk::getMemCtrlTrp, &setNarrowed<&Sdk::setMemCtrlTrp>},
    {8038, &Sdk::getMemCtrlTrcdrd, &setNarrowed<&Sdk::setMemCtrlTrcdrd>},
    {8039, &Sdk::getMemCtrlTrcdwr, &setNarrowed<&Sdk::setMemCtrlTrcdwr>},
    {8040, &Sdk::getMemCtrlTrc, &setNarrowed<&Sdk::setMemCtrlTrc>},
    {8041, &Sdk::getMemCtrlTras, &setNarrowed<&Sdk::setMemCtrlTras>},
    {8042, &Sdk::getMemCtrlTcwl, &setNarrowed<&Sdk::setMemCtrlTcwl>},
    {8043, &Sdk::getMemCtrlTrfc, &setNarrowed<&Sdk::setMemCtrlTrfc>},
    {8044, &Sdk::getMemCtrlTrfc2, &setNarrowed<&Sdk::setMemCtrlTrfc2>},
    {8045, &Sdk::getMemCtrlTrfc4, &setNarrowed<&Sdk::setMemCtrlTrfc4>},
    {8046, &Sdk::getMemCtrlTfaw, &setNarrowed<&Sdk::setMemCtrlTfaw>},
    {8047, &Sdk::getMemCtrlTrrdS, &setNarrowed<&Sdk::setMemCtrlTrrdS>},
    {8048, &Sdk::getMemCtrlTrrdL, &setNarrowed<&Sdk::setMemCtrlTrrdL>},
    {8049, &Sdk::getMemCtrlTwr, &setNarrowed<&Sdk::setMemCtrlTwr>},
    {8050, &Sdk::getMemCtrlTwtrS, &setNarrowed<&Sdk::setMemCtrlTwtrS>},
    {8051, &Sdk::getMemCtrlTwtrL, &setNarrowed<&Sdk::setMemCtrlTwtrL>},
    {8052, &Sdk::getMemCtrlTCke, &setNarrowed<&Sdk::setMemCtrlTCke>},
    {8053, &Sdk::getMemCtrlTrtp, &setNarrowed<&Sdk::setMemCtrlTrtp>},
    {8054, &Sdk::getMemCtrlTrdrdSc, &setNarrowed<&Sdk::setMemCtrlTrdrdSc>},
    {8055, &Sdk::getMemCtrlTrdrdScL, &setNarrowed<&Sdk::setMemCtrlTrdrdScL>},
    {8056, &Sdk::getMemCtrlTrdrdSd, &setNarrowed<&Sdk::setMemCtrlTrdrdSd>},
    {8057, &Sdk::getMemCtrlTrcpage, &setNarrowed<&Sdk::setMemCtrlTrcpage>},
    {8058, &Sdk::getMemCtrlTrdrdDd, &setNarrowed<&Sdk::setMemCtrlTrdrdDd>},
    {8059, &Sdk::getMemCtrlTwrwrSc, &setNarrowed<&Sdk::setMemCtrlTwrwrSc>},
    {8060, &Sdk::getMemCtrlTwrwrScL, &setNarrowed<&Sdk::setMemCtrlTwrwrScL>},
    {8061, &Sdk::getMemCtrlTwrwrSd, &setNarrowed<&Sdk::setMemCtrlTwrwrSd>},
    {8062, &Sdk::getMemCtrlTwrwrDd, &setNarrowed<&Sdk::setMemCtrlTwrwrDd>},
    {8063, &Sdk::getMemCtrlTrdwr, &setNarrowed<&Sdk::setMemCtrlTrdwr>},
    {8064, &Sdk::getMemCtrlTrcd, &setNarrowed<&Sdk::setMemCtrlTrcd>},
    {8065, &Sdk::getMemCtrlTrfcSb, &setNarrowed<&Sdk::setMemCtrlTrfcSb>},
    {8066, &Sdk::getMemCtrlTwrrd, &setNarrowed<&Sdk::setMemCtrlTwrrd>},
    {8068, &Sdk::getMemCtrlCmd2t, &setNarrowed<&Sdk::setMemCtrlCmd2t>},
    {8069, &Sdk::getMemCtrlGearDownEn, &setNarrowed<&Sdk::setMemCtrlGearDownEn>},
    {8070, &Sdk::getMemCtrlDRAMDataDriveStrength, &setNarrowed<&Sdk::setMemCtrlDRAMDataDriveStrength>},
    {8071, &Sdk::getMemCtrlDRAMDataDriveStrength_PullUp, &setNarrowed<&Sdk::setDRAMDataDriveStrengthPullUp>},
    {8072, &Sdk::getMemCtrlDRAMDataDriveStrength_PullDown, &setNarrowed<&Sdk::setDRAMDataDriveStrengthPullDown>},
    {8074, &Sdk::getMemCtrlPROCDataDriveStrength, &setNarrowed<&Sdk::setMemCtrlPROCDataDriveStrength>},
    {8075, &Sdk::getProcDataDriveStrengthPullUp, &setNarrowed<&Sdk::setProcDataDriveStrengthPullUp>},
    {8076, &Sdk::getProcDataDriveStrengthPullDown, &setNarrowed<&Sdk::setProcDataDriveStrengthPullDown>},
    {8077, &Sdk::getMemCtrlProcODT, &setNarrowed<&Sdk::setMemCtrlProcODT>},
    {8078, &Sdk::getMemCtrlProcODTCA, &setNarrowed<&Sdk::setMemCtrlProcODTCA>},
    {8079, &Sdk::getMemCtrlProcODTCK, &setNarrowed<&Sdk::setMemCtrlProcODTCK>},
    {8080, &Sdk::getMemCtrlProcODTDQ, &setNarrowed<&Sdk::setMemCtrlProcODTDQ>},
    {8081, &Sdk::getMemCtrlProcODTDQS, &setNarrowed<&Sdk::setMemCtrlProcODTDQS>},
    {8082, &Sdk::getMemCtrlProcODT_PullUp, &setNarrowed<&Sdk::setMemCtrlProcODTPullUp>},
    {8083, &Sdk::getMemCtrlProcODT_PullDown, &setNarrowed<&Sdk::setMemCtrlProcODTPullDown>},
    {8085, &Sdk::getMemCtrlRttNom, &setNarrowed<&Sdk::setMemCtrlRttNom>},
    {8086, &Sdk::getMemCtrlRttWR, &setNarrowed<&Sdk::setMemCtrlRttWR>},
    {8087, &Sdk::getMemCtrlRttNomWr, &setNarrowed<&Sdk::setMemCtrlRttNomWr>},
    {8088, &Sdk::getMemCtrlRttNomRd, &setNarrowed<&Sdk::setMemCtrlRttNomRd>},
    {8089, &Sdk::getMemCtrlRttParkDqs, &setNarrowed<&Sdk::setMemCtrlRttParkDqs>},
    {8090, &Sdk::getMemCtrlRttPark, &setNarrowed<&Sdk::setMemCtrlRttPark>},
    {8092, &Sdk::getMemCtrlCsOdtSetup, &setNarrowed<&Sdk::setMemCtrlCsOdtSetup>},
    {8093, &Sdk::getMemCtrlAddrCmdSetup, &setNarrowed<&Sdk::setMemCtrlAddrCmdSetup>},
    {8094, &Sdk::getMemCtrlCkeSetup, &setNarrowed<&Sdk::setMemCtrlCkeSetup>},
    {8096, &Sdk::getMemCtrlCadBusClkDrvStren, &setNarrowed<&Sdk::setMemCtrlCadBusClkDrvStren>},
    {8097, &Sdk::getMemCtrlCadBusAddrCmdDrvStren, &setNarrowed<&Sdk::setMemCtrlCadBusAddrCmdDrvStren>},
    {8098, &Sdk::getMemCtrlCadBusCsOdtCmdDrvStren, &setNarrowed<&Sdk::setMemCtrlCadBusCsOdtCmdDrvStren>},
    {8099, &Sdk::getMemCtrlCadBusCkeDrvStren, &setNarrowed<&Sdk::setMemCtrlCadBusCkeDrvStren>},
    {8100, &Sdk::getProcCSDriveStrength, &setNarrowed<&Sdk::setProcCSDriveStrength>},
    {8101, &Sdk::getProcCKDriveStrength, &setNarrowed<&Sdk::setProcCKDriveStrength>},
    {8103, &Sdk::getVeltoRXData, &setNarrowed<&Sdk::setVeltoRXData>},
    {8104, &Sdk::getVeltoTXData, &setNarrowed<&Sdk::setVeltoTXData>},
    {8105, &Sdk::getVeltoControlLine, &setNarrowed<&Sdk::setVeltoControlLine>},
};

// 8026 to 8029 are left out because they need more than a plain call: rounding or a processor
// index when read, and for VDDG two extra arguments when written. The switches handle them before
// this table is searched.
const DoubleRow kDoubleRows[] = {
    {8020, &Sdk::getMemVDDIO, &Sdk::setMemVDDIO},
    {8021, &Sdk::getMemVDDQ, &Sdk::setMemVDDQ},
    {8022, &Sdk::getMemApuVDDIO, &Sdk::setMemAPUVDDIO},
    {8023, &Sdk::getMemVDD11S3, &Sdk::setMemVDD11S3},
    {8024, &Sdk::getCurrentVDDMisc, &Sdk::setMemVDDMisc},
    {8025, &Sdk::getMemVTT, &Sdk::setMemVTT},
    {8034, &Sdk::getMemCtrlVPP, &Sdk::setMemCtrlVPP},
};

// An ID belongs in one table only. The lookups try whole numbers, then voltages, then switches,
// and the first match wins, so a second row with the same ID would never be reached.
const BoolRow kBoolRows[] = {
    {8016, &Sdk::getUClockMode, &Sdk::setUClockMode},
    {8073, &Sdk::getMemCtrlPowerDownEnable, &Sdk::setMemCtrlPowerDownEnable},
    {8106, &Sdk::getRobustTrainingMode, &Sdk::setRobustTrainingMode},
};
// clang-format on

template <typename Row, std::size_t N> const Row* findRow(const Row (&rows)[N], int id)
{
    // A linear search that takes the first match. The pointer it yields refers to a table with
    // static lifetime, so callers may keep it for as long as they like.
    const auto it
        = std::find_if(std::begin(rows), std::end(rows), [id](const Row& row) { return row.id == id; });
    // The end pointer must not be dereferenced, so a miss becomes null and callers can test the
    // result directly in an if.
    return it != std::end(rows) ? it : nullptr;
}

// The number of the memory profile the persistent mode has in force (byte 0 of the entry whose byte 28 is
// set); false when none is.
bool activeProfileValue(const std::vector<XprfProfileRecord>& profiles, uint8_t& profileValue)
{
    // The first entry in list order with a non-zero flag wins. With an empty list, or none
    // flagged, profileValue keeps what the caller put there.
    for (const XprfProfileRecord& profile : profiles) {
        if (profile.persistentActive != 0) {
            profileValue = profile.profileNumber;
            return true;
        }
    }
    return false;
}

} // namespace

// IDs that need an argument, a comparison or a conversion are handled in the switch, and the rest
// fall through to the tables. An ID found in neither gives kNoReadCase and leaves value untouched.
template <typename T> int SDKAccessor::readMemory(const int& id, T& value) const
{
    Sdk& sdk = *m_sdk;

    switch (id) {
    case 8009: {
        std::vector<XprfProfileRecord> profiles;
        const int status = sdk.readXprfProfileList(profiles);
        uint8_t profileValue = 0;
        // Status 0 does not by itself mean that value was set: when the list was read but no
        // profile is active, the caller's value stays as it was.
        if (status == 0 && activeProfileValue(profiles, profileValue))
            value = fromInt<T>(profileValue);
        return status;
    }
    case 8010:
        return readBool(
            value, [&](bool& applied) { return sdk.IsXPRFProfileApplied(&applied, kProcessor0); });
    case 8013: {
        // Coupled when the memory clock and the fabric clock are equal.
        int memClock = 0;
        int fabricClock = 0;
        sdk.getCurrentMemClock(memClock, kProcessor0);
        const int status = sdk.getCurrentFabClock(fabricClock, kProcessor0);
        // Equal clocks of 3000 and 3000 give true, or 1 to a numeric caller; 3000 and 2000 give
        // false, or 0.
        value = fromBool<T>(memClock == fabricClock);
        return status;
    }
    case 8014:
        return readInt(value, [&](int& mhz) { return sdk.getCurrentMemClock(mhz, kProcessor0); });
    case 8015:
        return readInt(value, [&](int& mhz) { return sdk.getCurrentFabClock(mhz, kProcessor0); });
    case 8019: {
        // Coupled when PMIC VDD and VDDQ are exactly the same voltage.
        double vddio = 0.0;
        double vddq = 0.0;
        sdk.getMemVDDIO(vddio);
        const int status = sdk.getMemVDDQ(vddq);
        value = fromBool<T>(vddio == vddq);
        return status;
    }
    case 8026:
        // Calls read directly because readDouble has no place for the rounding step. A reading of
        // 1.23456 reaches a double caller as 1.235 and an int caller as 1.
        return read<double>(
            value, [&](double& volts) { return sdk.getVDDCR_SOC(volts); },
            [](double volts) { return fromDouble<T>(roundTo3Decimals(volts)); });
    case 8027:
        return readDouble(value, [&](double& volts) { return sdk.getCurrentCLDOVDDP(volts, kProcessor0); });
    case 8028:
    case 8029:
        return readDouble(value, [&](double& volts) { return sdk.getCurrentCLDOVDDG(volts, kProcessor0); });
    default:
        break;
    }

    // The inner parentheses are required: a call binds tighter than the member-pointer operator,
    // so without them row->get would be called before being bound to sdk.
    if (const IntRow* row = findRow(kIntRows, id))
        return readInt(value, [&](int& raw) { return (sdk.*row->get)(raw); });
    if (const DoubleRow* row = findRow(kDoubleRows, id))
        return readDouble(value, [&](double& volts) { return (sdk.*row->get)(volts); });
    if (const BoolRow* row = findRow(kBoolRows, id))
        return readBool(value, [&](bool& on) { return (sdk.*row->get)(on); });
    // Some IDs that can be written end here, such as 8006. The mode behind 8005 is read as a pair
    // through getListValueByID instead.
    return kNoReadCase;
}

// Works in stages: the mode word of 8005, then the whole-number check, then the IDs with setters
// of their own, then the tables. A whole-number write that does not fit is refused before any
// setter runs, and an ID without a setter gives kNoCase.
template <typename T> int SDKAccessor::writeMemory(int id, const T& value) const
{
    Sdk& sdk = *m_sdk;

    switch (id) {
    case 8005: {
        // The models hold the option ID of the chosen mode; a bool can name none of them, so it writes off.
        const int option = std::is_same_v<T, bool> ? 0 : asInt(value);
        // Starting from off means that every option except the two named ones writes off. Option
        // 8009 gives 1, 8008 gives 2, and 8007 gives 255.
        uint8_t mode = kXprfOff;
        if (option == kOptionOnTheFly)
            mode = kXprfOnTheFly;
        else if (option == kOptionPersistent)
            mode = kXprfPersistent;
        return sdk.setXPRFMode(mode);
    }
    default:
        break;
    }

    // The rows below take whole numbers; a double must be one the 32 bits hold before it is narrowed.
    const std::optional<int> whole = fitted<int>(value);
    // Looked up once, ahead of the check, because both the check and the table write further down
    // need the row.
    const IntRow* intRow = findRow(kIntRows, id);
    // Guards each later dereference of whole. A case added to the switch below that uses *whole
    // must have its ID listed here, or an unfit value would dereference an empty optional.
    // Voltages and on/off rows are not listed, since they never use whole. 8017 has a null setter,
    // so it ends in kNoCase and not in a refusal.
    const bool numbered = id == 8006 || id == 8010 || id == 8014 || id == 8015 || (intRow && intRow->set);
    if (numbered && !whole)
        return refusedWrite("setValueByID", id, value);

    switch (id) {
    case 8006:
        // The value is narrowed twice: a double of 3.7 became 3 in whole, and setNarrowed now
        // checks that 3 fits the type this setter takes. Either stage can refuse the write.
        return setNarrowed<&Sdk::setXPRFProfile>(sdk, id, *whole);
    case 8010:
        return setNarrowed<&Sdk::activateXPRFProfile>(sdk, id, *whole);
    case 8014:
        return setNarrowed<&Sdk::setCurrentMemClock>(sdk, id, *whole);
    case 8015:
        return setNarrowed<&Sdk::setCurrentFCLK>(sdk, id, *whole);
    case 8026:
        // Voltages bypass the whole-number step and arrive as doubles: 1.05 stays 1.05, where
        // fitted<int> would have made it 1.
        return sdk.setVDDRSOC(asDouble(value));
    case 8027:
        return sdk.setCldoVDDP(asDouble(value));
    case 8028:
        // Per-die values go through setListValueByID (8030, 8032); these write die 0 without the flag.
        return sdk.setCldoVDDG(asDouble(value), 0, 0);
    case 8029:
        return sdk.setCldoVDDG_IOD(asDouble(value), 0, 0);
    default:
        break;
    }

    // A row with a setter made numbered true above, so whole is known to hold a value when it is
    // dereferenced here.
    if (intRow)
        return intRow->set ? intRow->set(sdk, id, *whole) : kNoCase;
    if (const DoubleRow* row = findRow(kDoubleRows, id))
        return (sdk.*row->set)(asDouble(value));
    if (const BoolRow* row = findRow(kBoolRows, id)) {
        // Tests the caller's value itself and not its truncated form, so a double of 0.5 switches
        // on although its whole number is 0.
        const uint8_t on = asBool(value) ? 1 : 0;
        return (sdk.*row->set)(on);
    }
    return kNoCase;
}

// readById in the other source file calls these templates but cannot see their bodies, so the
// three kinds are instantiated here for the linker. A further kind would need its own lines, and
// conversions to match in SDKAccessorValues.h.
template int SDKAccessor::readMemory<int>(const int&, int&) const;
template int SDKAccessor::readMemory<double>(const int&, double&) const;
template int SDKAccessor::readMemory<bool>(const int&, bool&) const;
template int SDKAccessor::writeMemory<int>(int, const int&) const;
template int SDKAccessor::writeMemory<double>(int, const double&) const;
template int SDKAccessor::writeMemory<bool>(int, const bool&) const;
