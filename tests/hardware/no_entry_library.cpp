// A shared library that loads but has no GetPlatform: what start-up meets when the installed library is
// not the hardware-access library.
extern "C" __attribute__((visibility("default"))) int tm_not_the_hardware_library()
{
    return 1;
}
