#include "text/TextFilePaths.h"

#include "text/TextSaveLocation.h"

namespace pw {

void preferLooseTextFiles(TextFilePaths& paths, const std::string& saveFolder) {
    for (const auto& file : kTextFiles)
        paths.*file.path = textFileToRead(paths.*file.path, saveFolder);
}

} // namespace pw
