#pragma once

#include <cstdint>
#include <string>

#include "catalogue/file_list.h"
#include "platform/file_system.h"

// Which entries of a folder a scan yields; "." and ".." and every other name beginning with a dot
// never come out.
enum ScanFilter { DirectoriesOnly = 16, FilesOnly = 32 };

// Walks one folder for a pattern whose last component may hold "*" and "?" and yields the full path of
// each matching entry, in the order the platform finds them. A pattern without wildcards is yielded
// once as it stands, whether or not it exists. Consumed once: after the first null it stays finished.
class DirectoryScan : public FileList {
public:
    DirectoryScan(const std::string& searchPattern, ScanFilter entryFilter);

    const std::string* Next() override;
    // The last-write time of the entry Next yielded last, as FilePath::FileTime gives a file's, without
    // opening the file: the search found it with the name. false for a pattern yielded as it stands.
    bool LastWriteDosTime(std::uint32_t& dosDateTime) const;

private:
    enum class State { NotStarted, Starting, Enumerating, Finished };

    const std::string* Finish();
    // Steps over entries the filter rejects; false when the search ran out first.
    bool SkipToAcceptedEntry();
    bool Accepts() const;

    std::string pattern;
    State state = State::NotStarted;
    size_t prefixLength = 0;
    ScanFilter filter;
    platform::FindFile find;
    std::string result;
};
