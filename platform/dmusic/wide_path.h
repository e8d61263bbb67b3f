// Wide (UTF-16) path names as the file system takes them.
#pragma once

#include <windows.h>

#include <string>

namespace dmusic {

// UTF-8 of a NUL-terminated UTF-16 string; an unpaired surrogate becomes
// U+FFFD.
std::string Utf8FromWide(const WCHAR* text);

// The path with every backslash made a slash, since either separates the
// parts of a name.
std::string WithSlashes(std::string path);

// A name that is not absolute is joined to the directory.
std::string JoinPath(const std::string& directory, const std::string& name);

}  // namespace dmusic
