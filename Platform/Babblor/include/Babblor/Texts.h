// Localised texts by key and text domain, and resource text files, from the resource folder.
#pragma once

#include <Babblor/Babblor_export.h>

#include <string>

namespace Babblor {

// The resource folder: the one set here, else the environment variable BABBLOR_RESOURCES,
// else none. Setting it drops every text file read so far.
BABBLOR_EXPORT void SetResourceFolder(const std::string& folder);
BABBLOR_EXPORT std::string GetResourceFolder();

// The text of key in the domain's text file "<domain>.json" of the resource folder (a JSON
// object of key to text); with a language, "<domain>.<language>.json" is asked first. A key
// that no file knows comes back unchanged.
BABBLOR_EXPORT std::string GetString(const std::string& key, const std::string& domain,
                                     const std::string& language);

// The bytes of the file in the resource folder, in its subfolder when one is given; empty when
// there is no such regular file, and for an absolute name or a name with "..", which would
// leave the folder.
BABBLOR_EXPORT std::string GetFileContents(const std::string& fileName, const std::string& subfolder);

}  // namespace Babblor
