#pragma once

#include "text/Document.h"

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A folder of its own for one test, removed afterwards.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ostrane-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { std::filesystem::remove_all(path_); }

    // Writes `bytes` to the file `name` in the folder and returns its path.
    std::string write(const std::string& name, std::string_view bytes) const
    {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file.string();
    }
    std::string path(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A buffer holding `bytes`, as reading a file gives it.
inline ostrane::TextBuffer bufferOf(std::string_view bytes)
{
    ostrane::TextBuffer buffer;
    buffer.reserve(bytes.size() + 1);
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    buffer.resize(bytes.size());
    return buffer;
}

// The view text of a file holding `bytes`.
inline ostrane::Document documentOf(std::string_view bytes,
                                    std::size_t capacity = ostrane::Document::kMaxCapacity)
{
    return ostrane::Document::fromFileBytes(bufferOf(bytes), capacity);
}

// The folder of real code page 437 files that the tests read.
inline std::filesystem::path corpus()
{
    const char* dir = std::getenv("OSTRANE_CORPUS");
    return dir ? dir : "../shared/corpus/files";
}
