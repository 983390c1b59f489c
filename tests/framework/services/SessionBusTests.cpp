// Finding the session bus and asking whether it answers, against stand-in servers: one that
// answers the handshake, one that accepts and never replies, one that hangs up, none.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "framework/services/SessionBus.h"

namespace hx::test {
namespace {

// A non-empty variable is used as it stands. Otherwise the address is "unix:path=" plus the
// runtime folder plus "/bus", and only when the folder is named and its bus entry is a socket;
// else it is empty. So the third case gives "unix:path=/run/user/1000/bus", while the fourth gives
// "".
TEST(SessionBus, TheAddressComesFromTheVariableElseTheRuntimeFoldersSocket)
{
    struct Case {
        const char* Variable;
        const char* RuntimeDir;
        bool RuntimeBusIsSocket;
        const char* Address;
    };
    const Case cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000", true, "unix:path=/run/user/1000/bus"},
        {"unix:path=/elsewhere", "/run/user/1000", true, "unix:path=/elsewhere"},
        {"", "/run/user/1000", true, "unix:path=/run/user/1000/bus"},
        {"", "/run/user/1000", false, ""},
        {"", "", true, ""},
        {"", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Variable) + " | " + c.RuntimeDir);
        EXPECT_EQ(SessionBusAddress(c.Variable, c.RuntimeDir, c.RuntimeBusIsSocket), c.Address);
    }
}

TEST(SessionBus, TheObjectPathFollowsTheApplicationId)
{
    EXPECT_EQ(ApplicationObjectPath("org.hexatint.Hexatint91"), "/org/hexatint/Hexatint91");
    // Each dot becomes a slash under a leading one, and a hyphen, as in "my-tool", becomes an
    // underscore.
    EXPECT_EQ(ApplicationObjectPath("org.example.my-tool"), "/org/example/my_tool");
}

// A unix socket at path (or in the abstract namespace) that listens; serve, when given,
// runs on a thread with the first connection it accepts.
class TStandInBus {
public:
    TStandInBus(const std::string& name, bool abstract, std::function<void(int)> serve = {})
    {
        FFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name is copied after one leading NUL byte; the zero-initialised address
        // supplies the terminator of a path name.
        std::memcpy(address.sun_path + (abstract ? 1 : 0), name.data(), name.size());
        // The length covers the family field, the name and one more byte: the leading NUL of an
        // abstract name, or the terminating NUL of a path. A three-byte name gives
        // offsetof(sun_path) plus 4.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
        EXPECT_EQ(::bind(FFd, reinterpret_cast<const sockaddr*>(&address), length), 0) << std::strerror(errno);
        EXPECT_EQ(::listen(FFd, 8), 0);
        // Without serve nothing ever accepts, yet clients still connect through the listen
        // backlog, which the silent-bus test relies on.
        if (serve)
            FThread = std::thread([this, serve] {
                const int client = ::accept(FFd, nullptr, nullptr);
                if (client >= 0) {
                    serve(client);
                    ::close(client);
                }
            });
    }
    ~TStandInBus()
    {
        ::shutdown(FFd, SHUT_RDWR);
        if (FThread.joinable())
            FThread.join();
        ::close(FFd);
    }

private:
    int FFd = -1;
    std::thread FThread;
};

// Reads the client's first line and answers as a bus does.
void AnswerHandshake(int client, std::string& heard)
{
    char buffer[256];
    // Bytes are gathered until a CRLF arrives. If the client closes or recv fails first, no reply
    // is sent.
    while (heard.find("\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        heard.append(buffer, static_cast<std::size_t>(n));
    }
    // The reply goes out without its terminating NUL, and MSG_NOSIGNAL keeps a client that has
    // hung up from raising SIGPIPE.
    const char reply[] = "OK 0123456789abcdef0123456789abcdef\r\n";
    ::send(client, reply, sizeof reply - 1, MSG_NOSIGNAL);
}

std::string HexDigitsOf(const std::string& text)
{
    std::string hex;
    for (const char c : text) {
        char pair[3];
        // Each byte becomes two lowercase hex digits through unsigned char, so "10" gives "3130".
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        hex += pair;
    }
    return hex;
}

using TClock = std::chrono::steady_clock;

long MillisecondsSince(TClock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count());
}

TEST(SessionBus, ABusThatAnswersTheHandshakeAnswers)
{
    TTempFolder folder;
    std::string heard;
    {
        // A comma in the name, escaped in the address as bus libraries write it.
        TStandInBus bus(folder.File("bus,1"), false, [&](int client) { AnswerHandshake(client, heard); });
        // The socket file is "bus,1" but the address spells the comma as %2c and adds a guid
        // field, so the probe must unescape the path and ignore the field. The block ends before
        // heard is checked, so the destructor has joined the serving thread first.
        EXPECT_EQ(ProbeBus("unix:path=" + folder.File("bus%2c1") + ",guid=0123", 30000), brAnswers);
    }
    // The client must open with one NUL byte, then AUTH EXTERNAL with the decimal user id spelled
    // in hex digits, ended by CRLF.
    EXPECT_EQ(heard, std::string(1, '\0') + "AUTH EXTERNAL " + HexDigitsOf(std::to_string(::getuid())) + "\r\n");
}

TEST(SessionBus, TheFirstAddressThatAcceptsIsAsked)
{
    TTempFolder folder;
    std::string heard;
    TStandInBus bus(folder.File("bus"), false, [&](int client) { AnswerHandshake(client, heard); });
    EXPECT_EQ(
        ProbeBus("unix:path=" + folder.File("missing") + ";tcp:host=localhost,port=1;unix:path=" + folder.File("bus"),
                 30000),
        brAnswers);
}

TEST(SessionBus, ABusThatAcceptsAndNeverRepliesIsSilentOnceTheDeadlinePasses)
{
    TTempFolder folder;
    const std::string abstractName = "hx-silent-bus-" + std::to_string(::getpid());
    TStandInBus atPath(folder.File("bus"), false);
    TStandInBus abstract(abstractName, true);
    for (const std::string& address : {"unix:path=" + folder.File("bus"), "unix:abstract=" + abstractName}) {
        SCOPED_TRACE(address);
        const TClock::time_point start = TClock::now();
        EXPECT_EQ(ProbeBus(address, 300), brSilent);
        const long waited = MillisecondsSince(start);
        EXPECT_GE(waited, 290);
        EXPECT_LT(waited, 20000) << "the deadline bounds the wait";
    }
}

TEST(SessionBus, NoSocketOrOneThatHangsUpIsNoBusAndOtherTransportsAreNotAsked)
{
    TTempFolder folder;
    TStandInBus hangsUp(folder.File("bus"), false, [](int client) { ::shutdown(client, SHUT_RDWR); });
    EXPECT_EQ(ProbeBus("unix:path=" + folder.File("bus"), 30000), brNone);
    EXPECT_EQ(ProbeBus("unix:path=" + folder.File("missing"), 30000), brNone);
    EXPECT_EQ(ProbeBus("", 30000), brNone);
    EXPECT_EQ(ProbeBus("unix:tmpdir=/tmp", 30000), brNone);
    // Transports other than unix sockets come back brUnchecked rather than brNone.
    EXPECT_EQ(ProbeBus("tcp:host=localhost,port=1", 30000), brUnchecked);
    EXPECT_EQ(ProbeBus("disabled:", 30000), brUnchecked);
}

} // namespace
} // namespace hx::test
