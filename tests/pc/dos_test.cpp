// DOS paths on the virtual PC's drive C:, as a table.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace {

namespace fs = std::filesystem;

// A drive with a program folder and a font folder, a file beside the
// drive that no path may reach, and links (to files and folders) that
// point in and out.
class Drive : public ::testing::Test {
protected:
    Drive() {
        top = fs::temp_directory_path() /
              ("hgl_drive_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(top);
        drive = top / "drive";
        fs::create_directories(drive / "HGL");
        fs::create_directories(drive / "font16" / "Sub");
        write(drive / "font16" / "HMJ.FNT", "hangul");
        write(drive / "HGL" / "readme.TXT", "readme");
        write(top / "secret.txt", "secret");
        fs::create_symlink(top / "secret.txt", drive / "HGL" / "escape");
        fs::create_symlink(drive / "font16" / "HMJ.FNT", drive / "link_in");
        fs::create_directory_symlink(drive / "font16", drive / "dir_in");
        fs::create_directory_symlink(top, drive / "HGL" / "dir_out");
    }
    ~Drive() override { fs::remove_all(top); }

    static void write(const fs::path &p, const std::string &s) { std::ofstream(p, std::ios::binary) << s; }

    // What the program reads through the path, "" when it opens nothing.
    std::string open(const char *dos_path, const char *cwd = "\\HGL") {
        pc::Config c;
        c.drive = drive.string();
        c.cwd = cwd;
        pc::Machine m(c);
        m.attach();
        std::FILE *f = hgl::open_file(dos_path);
        if (!f) return "";
        char buf[64] = {};
        size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        return std::string(buf, n);
    }

    fs::path top, drive;
};

TEST_F(Drive, PathsResolveInsideTheDriveOnly) {
    struct Case {
        const char *path;
        const char *reads;  // "" = not found
    };
    const Case cases[] = {
        {"..\\font16\\HMJ.FNT", "hangul"},
        {"..\\FONT16\\hmj.fnt", "hangul"},    // names match in any case
        {"../font16/HMJ.FNT", "hangul"},      // either separator
        {"C:..\\font16\\HMJ.FNT", "hangul"},  // drive letter, relative
        {"c:\\font16\\hmj.fnt", "hangul"},    // from the root
        {"\\font16\\Sub\\..\\.\\HMJ.FNT", "hangul"},
        {"..\\..\\..\\font16\\HMJ.FNT", "hangul"},  // .. at the root stays there
        {"README.TXT", "readme"},
        // No link is followed, not even one that stays inside: a path is
        // opened name by name within the folder, never through a link.
        {"..\\link_in", ""},
        {"..\\dir_in\\HMJ.FNT", ""},
        {"dir_out\\secret.txt", ""},
        {"..\\..\\secret.txt", ""},  // the file beside the drive
        {"escape", ""},              // a link that points out
        {"/etc/passwd", ""},
        {"D:\\font16\\HMJ.FNT", ""},  // no other drive
        {"CON", ""},                  // devices are not files
        {"nul", ""},
        {"..\\font16\\AUX.FNT", ""},
        {"com1", ""},
        {"LPT2.TXT", ""},
        {"PRN", ""},
        {"..\\font16", ""},  // directories are not files
        {"..\\font16\\", ""},
        {"\\", ""},
        {"C:", ""},
        {"", ""},
        {"..\\font16\\HMJ.FNT\\", ""},
        {"..\\font16\\HMJ.FNT\\x", ""},
        {"..\\font16\\missing.fnt", ""},
        {"..\\font16\\*.FNT", ""},
    };
    for (const Case &c : cases) EXPECT_EQ(open(c.path), c.reads) << c.path;
}

TEST_F(Drive, CurrentDirectoryAndNoDrive) {
    EXPECT_EQ(open("font16\\HMJ.FNT", "\\"), "hangul");
    EXPECT_EQ(open("HMJ.FNT", "C:\\FONT16"), "hangul");
    EXPECT_EQ(open("..\\..\\HGL\\README.TXT", "\\font16\\Sub"), "readme");

    pc::Machine m;  // no drive folder
    m.attach();
    EXPECT_EQ(hgl::open_file("..\\font16\\HMJ.FNT"), nullptr);
}

}  // namespace
