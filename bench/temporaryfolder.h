/*
 * Gives a benchmark a directory of its own, tied to the life of one object: paths from filePath
 * are good only until that object is destroyed.
 */
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A new folder under the system's temporary folder, removed with everything in it at the end.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::string &prefix = "tessalo-bench")
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        // mkdtemp overwrites the six X's in place, so the pattern must be writable and afterwards
        // holds the real path.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy's destructor would delete the folder while the original still uses it.
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::string &path() const { return m_path; }
    std::string filePath(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
