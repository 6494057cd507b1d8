#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>

namespace framework {

// What the file-open dialog starts from. Texts in code page 932.
struct OpenFileRequest {
    // Added, without its dot, to a typed name that has none.
    std::string defaultExtension;
    // The name in the dialog's file box when it opens; empty for none.
    std::string initialFile;
    // Pairs of a description and its patterns, each part ended by "|" and the whole by one more
    // ("Image Files (*.jpg)|*.jpg|All Files (*.*)|*.*||"); empty lists every file.
    std::string filter;
};

// The platform's dialog for opening one existing file, owned by owner or, when that is null, by
// DefaultOwner (). True with path set to the picked file when the user confirms; a picked shortcut
// gives the file it refers to. The process's current folder is the same afterwards as before. False,
// as when cancelled, for a file whose path code page 932 cannot hold exactly.
bool PickFileToOpen(HWND owner, const OpenFileRequest& request, std::string& path);

// Takes the place of the platform's dialog for tests: it gets the request as the platform's dialog
// would and answers as that does. An empty function puts the platform's dialog back.
using FileDialogStandIn = std::function<bool(OPENFILENAMEW&)>;
void ReplaceFileDialogForTests(FileDialogStandIn standIn);

} // namespace framework
