// Folder tests and deletion.
#pragma once

#include <string>

namespace tessera {

bool IsDirectory(const std::string& path);
// Deletes every file of the folder and its subfolders, hidden ones too, and with removeFolder
// the subfolders and the folder itself (never the root). A symbolic link is deleted as a link,
// never followed, and a path that is itself a link is refused. True only when everything asked
// for was deleted.
bool DeleteDirectory(const std::string& path, bool removeFolder);

}  // namespace tessera
