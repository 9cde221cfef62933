/*
 * Loads a machine description from JSON, checks it as a whole and then answers typed lookups by
 * JSON pointer. A value that does not fit ends in a ProfileError naming the file, the field and
 * the problem. The lookups build on each other: written finds the raw node, find treats null as
 * absent, node turns absence into an error, and the typed getters add type and range checks.
 * validate runs those same getters before fromJson hands a profile out. currentProfile shares one
 * immutable profile and loads it again when the file's stamp changes.
 */
#include "platform/MachineProfile.h"

#include "platform/RegularFile.h"
#include "platform/SimulatedPc.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <mutex>
#include <sys/stat.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace plat {

namespace {
// Problems are worded to read on after the colon, as in "machine profile a.json, field /seed: is
// missing". An empty pointer means the file as a whole and drops the field part.
std::string describe(const fs::path& file, const std::string& pointer, const std::string& problem)
{
    std::string text = "machine profile " + file.string();
    if (!pointer.empty())
        text += ", field " + pointer;
    return text + ": " + problem;
}

// A decimal in its shortest form that reads back as the same value: "2.5", "400", "1.5e+09".
std::string decimalText(double value)
{
    // The longest shortest form of a double has 24 characters, for example
    // -2.2250738585072014e-308. to_chars writes no terminating zero, so the string is built up to
    // the returned end.
    char text[32];
    const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
    return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// A text longer than this is told by its length: a refusal is one line to read, not the text again.
constexpr std::size_t kMaxShownTextBytes = 64;

// A value as the refusal of a field names it, so the person who wrote it finds it: a whole number exactly,
// however large; a decimal in its shortest form, with ".0" when that reads as a whole number ("16.0" is no
// whole number to the check); a text in quotes, with JSON's escapes; true, false and null as such. An array
// or an object is named by its kind.
std::string writtenAs(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::number_float: {
        std::string text = decimalText(value.get<double>());
        if (text.find_first_of(".en") == std::string::npos) // "n": "inf" and "nan" stay as they are
            text += ".0";
        return text;
    }
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        // The size is taken before quoting and escaping, so a text of 64 bytes can still show
        // longer than that.
        if (text.size() > kMaxShownTextBytes)
            return "a text of " + std::to_string(text.size()) + " bytes";
        // Invalid UTF-8 is replaced here, because the strict default would throw a JSON exception
        // in the middle of building the refusal and hide the field at fault.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    default:
        return value.dump();
    }
}
} // namespace

// The base class is initialised before the members, so describe reads the three arguments before
// they are moved from.
ProfileError::ProfileError(fs::path file, std::string pointer, std::string problem)
    : std::runtime_error(describe(file, pointer, problem))
    , m_file(std::move(file))
    , m_pointer(std::move(pointer))
    , m_problem(std::move(problem))
{
}

MachineProfile::MachineProfile(Json document, fs::path file)
    : m_json(std::move(document))
    , m_file(std::move(file))
{
}

MachineProfile MachineProfile::load(const fs::path& file)
{
    // Read like the program's state files: a FIFO named here must not hold the start, and a link, a folder or
    // an endless file is refused with its name rather than followed or read.
    const FileRead read = readRegularFile(file, kMaxFileBytes, Links::Refuse);
    if (!read.ok())
        throw ProfileError(file, {}, read.problem);
    Json document;
    try {
        document = Json::parse(read.bytes);
    } catch (const Json::exception& e) {
        throw ProfileError(file, {}, std::string("is not valid JSON (") + e.what() + ")");
    }
    return fromJson(std::move(document), file);
}

// The file is just a label for error messages here and is not read. A failed check throws out of
// validate, so the caller never holds a profile that did not pass.
MachineProfile MachineProfile::fromJson(Json document, const fs::path& file)
{
    MachineProfile profile(std::move(document), file);
    profile.validate();
    return profile;
}

