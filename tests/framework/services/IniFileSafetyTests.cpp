// Settings writes under hostile conditions: folders and files the user may not write, and a
// writer killed at any moment. The permission cases run in a child process: as root, where
// permissions do not bite, it first drops to nobody:nogroup; as anyone else it runs as that
// user, who is refused like any user. Each case checks that the write really is refused
// before it tests anything, and is skipped, saying why, where it is not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <random>

#include "framework/core/Exception.h"
#include "framework/services/IniFiles.h"
#include "tests/framework/services/TempFolder.h"

namespace hx {
namespace {

using test::ReadBytes;
using test::TTempFolder;
using test::WriteBytes;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

// A result that means the case cannot run here; the reason follows the prefix.
const std::string kSkip = "skip: ";
std::string Skip(const std::string& why)
{
    return kSkip + why;
}
bool Skipped(const std::string& result)
{
    return result.rfind(kSkip, 0) == 0;
}

// Who the child runs as, for the reasons of skipped cases.
std::string UserName()
{
    return ::geteuid() == 0 ? "nobody" : "uid " + std::to_string(::geteuid());
}

// Runs fn in a child process as an unprivileged user (nobody:nogroup when we are root, else
// ourselves) and returns the text it produced; an exception escaping fn is reported as
// "exception: <message>".
std::string RunUnprivileged(const std::function<std::string()>& fn)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string result;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0 ||
                                 ::getuid() != kNobody))
            result = Skip(std::string("root could not become nobody: ") + std::strerror(errno));
        else {
            try {
                result = fn();
            } catch (const Exception& e) {
                result = "exception: " + e.Message();
            } catch (...) {
                result = "foreign exception";
            }
        }
        [[maybe_unused]] ssize_t written = ::write(channel[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// Why a plain write attempt by the current user fails, or "writable".
std::string CreateRefusal(const std::string& folder)
{
    if (::access(folder.c_str(), X_OK) != 0)
        return "folder not reachable"; // the test itself would be wrong
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return "writable";
    }
    return std::strerror(errno);
}

std::string OpenForWriteRefusal(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY);
    if (fd >= 0) {
        ::close(fd);
        return "writable";
    }
    return std::strerror(errno);
}

const std::string kDenied = std::strerror(EACCES);

TEST(IniFileSafety, ReadOnlyFolderWithoutFileRaisesWithThePath)
{
    TTempFolder folder;
    ::chmod(folder.Path().c_str(), 0555);
    const std::string path = folder.File("Hexatint91.ini");
    const std::string result = RunUnprivileged([&] {
        const std::string why = CreateRefusal(folder.Path());
        if (why != kDenied)
            return Skip("a read-only folder does not refuse " + UserName() + ": " + why);
        TIniFile(path).WriteBool("SET", "FRON", true);
        return std::string("written");
    });
    if (Skipped(result))
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "exception: " + path + " に書き込めません");
    EXPECT_EQ(folder.Listing(), "");
}

TEST(IniFileSafety, ReadOnlyFolderWithWritableFileIsRewrittenInPlace)
{
    TTempFolder folder;
    const std::string path = folder.File("Hexatint91.ini");
    WriteBytes(path, "; keep me\r\n[SET]\r\nFRON=1\r\n[Other]\r\nX=y\r\n");
    ::chmod(path.c_str(), 0666);
    ::chmod(folder.Path().c_str(), 0555);
    struct stat before { };
    ::stat(path.c_str(), &before);
    const std::string result = RunUnprivileged([&] {
        const std::string why = CreateRefusal(folder.Path());
        if (why != kDenied)
            return Skip("a read-only folder does not refuse " + UserName() + ": " + why);
        TIniFile(path).WriteBool("SET", "FRON", false);
        return std::string("written");
    });
    if (Skipped(result))
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "written");
    EXPECT_EQ(ReadBytes(path), "; keep me\r\n[SET]\r\nFRON=0\r\n[Other]\r\nX=y\r\n");
    struct stat after { };
    ::stat(path.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(folder.Listing(), "Hexatint91.ini;");

    // Shrinking content leaves no tail of the old bytes behind.
    const std::string shorter = RunUnprivileged([&] {
        TIniFile ini(path);
        ini.WriteString("Other", "X", "");
        return ini.ReadString("Other", "X", "<default>");
    });
    EXPECT_EQ(shorter, "");
    EXPECT_EQ(ReadBytes(path), "; keep me\r\n[SET]\r\nFRON=0\r\n[Other]\r\nX=\r\n");
}

