// The record files of a job and of a machine profile (Job.info, Vehicle.info) as a USB stick or
// the WiFi staging folder brings them: the first byte chooses the record, the rest is the file. A
// record that reads is written back and must read again.
#include "FuzzSupport.h"

#include "Jobs/JobInfo.h"
#include "Jobs/VehicleInfo.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>

namespace
{
template <class Record>
void vRoundTrip(const QByteArray& bytes)
{
    Record record;
    QBuffer in;
    in.setData(bytes);
    if (!in.open(QIODevice::ReadOnly) || !record.read(&in))
        return;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!record.write(&out))
        return;
    Record again;
    QBuffer back;
    back.setData(out.data());
    back.open(QIODevice::ReadOnly);
    // What the console wrote itself must always read back.
    if (!again.read(&back))
        __builtin_trap();
}
} // namespace

int SvFuzz::infoFiles(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] & 1)
        vRoundTrip<VehicleInfoXml>(bytes);
    else
        vRoundTrip<JobInfoXml>(bytes);
    return 0;
}
