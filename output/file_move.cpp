/*
 * Returns the first move that matches, as a pointer into moves, valid only while that vector is
 * unchanged.
 */
#include "output/file_move.h"

#include "catalogue/path_string.h"

const FileMove* MoveOfFile(const std::vector<FileMove>& moves, const std::string& path) {
    for (const FileMove& move : moves) {
        if (SamePathIgnoringCase(move.from, path, '\\'))
            return &move;
    }
    return nullptr;
}