TEST(IniFileSafety, ReadOnlyFileInWritableFolderIsLeftAlone)
{
    TTempFolder folder;
    ::chmod(folder.Path().c_str(), 0777);
    const std::string path = folder.File("Hexatint91.ini");
    WriteBytes(path, "[SET]\nFRON=1\n");
    ::chmod(path.c_str(), 0444);
    const std::string result = RunUnprivileged([&] {
        if (CreateRefusal(folder.Path()) != "writable")
            return std::string("folder should be writable");
        const std::string why = OpenForWriteRefusal(path);
        if (why != kDenied)
            return Skip("a read-only file does not refuse " + UserName() + ": " + why);
        TIniFile(path).WriteBool("SET", "FRON", false);
        return std::string("written");
    });
    if (Skipped(result))
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "exception: " + path + " に書き込めません");
    EXPECT_EQ(ReadBytes(path), "[SET]\nFRON=1\n");
    EXPECT_EQ(folder.Listing(), "Hexatint91.ini;");
}

TEST(IniFileSafety, UnreadableFileGivesTheDefaultAndIsNotOverwritten)
{
    TTempFolder folder;
    ::chmod(folder.Path().c_str(), 0777);
    const std::string path = folder.File("Hexatint91.ini");
    WriteBytes(path, "[SET]\nFRON=0\n");
    ::chmod(path.c_str(), 0222); // writable but not readable: a write would lose the rest
    const std::string result = RunUnprivileged([&] {
        if (::access(path.c_str(), R_OK) == 0)
            return Skip("a write-only file is readable for " + UserName());
        TIniFile ini(path);
        std::string seen = ini.ReadBool("SET", "FRON", true) ? "default" : "value";
        try {
            ini.WriteBool("SET", "Other", true);
            seen += ", written";
        } catch (const EIniFileException&) {
            seen += ", refused";
        }
        return seen;
    });
    if (Skipped(result))
        GTEST_SKIP() << result;
    EXPECT_EQ(result, "default, refused");
    ::chmod(path.c_str(), 0644); // readable again, for the look below when not run by root
    EXPECT_EQ(ReadBytes(path), "[SET]\nFRON=0\n");
}

TEST(IniFileSafety, WriterKilledAtAnyMomentNeverLeavesATornFile)
{
    TTempFolder folder;
    const std::string path = folder.File("Hexatint91.ini");
    // Big values of different sizes make each write long enough for kills to land inside
    // it, and make a torn file (old bytes past a shorter new content) easy to see.
    const std::string valueA(1000000, 'a');
    const std::string valueB(600000, 'b');
    WriteBytes(path, "; head\r\n[SET]\r\nFRON=1\r\n[Big]\r\nData=x\r\n[Tail]\r\nT=1\r\n");
    TIniFile ini(path);
    auto started = std::chrono::steady_clock::now();
    ini.WriteString("Big", "Data", valueB);
    auto cycle = std::chrono::steady_clock::now() - started;
    const std::string contentB = ReadBytes(path);
    started = std::chrono::steady_clock::now();
    ini.WriteString("Big", "Data", valueA);
    cycle += std::chrono::steady_clock::now() - started;
    const std::string contentA = ReadBytes(path);
    const long cycleUs = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(cycle).count());

    std::mt19937 random(20240601);
    std::uniform_int_distribution<long> delayUs(0, 2 * cycleUs);
    int sawA = 0, sawB = 0;
    constexpr int kRounds = 80;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            try {
                TIniFile writer(path);
                [[maybe_unused]] ssize_t signalled = ::write(ready[1], "r", 1);
                for (;;) {
                    writer.WriteString("Big", "Data", valueB);
                    writer.WriteString("Big", "Data", valueA);
                }
            } catch (...) { }
            ::_exit(1);
        }
        char byte = 0;
        ::close(ready[1]);
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: a write failed";
        const std::string now = ReadBytes(path);
        ASSERT_TRUE(now == contentA || now == contentB)
            << "round " << round << ": torn file of " << now.size() << " bytes";
        (now == contentA ? sawA : sawB)++;
    }
    // Where the kills land depends on how the machine schedules the writer (on a busy one
    // they may all land in the same write), so only the file's wholeness is asserted; the
    // spread is recorded for whoever reads the report.
    RecordProperty("killed_with_A", sawA);
    RecordProperty("killed_with_B", sawB);
}

} // namespace
} // namespace hx
