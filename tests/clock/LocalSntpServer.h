// A time server of the tests' own, on 127.0.0.1 only, answering on a thread of its own.
//
// Each reply's times are the requester's transmit time plus a chosen offset, so the server
// follows the requester's clock whatever that clock says (a clock set in 2036 included); the
// reply can be spoiled in each of the ways a client must refuse.
#pragma once

#include <windows.h>
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <thread>

enum class ServerMode {
    Answer,          // a good reply, stratum 2
    WrongOrigin,     // origin timestamp not the request's transmit timestamp
    ClientMode,      // mode 3
    KissOfDeath,     // stratum 0, leap indicator 3
    Late,            // a good reply after 2.5 s
    Silent,          // no reply
    Unsynchronised,  // leap indicator 3
    OtherPort,       // a good reply, from another port
};

class CLocalSntpServer {
public:
    CLocalSntpServer(ServerMode mode, double offsetSeconds);
    ~CLocalSntpServer();

    // The port it listens on (0 when it could not start).
    uint16_t Port() const { return m_nPort; }
    // Requests received so far.
    int Requests() const { return m_nRequests.load(); }

private:
    void Serve();

    ServerMode m_mode;
    int64_t m_nOffsetUnits;  // the offset in units of 2^-32 s
    SOCKET m_socket = INVALID_SOCKET;
    SOCKET m_other = INVALID_SOCKET;
    uint16_t m_nPort = 0;
    std::atomic<int> m_nRequests{0};
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};