// It must always throw: callers go on to use the checked value right after the call, with no
// return of their own.
void MachineProfile::fail(const std::string& pointer, const std::string& problem) const
{
    throw ProfileError(m_file, pointer, problem);
}

// Gives the node as the document holds it, an explicit null included, or nullptr when the path
// leads nowhere. validate needs that difference to refuse a section written as null.
const Json* MachineProfile::written(const std::string& pointer) const
{
    Json::json_pointer ptr;
    try {
        ptr = Json::json_pointer(pointer);
    } catch (const Json::exception&) {
        fail(pointer, "is not a valid JSON pointer");
    }
    try {
        // A scalar or a non-numeric array index on the way means the field is absent.
        if (!m_json.contains(ptr))
            return nullptr;
        // The address lies inside m_json, so the result must not outlive this profile.
        return &m_json.at(ptr);
    } catch (const Json::exception&) {
        return nullptr;
    }
}

const Json* MachineProfile::find(const std::string& pointer) const
{
    const Json* node = written(pointer);
    return node && !node->is_null() ? node : nullptr;
}

// This is what makes a field required: the getters without a fallback come through here, and an
// explicit null is reported as missing too.
const Json& MachineProfile::node(const std::string& pointer) const
{
    const Json* found = find(pointer);
    if (!found)
        fail(pointer, "is missing");
    return *found;
}

// The type check looks at how the number was written, so 16 passes while 16.0 is refused even
// though the values are equal.
std::int64_t MachineProfile::integer(const std::string& pointer, std::int64_t min, std::int64_t max) const
{
    const Json& value = node(pointer);
    if (!value.is_number_integer())
        fail(pointer, std::string("must be a whole number, not ") + writtenAs(value));
    // A number read as unsigned (every one from 0 up) may lie beyond what a signed one holds: it is named
    // as it was written, like any other number out of bounds.
    const auto outOfBounds = [&](const std::string& written) {
        fail(pointer,
            "must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " + written);
    };
    // This has to come before the signed read: 18446744073709551615 would turn into -1 there and
    // pass any range that includes -1, such as the one for /seed.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::uint64_t(max))
        outOfBounds(std::to_string(value.get<std::uint64_t>()));
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max)
        outOfBounds(std::to_string(number));
    return number;
}

// Three numbers after the pointer are fallback, min and max; two are min and max of a required
// field. The fallback is returned without a range check.
std::int64_t MachineProfile::integer(
    const std::string& pointer, std::int64_t fallback, std::int64_t min, std::int64_t max) const
{
    return has(pointer) ? integer(pointer, min, max) : fallback;
}

double MachineProfile::number(const std::string& pointer, double min, double max) const
{
    const Json& value = node(pointer);
    if (!value.is_number())
        fail(pointer, std::string("must be a number, not ") + writtenAs(value));
    const auto number = value.get<double>();
    // Written as a negated in-range test so that NaN, which fails every comparison, is refused as
    // well.
    if (!(number >= min && number <= max))
        fail(pointer,
            "must be between " + decimalText(min) + " and " + decimalText(max) + ", not " + writtenAs(value));
    return number;
}

double MachineProfile::number(const std::string& pointer, double fallback, double min, double max) const
{
    return has(pointer) ? number(pointer, min, max) : fallback;
}

bool MachineProfile::boolean(const std::string& pointer) const
{
    const Json& value = node(pointer);
    // Nothing is converted: 0, 1 and the text "true" are all refused.
    if (!value.is_boolean())
        fail(pointer, std::string("must be true or false, not ") + writtenAs(value));
    return value.get<bool>();
}

bool MachineProfile::boolean(const std::string& pointer, bool fallback) const
{
    return has(pointer) ? boolean(pointer) : fallback;
}

std::string MachineProfile::text(const std::string& pointer) const
{
    const Json& value = node(pointer);
    if (!value.is_string())
        fail(pointer, std::string("must be a text, not ") + writtenAs(value));
    return value.get<std::string>();
}

