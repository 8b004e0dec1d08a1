// The touch calibration file as it lies on the board ("a b c d e f s xres yres"): read, a few raw
// panel positions mapped through it, written back and read again, which must give the same
// calibration.
#include "FuzzSupport.h"

#include "Widgets/CTouchScreenCalibration.h"

#include <QPointF>
#include <QString>

int SvFuzz::touchCalibration(const std::uint8_t* data, std::size_t size)
{
    vSetUp();
    const QString file = QString::fromStdString(path("pointercal"));
    if (!bWriteFile(file.toStdString(), view(data, size)))
        return 0;
    const auto linear = PointerCalibrationFile::read(file);
    if (!linear)
        return 0;
    volatile double sink = 0.0;
    for (const QPointF raw : {QPointF(0, 0), QPointF(4095, 4095), QPointF(-1, 1), QPointF(1e6, -1e6)})
    {
        const QPointF p = linear->map(raw);
        sink = sink + p.x() + p.y();
    }
    const QString again = QString::fromStdString(path("pointercal.again"));
    if (!PointerCalibrationFile::write(*linear, again))
        __builtin_trap();
    const auto back = PointerCalibrationFile::read(again);
    if (!back || back->coefficients != linear->coefficients || back->xres != linear->xres || back->yres != linear->yres)
        __builtin_trap();
    return 0;
}
