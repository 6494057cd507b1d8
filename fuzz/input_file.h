#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The readers take a path, so each input goes through a file of this process's own, rewritten for
// every input: the targets read through the same open and read calls as the program.
const std::string& WriteInputFile(const std::uint8_t* data, std::size_t size);

// Ends the run as a finding when an expectation about a reader's result does not hold.
void Expect(bool condition, const char* what);

} // namespace fuzz