std::string MachineProfile::text(const std::string& pointer, const std::string& fallback) const
{
    return has(pointer) ? text(pointer) : fallback;
}

// Takes a JSON whole number or a text, since JSON has no hexadecimal literals. The prefix decides
// the base: "0x10" is sixteen, "10" is ten.
std::uint32_t MachineProfile::hex32(const std::string& pointer) const
{
    const Json& value = node(pointer);
    if (value.is_number_integer())
        return std::uint32_t(integer(pointer, 0, 0xFFFFFFFFll));
    if (!value.is_string())
        fail(pointer,
            std::string("must be a 32-bit number or a text such as \"0x00B40F40\", not ") + writtenAs(value));
    const std::string text = value.get<std::string>();
    // A bare "0x" is too short to count as hexadecimal, so it is checked as decimal and refused
    // for its "x".
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    const std::string allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // The character check keeps out signs and blanks, which strtoull would accept. The length
    // limits keep the number far below 64 bits, ten decimal digits reaching 9999999999 at most, so
    // strtoull cannot overflow.
    if (digits.empty() || digits.size() > (hex ? 8u : 10u)
        || digits.find_first_not_of(allowed) != std::string::npos)
        fail(pointer, "\"" + text + "\" is not a 32-bit number");
    const unsigned long long number = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    // Just a decimal text can fail here, as eight hex digits end at 0xFFFFFFFF; "4294967296" is
    // the first one refused.
    if (number > 0xFFFFFFFFull)
        fail(pointer, "\"" + text + "\" does not fit in 32 bits");
    return std::uint32_t(number);
}

std::uint32_t MachineProfile::hex32(const std::string& pointer, std::uint32_t fallback) const
{
    return has(pointer) ? hex32(pointer) : fallback;
}

// The fallback stands in for an absent field; an empty array that is there gives an empty result.
std::vector<std::int64_t> MachineProfile::integers(const std::string& pointer, std::int64_t min,
    std::int64_t max, const std::vector<std::int64_t>& fallback) const
{
    if (!has(pointer))
        return fallback;
    const Json& value = node(pointer);
    if (!value.is_array())
        fail(pointer, std::string("must be an array, not ") + writtenAs(value));
    std::vector<std::int64_t> out;
    // Each element is looked up again by its own pointer, so a refusal names the exact entry, such
    // as /processor/fusedCoreMasks/1.
    for (std::size_t i = 0; i < value.size(); ++i)
        out.push_back(integer(pointer + "/" + std::to_string(i), min, max));
    return out;
}

ProcessorLayout MachineProfile::layout() const
{
    ProcessorLayout layout;
    layout.ccds = int(integer("/processor/ccds", 1, 1, kMaxCcds));
    layout.coresPerCcd = int(integer("/processor/coresPerCcd", 8, 1, kMaxCoresPerCcd));
    // By default a CCD is one CCX.
    layout.coresPerCcx = int(integer("/processor/coresPerCcx", layout.coresPerCcd, 1, kMaxCoresPerCcd));
    // This bound depends on another field, so the fixed range passed to integer cannot cover it.
    if (layout.coresPerCcx > layout.coresPerCcd)
        fail("/processor/coresPerCcx",
            "cannot exceed the cores per CCD (" + std::to_string(layout.coresPerCcd) + "), not "
                + std::to_string(layout.coresPerCcx));
    // Every CCX of a CCD is built alike.
    if (layout.coresPerCcd % layout.coresPerCcx != 0)
        fail("/processor/coresPerCcx",
            "must divide the cores per CCD (" + std::to_string(layout.coresPerCcd) + ") evenly, not "
                + std::to_string(layout.coresPerCcx));
    layout.smt = boolean("/processor/smt", true);
    // One bit per core: 8 cores give (1 << 8) - 1 = 0xFF. The shift needs kMaxCoresPerCcd to stay
    // below 32. A set bit means the core is there, as presentCores counts it.
    const std::uint32_t allCores = (1u << layout.coresPerCcd) - 1;
    const auto masks = integers("/processor/fusedCoreMasks", 0, allCores);
    if (!masks.empty() && int(masks.size()) != layout.ccds)
        fail("/processor/fusedCoreMasks", "needs one mask per CCD");
    // Without masks every CCD keeps all its cores. With masks, the count check above keeps the
    // loop below inside this vector.
    layout.fusedMasks.assign(std::size_t(layout.ccds), allCores);
    for (std::size_t i = 0; i < masks.size(); ++i)
        layout.fusedMasks[i] = std::uint32_t(masks[i]);
    return layout;
}

