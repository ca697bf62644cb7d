#pragma once
#include <QStringList>
#include <QWidget>

class QLabel;

namespace about {

// The machine's memory as the operating system tells it.
struct MemoryStatus {
    quint64 totalBytes = 0;
    int loadPercent = 0;  // the share of the memory in use
};
MemoryStatus memoryStatus();
// Linux's /proc/meminfo: MemTotal, and MemAvailable for the load (MemFree with the
// caches where MemAvailable is missing).
MemoryStatus parseMeminfo(const QByteArray &meminfo);
// Kilobytes with Turkish digit grouping: "1.048.576 KB".
QString physicalMemoryText(quint64 totalBytes);
// The about window's load: "% 37 ".
QString loadText(int percent);
// The maker's notice: rights, web address, e-mail address.
QStringList noticeLines();

}

// The about window: the product picture, the maker's notice and the machine's memory.
// documented as TFHakkinda
class AboutWindow : public QWidget {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget *parent = nullptr);
    void FormShow();

    QLabel *PhysMem, *FreeRes;
};
