// Preloaded into the built program (LD_PRELOAD) in place of hidapi: one Linak cable, listed while
// POSTURA_TEST_CABLE names a file, as /dev/hidraw-postura-test. The cable always opens and takes
// every set report; its desk answers status reads only while that file exists (a desk without
// power does not), with the height the file holds (7200 when it holds none) and the way the desk
// has moved since. It moves as the command reports tell it, slowly, so that a key held for a few
// seconds lets go long before the desk could reach a preset. Each report that reaches the cable is
// appended, as "set 05 01 80" or "get 04 failed", to the file POSTURA_TEST_CABLE_LOG names, when it
// names one; a call made on the program's main thread says so (" on the main thread"). With
// POSTURA_TEST_CABLE_GET_DELAY_MS each status read takes that long before it answers or fails, as
// on a cable that does not answer and waits for the kernel's timeout.
#include <hidapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char* kPath = "/dev/hidraw-postura-test";
constexpr unsigned short kVendorId = 0x12D3;
constexpr unsigned short kProductId = 2;
constexpr int kDefaultHeight = 7200;
constexpr int kMoveUp = 0x8000;
constexpr int kMoveDown = 0x7FFF;
constexpr int kStop = 0x8001;
constexpr int kLowest = 0;
constexpr int kHighest = 19999;
// Tenths of a millimetre a second: 5 mm/s, far slower than a real desk.
constexpr long kSpeed = 50;

// A handle the program can hold; nothing behind it.
struct Cable
{
    int opened = 0;
};
Cable cable;

// How far the desk has moved from the file's height, in thousandths of a unit, and where it is
// going (-1: it stands still).
struct Motion
{
    long moved = 0;
    int goal = -1;
    long since = 0;
};
Motion motion;

long nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Brings the motion up to now for a desk that stands at `base` without it.
void advance(int base)
{
    const long now = nowMs();
    const long step = kSpeed * (now - motion.since);
    motion.since = now;
    if (motion.goal < 0)
        return;
    const long here = base * 1000L + motion.moved;
    const long goal = motion.goal * 1000L;
    if (goal > here)
        motion.moved += goal - here < step ? goal - here : step;
    else
        motion.moved -= here - goal < step ? here - goal : step;
    if (base * 1000L + motion.moved == goal)
        motion.goal = -1;
}

const char* answerFile()
{
    const char* value = std::getenv("POSTURA_TEST_CABLE");
    return value && *value ? value : nullptr;
}

void note(const char* kind, const unsigned char* data, size_t length, bool ok)
{
    const char* path = std::getenv("POSTURA_TEST_CABLE_LOG");
    if (!path || !*path)
        return;
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    char line[96];
    int used = std::snprintf(line, sizeof line, "%s", kind);
    // Trailing zero bytes say nothing; the id and the three command bytes are what counts.
    size_t shown = length;
    while (shown > 1 && data[shown - 1] == 0)
        --shown;
    for (size_t i = 0; i < shown && used < int(sizeof line) - 12; ++i)
        used += std::snprintf(line + used, sizeof line - size_t(used), " %02X", data[i]);
    const bool mainThread = ::syscall(SYS_gettid) == ::getpid();
    used += std::snprintf(line + used, sizeof line - size_t(used), "%s%s\n", ok ? "" : " failed",
                          mainThread ? " on the main thread" : "");
    const ssize_t written = ::write(fd, line, size_t(used));
    (void)written;
    ::close(fd);
}

// The height the desk reports, or -1 while it does not answer.
int answer()
{
    const char* path = answerFile();
    if (!path)
        return -1;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    char text[16] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    const int stored = read > 0 ? std::atoi(text) : 0;
    const int base = stored > 0 ? stored : kDefaultHeight;
    advance(base);
    return base + int(motion.moved / 1000);
}

// A command report: the desk runs up or down, to a height, or stops (a desk without power does not).
void command(const unsigned char* data, size_t length)
{
    if (length < 3 || data[0] != 5 || answer() < 0)
        return;
    const int value = data[1] | (data[2] << 8);
    motion.goal = value == kStop ? -1 : value == kMoveUp ? kHighest : value == kMoveDown ? kLowest : value;
}

} // namespace

extern "C" {

int HID_API_EXPORT hid_init(void)
{
    return 0;
}

int HID_API_EXPORT hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT* hid_enumerate(unsigned short, unsigned short)
{
    if (!answerFile())
        return nullptr;
    auto* info = static_cast<hid_device_info*>(std::calloc(1, sizeof(hid_device_info)));
    info->path = strdup(kPath);
    info->vendor_id = kVendorId;
    info->product_id = kProductId;
    return info;
}

void HID_API_EXPORT hid_free_enumeration(struct hid_device_info* devices)
{
    while (devices) {
        hid_device_info* next = devices->next;
        std::free(devices->path);
        std::free(devices);
        devices = next;
    }
}

hid_device HID_API_EXPORT* hid_open_path(const char* path)
{
    if (!answerFile() || std::strcmp(path, kPath) != 0)
        return nullptr;
    ++cable.opened;
    return reinterpret_cast<hid_device*>(&cable);
}

int HID_API_EXPORT hid_send_feature_report(hid_device*, const unsigned char* data, size_t length)
{
    note("set", data, length, true);
    command(data, length);
    return int(length);
}

int HID_API_EXPORT hid_get_feature_report(hid_device*, unsigned char* data, size_t length)
{
    if (const char* delay = std::getenv("POSTURA_TEST_CABLE_GET_DELAY_MS")) {
        const long ms = std::atol(delay);
        timespec pause{ms / 1000, (ms % 1000) * 1000000L};
        while (ms > 0 && nanosleep(&pause, &pause) != 0) {
        }
    }
    const int height = answer();
    note("get", data, 1, height >= 0);
    if (height < 0 || length < 6)
        return -1;
    std::memset(data + 1, 0, length - 1);
    data[4] = static_cast<unsigned char>(height & 0xFF);
    data[5] = static_cast<unsigned char>(height >> 8);
    return int(length);
}

void HID_API_EXPORT hid_close(hid_device*)
{
    --cable.opened;
}

const wchar_t HID_API_EXPORT* hid_error(hid_device*)
{
    return nullptr;
}

} // extern "C"
