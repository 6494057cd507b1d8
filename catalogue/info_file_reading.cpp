#include "catalogue/info_file.h"

#include "catalogue/file_path.h"
#include "catalogue/info_file_text.h"
#include "catalogue/path_string.h"
#include "platform/file_stream.h"

std::vector<ImageEntry> ReadInfoFile(const std::string& filePath, const std::string* folder) {
    std::string contents;
    if (!platform::ReadWholeFile(filePath, contents))
        return {};
    return ParseInfoFileText(contents, [folder](const std::string& name, std::string& path) {
        if (!folder) {
            path = name;
            return true;
        }
        path = *folder;
        AppendComponent(path, name, '\\');
        return FilePath(path).Exists();
    });
}
