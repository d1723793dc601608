// Runs a fuzz target's entry point once for each file named on the command line, and for each
// file inside each folder named, so the normal test build (without libFuzzer) replays the seed
// corpus and the kept crash inputs. The same driver libFuzzer-compatible projects use: a crash
// or a sanitizer report fails the test that replays the file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

int runFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A copy of exactly the file's size, so reading past the input is caught as under libFuzzer.
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    LLVMFuzzerTestOneInput(data.empty() ? nullptr : data.data(), data.size());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    int failures = 0;
    int files = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            std::vector<std::filesystem::path> entries;
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.is_regular_file())
                    entries.push_back(e.path());
            std::sort(entries.begin(), entries.end());
            for (const auto& p : entries) {
                failures += runFile(p);
                ++files;
            }
        } else if (std::filesystem::exists(arg, ec)) {
            failures += runFile(arg);
            ++files;
        } else {
            std::fprintf(stderr, "no such input: %s\n", argv[i]);
            ++failures;
        }
    }
    std::printf("replayed %d inputs\n", files);
    // A replay of nothing would pass without testing anything.
    return failures == 0 && files > 0 ? 0 : 1;
}
