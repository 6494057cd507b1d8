#include "input_file.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/file_stream.h"

namespace fuzz {

namespace {

std::string MakeInputPath() {
    const char* folder = std::getenv("TMPDIR");
    std::string path = std::string(folder && *folder ? folder : "/tmp") + "/imageloader_fuzz_XXXXXX";
    const int descriptor = mkstemp(path.data());
    Expect(descriptor >= 0, "a temporary input file can be made");
    close(descriptor);
    return path;
}

// Removes the input file when the process ends normally (libFuzzer's exit at the end of a run).
struct InputFile {
    std::string path = MakeInputPath();
    ~InputFile() { std::remove(path.c_str()); }
};

} // namespace

const std::string& WriteInputFile(const std::uint8_t* data, std::size_t size) {
    static const InputFile file;
    platform::FilePtr stream = platform::OpenFile(file.path, "wb");
    Expect(stream != nullptr, "the input file can be written");
    Expect(size == 0 || std::fwrite(data, 1, size, stream.get()) == size, "the whole input is written");
    return file.path;
}

void Expect(bool condition, const char* what) {
    if (condition)
        return;
    std::fprintf(stderr, "expectation failed: %s\n", what);
    std::abort();
}

} // namespace fuzz
