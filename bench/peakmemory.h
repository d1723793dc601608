#pragma once
// Resident memory of this process, in kB; -1 where the kernel does not say.
#include <QByteArray>
#include <QFile>

// `key` is a line of /proc/self/status with its colon: "VmHWM:", "VmRSS:".
inline long statusKb(const QByteArray& key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak (VmHWM).
inline long peakKb() { return statusKb("VmHWM:"); }
// What is resident now (VmRSS).
inline long rssKb() { return statusKb("VmRSS:"); }
