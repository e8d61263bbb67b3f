// The installed face that answers to a font's face name.
#pragma once

#include <string>

namespace d3dx {

// The named face when it is installed; else a Japanese Mincho face (MS
// Mincho, Yu Mincho, IPAMincho, ...); else any face with the Japanese
// (Shift-JIS) character set. Empty when there is none of them.
std::wstring ChooseFace(const std::wstring& faceName);

}  // namespace d3dx
