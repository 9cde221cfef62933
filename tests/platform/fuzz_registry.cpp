// Feeds arbitrary bytes to the registry store as its file: every operation must answer with a code,
// never crash, and a write must leave a file the store can read again.
#include "platform/Registry.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string file = "/tmp/tm-fuzz-registry-" + std::to_string(::getpid()) + ".json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    plat::Registry registry(file);
    plat::RegValue value;
    std::vector<std::string> subkeys;
    registry.getValue("HKLM\\SOFTWARE\\Valmor\\Tunemark", "VersionNumber", value);
    registry.subkeys("HKLM\\SOFTWARE", subkeys);
    if (registry.setValue("HKLM\\SOFTWARE\\T", "v", std::uint32_t(1)) == plat::regcode::kSuccess
        && registry.getValue("HKLM\\SOFTWARE\\T", "V", value) != plat::regcode::kSuccess)
        __builtin_trap();
    registry.deleteKey("HKLM\\SOFTWARE");
    if (registry.deleteTree("HKLM\\SOFTWARE") == plat::regcode::kSuccess
        && registry.keyExists("HKLM\\SOFTWARE\\T") != plat::regcode::kNotFound)
        __builtin_trap();
    std::remove(file.c_str());
    return 0;
}
