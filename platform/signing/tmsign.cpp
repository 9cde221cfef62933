// tmsign: signs files with the test authority, or checks their signature.
//   tmsign [--cert FILE --key FILE] FILE...     sign in place (default: the build's maker certificate)
//   tmsign --verify [--anchor FILE] FILE...     print "<file>: <common name>; <organisation>" or the failure
#include "platform/Signature.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The three paths start from macros the build has to define. Each option replaces only its own
// path, so giving --cert alone still signs with the default key.
struct Options {
    bool verify = false;
    std::string cert = TM_SIGNING_CERT;
    std::string key = TM_SIGNING_KEY;
    std::string anchor = TM_SIGNING_ROOT;
    std::vector<std::string> files;
};

// Options and file names may come in any order, and an argument that is not one of the four
// options counts as a file name. Gives false when an option lacks its value or no file was named.
bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves the loop's own index past it:
        // in "--cert a.pem prog", i goes from 1 to 2 and the loop goes on at "prog".
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        if (arg == "--verify")
            options.verify = true;
        else if (arg == "--cert" || arg == "--key" || arg == "--anchor") {
            std::string& into = arg == "--cert" ? options.cert
                : arg == "--key"                ? options.key
                                                : options.anchor;
            if (!value(into))
                return false;
        } else
            options.files.push_back(arg);
    }
    return !options.files.empty();
}

} // namespace

// Exit 2 means a wrong command line, 1 that at least one file failed, 0 that all succeeded.
int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
            "usage: tmsign [--cert FILE --key FILE] FILE...\n"
            "       tmsign --verify [--anchor FILE] FILE...\n");
        return 2;
    }
    int failures = 0;
    // A failure is counted and the loop goes on, so files after it are still handled and files
    // signed before it stay signed.
    for (const auto& file : options.files) {
        if (options.verify) {
            const auto result = plat::sig::verifyFile(file, options.anchor);
            if (result.verified())
                std::printf("%s: %s; %s\n", file.c_str(), result.signer.commonName.c_str(),
                    result.signer.organisation.c_str());
            else {
                std::fprintf(stderr, "%s\n", result.message.c_str());
                ++failures;
            }
        } else {
            std::string error;
            if (!plat::sig::signFile(file, options.cert, options.key, &error)) {
                std::fprintf(stderr, "tmsign: %s\n", error.c_str());
                ++failures;
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
