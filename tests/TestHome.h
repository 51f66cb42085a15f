#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

/** Points HOME at a new empty folder for the life of a test program, so that nothing a test runs reads or writes
    the user's own settings or presets. */
class ScopedTestHome
{
public:
    ScopedTestHome()
    {
        std::string path = (std::filesystem::temp_directory_path() / "dravok-home-XXXXXX").string();
        if (mkdtemp (path.data()) == nullptr)
            throw std::runtime_error ("cannot create a temporary home folder");
        folder = path;
        ::setenv ("HOME", path.c_str(), 1);
    }

    ~ScopedTestHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (folder, ignored);
    }

    ScopedTestHome (const ScopedTestHome&) = delete;
    ScopedTestHome& operator= (const ScopedTestHome&) = delete;

private:
    std::filesystem::path folder;
};
