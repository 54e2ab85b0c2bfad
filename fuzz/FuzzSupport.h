#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

/// This process's scratch asset root: a copy of assets/ and tests/data made on first use,
/// removed at exit. Each fuzzing process gets its own, so parallel jobs never share files.
const std::string& ScratchRoot();

/// Writes `bytes` to `relative` under `root`, creating folders.
void WriteFile(const std::string& root, const std::string& relative, std::string_view bytes);

/// Loads the scene `nameOrPath` from `root` in a fresh world and runs `frames` frames, so
/// what loading accepted also meets physics, tweens and the frame loop.
void PlayScene(const std::string& root, const std::string& nameOrPath, int frames);

/// Aborts (a finding) when a message breaks the one-line promise of errors.
void CheckOneLine(std::string_view message);
/// Aborts unless every line of a loader's message is one error naming its file.
void CheckErrorLines(std::string_view message);

/// The input as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