// Masks of 0xFF and 0x3F give 8 + 6 = 14 cores.
int ProcessorLayout::presentCores() const
{
    int count = 0;
    for (std::uint32_t mask : fusedMasks)
        count += std::popcount(mask);
    return count;
}

std::vector<int> MachineProfile::stabilityFloors() const
{
    const char* pointer = "/processor/stabilityFloors";
    std::vector<int> floors;
    // A floor is a curve offset, which the hardware carries in 16 bits.
    for (std::int64_t floor :
        integers(pointer, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()))
        floors.push_back(int(floor));
    const std::size_t cores = std::size_t(layout().presentCores());
    // The count is compared just when the field is there, so leaving it out is fine, but an empty
    // list is refused as soon as one core is present.
    if (has(pointer) && floors.size() != cores)
        fail(pointer,
            "needs one floor per core that is there (" + std::to_string(cores) + "), not "
                + std::to_string(floors.size()));
    return floors;
}

// Most results are dropped on purpose: a getter that returns has accepted the field, and one that
// refuses throws. The first problem ends the check, so an error names one field at a time.
void MachineProfile::validate() const
{
    // Must come first: in a document that is a number or an array the fields below would look
    // absent, and it would pass on fallbacks alone.
    if (!m_json.is_object())
        fail({}, std::string("must hold a JSON object, not ") + writtenAs(m_json));
    // A section may be left out, but one that is there must be an object: "processor": null is no processor.
    for (const char* section : { "/system", "/system/os", "/processor", "/graphics", "/board", "/memory",
             "/tools", "/faults", "/faults/services", "/faults/hwplat" }) {
        // Without this, "processor": 5 would make each field below it look absent, and the
        // fallbacks would quietly take over.
        if (const Json* node = written(section); node && !node->is_object())
            fail(section, std::string("must be an object, not ") + writtenAs(*node));
    }
    text("/name", "");
    // The bounds span the whole signed 64-bit range, so what is left to refuse is a value that is
    // no whole number or one above 9223372036854775807.
    integer("/seed", 1, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());

    text("/system/maker", "");
    integer("/system/os/major", 10, 0, 0xFFFF);
    integer("/system/os/minor", 0, 0, 0xFFFF);
    integer("/system/os/build", 0, 0, 0xFFFFFFFFll);
    boolean("/system/os/workstation", true);
    boolean("/system/administrator", false);
    text("/system/region", "");
    const std::string user = text("/system/user", "tuner");
    // The name has to work as a single path component: "." and ".." name existing folders, and a
    // slash would split it into several.
    if (user.empty() || user == "." || user == ".." || user.find('/') != std::string::npos)
        fail("/system/user", "must be a plain folder name");

    // size() counts bytes, so a letter outside ASCII uses up more than one of the 12.
    if (text("/processor/vendor", "").size() > 12)
        fail("/processor/vendor", "must be at most 12 characters");
    if (text("/processor/brand", "").size() > 48)
        fail("/processor/brand", "must be at most 48 bytes");
    hex32("/processor/signature", 0);
    integer("/processor/packageType", 0, 0, 15);
    layout();
    stabilityFloors();

    if (const Json* tools = find("/tools")) {
        for (const auto& [name, entry] : tools->items()) {
            const std::string base = "/tools/" + name;
            if (!entry.is_object())
                fail(base, std::string("must be an object, not ") + writtenAs(entry));
            // Exit codes travel through the system's 8-bit process status.
            integer(base + "/exitCode", 0, 0, 255);
            text(base + "/stdout", "");
            text(base + "/stderr", "");
        }
    }
    for (const char* operation : { "install", "start", "stop", "delete", "query" })
        integer(std::string("/faults/services/") + operation, 0, 0, 0xFFFFFFFFll);

    if (has("/memory/modules")) {
        const Json& modules = node("/memory/modules");
        if (!modules.is_array())
            fail("/memory/modules", std::string("must be an array, not ") + writtenAs(modules));
        for (std::size_t i = 0; i < modules.size(); ++i) {
            const std::string base = "/memory/modules/" + std::to_string(i);
            // Checked before the fields, or an entry such as 5 would be reported as a missing
            // capacity instead of a wrong type.
            if (!modules[i].is_object())
                fail(base, std::string("must be an object, not ") + writtenAs(modules[i]));
            // The list may be left out, but an entry in it must carry both fields, as this form of
            // integer has no fallback. The capacity ends at 1048576 GiB.
            integer(base + "/capacityGiB", 1, 1 << 20);
            integer(base + "/smbiosType", 0, 255);
        }
    }
}

