// TempFolder: a fresh folder under the system temp folder for one test, removed with its contents.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <stdlib.h>

namespace engine::test {

// Gives a test its own scratch directory for the lifetime of one object, with two helpers that
// read and write whole files by path. The constructor creates the directory, file() builds paths
// inside it, and the destructor deletes the tree, so the object must outlive every use of those
// paths.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sls-services-XXXXXX").string();
        // mkdtemp fills in the X characters inside pattern and returns a pointer into that buffer,
        // so m_path must take a copy before pattern goes away.
        char* made = ::mkdtemp(pattern.data());
        m_path = made ? made : "";
    }
    ~TempFolder() {
        std::error_code ignored;
        // The error_code overload reports a failed removal through ignored instead of throwing out
        // of a destructor.
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, just like an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace engine::test
