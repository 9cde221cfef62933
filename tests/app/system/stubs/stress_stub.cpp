// Stands in for Stress: writes its arguments, one a line, to "stress-args.txt" beside itself and passes.
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ofstream out(self.parent_path() / "stress-args.txt");
    for (int i = 1; i < argc; ++i)
        out << argv[i] << '\n';
    return 0;
}