// The environment variable wins without a look at the file, so a mistyped path ends in an error in
// currentProfile rather than in a quiet switch to a default. An empty variable counts as unset.
fs::path machineProfilePath()
{
    if (const char* chosen = std::getenv("TUNEMARK_MACHINE"); chosen && *chosen)
        return chosen;
    const fs::path installed = installationDir() / "machines" / "default.json";
    std::error_code ec;
    // With the error code passed in, a failed look-up does not throw but counts as not installed,
    // and the shipped folder is used.
    if (fs::is_regular_file(installed, ec))
        return installed;
    return fs::path(TM_SHIPPED_MACHINES_DIR) / "default.json";
}

// A reload replaces the cached pointer and leaves the old object to whoever still holds it. A
// caller that needs several values to agree should keep one returned pointer for all of them.
std::shared_ptr<const MachineProfile> currentProfile()
{
    // The file as it stands, a link not followed: what load() reads or refuses.
    struct Stamp {
        // The path is part of the stamp because the environment variable can change between calls.
        // Device and inode reveal a file swapped in by a rename even when its size and time are
        // the same.
        fs::path path;
        dev_t device = 0;
        ino_t inode = 0;
        std::int64_t modifiedNs = 0;
        off_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    static std::mutex mutex;
    static std::shared_ptr<const MachineProfile> cached;
    static Stamp cachedStamp;

    const fs::path path = machineProfilePath();
    struct stat info { };
    if (::lstat(path.c_str(), &info) != 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int error = errno;
        throw ProfileError(path, {},
            error == ENOENT || error == ENOTDIR
                ? std::string("is missing")
                : "cannot be opened (" + std::string(std::strerror(error)) + ")");
    }
    // Taken before the load: if the file changes in between, the older stamp is stored with the
    // newer content and the next call loads again. A stamp taken afterwards could mark old content
    // as current.
    const Stamp stamp { path, info.st_dev, info.st_ino,
        std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, info.st_size };

    // Held across the load as well, so callers arriving together wait for one parse instead of
    // each doing their own.
    std::lock_guard lock(mutex);
    if (cached && cachedStamp == stamp)
        return cached;
    // When load throws, the former profile and stamp both stay in place. The changed file still
    // differs from that stamp, so the next call tries it again and does not hand out the old
    // profile for it.
    cached = std::make_shared<const MachineProfile>(MachineProfile::load(path));
    cachedStamp = stamp;
    return cached;
}

} // namespace plat
