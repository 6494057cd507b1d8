#include "catalogue/directory_scan.h"

#include "catalogue/path_string.h"

DirectoryScan::DirectoryScan(const std::string& searchPattern, ScanFilter entryFilter)
    : pattern(searchPattern), filter(entryFilter) {}

bool DirectoryScan::LastWriteDosTime(std::uint32_t& dosDateTime) const {
    return state == State::Enumerating && find.LastWriteDosTime(dosDateTime);
}

const std::string* DirectoryScan::Finish() {
    state = State::Finished;
    return nullptr;
}

bool DirectoryScan::Accepts() const {
    if (find.Name().empty() || find.Name()[0] == '.')
        return false;
    return filter == DirectoriesOnly ? find.IsDirectory() : !find.IsDirectory();
}

bool DirectoryScan::SkipToAcceptedEntry() {
    while (!Accepts()) {
        if (!find.Next())
            return false;
    }
    return true;
}

const std::string* DirectoryScan::Next() {
    switch (state) {
    case State::NotStarted: {
        // In a name such as "表*.jpg" the second byte of the first character is 0x5C, the separator's
        // byte, so the separator is looked for by characters; ":" lies below the trail bytes.
        const size_t separator = FindLastSeparator(pattern, '\\');
        const size_t colon = pattern.rfind(':');
        size_t last = std::string::npos;
        if (separator != std::string::npos)
            last = separator;
        if (colon != std::string::npos && (last == std::string::npos || colon > last))
            last = colon;
        prefixLength = last == std::string::npos ? 0 : last + 1;
        state = State::Starting;
        [[fallthrough]];
    }
    case State::Starting:
        if (pattern.find_first_of("*?") == std::string::npos) {
            state = State::Finished;
            result = pattern;
            return &result;
        }
        if (!find.First(pattern))
            return Finish();
        state = State::Enumerating;
        break;
    case State::Enumerating:
        if (!find.Next())
            return Finish();
        break;
    case State::Finished:
        return nullptr;
    }
    if (!SkipToAcceptedEntry())
        return Finish();
    result.assign(pattern, 0, prefixLength);
    result += find.Name();
    return &result;
}
