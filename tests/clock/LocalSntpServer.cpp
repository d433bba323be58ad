#include "tests/clock/LocalSntpServer.h"

#include <cmath>
#include <cstring>

namespace {

// Writes the value most significant byte first, the byte order of NTP timestamps; Get reads it
// back the same way.
void Put(uint64_t value, unsigned char* at) {
    for (int i = 7; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value);
}

uint64_t Get(const unsigned char* at) {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = (value << 8) | at[i];
    return value;
}

// The bind address leaves the port at 0 so the system picks a free one, and getsockname then
// reports which port it chose.
SOCKET BoundToLoopback(uint16_t* port) {
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return s;
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    int length = sizeof at;
    if (::bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&at), &length) != 0) {
        ::closesocket(s);
        return INVALID_SOCKET;
    }
    if (port != nullptr) *port = ::ntohs(at.sin_port);
    DWORD waitMs = 50;  // so that the thread sees its stop flag
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof waitMs);
    return s;
}

}  // namespace

CLocalSntpServer::CLocalSntpServer(ServerMode mode, double offsetSeconds)
    : m_mode(mode), m_nOffsetUnits(std::llround(offsetSeconds * 4294967296.0)) {
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    m_socket = BoundToLoopback(&m_nPort);
    m_other = BoundToLoopback(nullptr);
    // When either socket failed, no thread starts; m_thread is then not joinable, so the
    // destructor skips the join.
    if (m_socket == INVALID_SOCKET || m_other == INVALID_SOCKET) {
        m_nPort = 0;
        return;
    }
    m_thread = std::thread([this] { Serve(); });
}

CLocalSntpServer::~CLocalSntpServer() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
    if (m_other != INVALID_SOCKET) ::closesocket(m_other);
    ::WSACleanup();
}

void CLocalSntpServer::Serve() {
    while (!m_bStop) {
        unsigned char request[512];
        sockaddr_in from = {};
        int fromLength = sizeof from;
        const int length = ::recvfrom(m_socket, reinterpret_cast<char*>(request), sizeof request, 0,
                                      reinterpret_cast<sockaddr*>(&from), &fromLength);
        // A receive timeout returns a negative length and also lands here, which is how the loop
        // rechecks m_bStop.
        if (length < 48) continue;
        ++m_nRequests;
        // A Silent server still counts the request before ignoring it.
        if (m_mode == ServerMode::Silent) continue;
        const uint64_t transmit = Get(request + 40);
        const uint64_t serverTime = transmit + static_cast<uint64_t>(m_nOffsetUnits);  // wraps as NTP does
        int leap = 0, mode = 4, stratum = 2;
        uint64_t origin = transmit;
        if (m_mode == ServerMode::WrongOrigin) origin ^= 1;
        if (m_mode == ServerMode::ClientMode) mode = 3;
        // A kiss-o'-death carries leap 3 as well as stratum 0.
        if (m_mode == ServerMode::KissOfDeath) stratum = 0, leap = 3;
        if (m_mode == ServerMode::Unsynchronised) leap = 3;
        unsigned char reply[48] = {};
        reply[0] = static_cast<unsigned char>((leap << 6) | (4 << 3) | mode);
        reply[1] = static_cast<unsigned char>(stratum);
        std::memcpy(reply + 12, "LOCL", 4);
        Put(serverTime, reply + 16);
        Put(origin, reply + 24);
        Put(serverTime, reply + 32);
        Put(serverTime, reply + 40);
        if (m_mode == ServerMode::Late) ::Sleep(2500);
        // In OtherPort mode the reply leaves from the second socket, so its source port differs
        // from the port the request was sent to.
        const SOCKET out = m_mode == ServerMode::OtherPort ? m_other : m_socket;
        ::sendto(out, reinterpret_cast<const char*>(reply), sizeof reply, 0,
                 reinterpret_cast<sockaddr*>(&from), fromLength);
    }
}
