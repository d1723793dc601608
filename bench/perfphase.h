#pragma once
// Profiles one phase of a bench on its own: with ORB_PERF_PHASE naming the phase and ORB_PERF_CTL
// and ORB_PERF_ACK naming perf's control and acknowledgement fifos, the phase switches perf's
// events on at its start and off at its end:
//   mkfifo ctl ack
//   ORB_PERF_PHASE=recovery ORB_PERF_CTL=ctl ORB_PERF_ACK=ack \
//     perf record -g -D -1 --control fifo:ctl,ack -- build/bench_verification 100000 25 3
// Without them it does nothing.

#include <QByteArray>
#include <QtGlobal>
#include <cstdio>

namespace orb::bench {

class PerfPhase {
public:
    explicit PerfPhase(const char* name)
    {
        if (qgetenv("ORB_PERF_PHASE") != name)
            return;
        m_ctl = std::fopen(qgetenv("ORB_PERF_CTL").constData(), "w");
        m_ack = std::fopen(qgetenv("ORB_PERF_ACK").constData(), "r");
        send("enable\n");
    }
    ~PerfPhase()
    {
        send("disable\n");
        if (m_ctl)
            std::fclose(m_ctl);
        if (m_ack)
            std::fclose(m_ack);
    }
    PerfPhase(const PerfPhase&) = delete;
    PerfPhase& operator=(const PerfPhase&) = delete;

private:
    void send(const char* command)
    {
        if (!m_ctl)
            return;
        std::fputs(command, m_ctl);
        std::fflush(m_ctl);
        char reply[8];
        if (m_ack)
            std::fgets(reply, sizeof reply, m_ack);   // perf answers "ack" once the events follow
    }
    std::FILE* m_ctl = nullptr;
    std::FILE* m_ack = nullptr;
};

} // namespace orb::bench
