#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// A JPEG file of one scan with restart markers can be entered at any of them: the decoder's state is
// reset there, so a second decoder given the file's head and the data from a marker on decodes the
// rows from there exactly as a decoder that came from the top does.
struct RestartEntry {
    // The file's head up to its scan's data, with the frame's height cut by the rows left behind.
    std::vector<std::uint8_t> head;
    // Where the scan's data after the entry's marker begins in the file.
    std::size_t dataOffset = 0;
    // The bytes from there that were read already: the file goes on after them.
    std::vector<std::uint8_t> readAhead;
};

// Reads the file's next bytes in order from its start into buffer, at most size of them; 0 at the
// end of the file or when it cannot be read.
using ReadFileBytes = std::function<std::size_t(std::uint8_t* buffer, std::size_t size)>;

// The entry after intervalsBefore restart intervals, which cover rowsBefore of the picture's rows,
// reading the file from its start as far as the entry. intervalsBefore is a multiple of 8: the
// markers after the entry are then numbered from the first again, as a decoder starting on a scan
// expects them. False when the file's markers do not lead there (no frame or scan, a height too
// small, the scan's data ending or broken first).
bool FindRestartEntry(const ReadFileBytes& read, std::size_t intervalsBefore, unsigned rowsBefore,
                      RestartEntry& entry);
