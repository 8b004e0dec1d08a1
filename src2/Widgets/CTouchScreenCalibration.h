// The full-screen touch calibration: five crosses one after the other, the raw panel position of
// each release recorded, and the five point pairs handed to the pointer calibration. On the
// desktop stack that calibration is the touch library's linear calibration file ("pointercal").
// The library maps positions by the file it read when the pointer opened and cannot be told to
// stop, so clearing it means undoing that mapping: a new calibration fitted to positions an older
// one already corrected would be wrong on the panel.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <QString>

#include <array>
#include <optional>

class CTouchScreenCalibration : public QDialog
{
    Q_OBJECT
public:
    enum Location
    {
        TopLeft = 0,
        BottomLeft = 1,
        BottomRight = 2,
        TopRight = 3,
        Center = 4,
        LastLocation = Center
    };
    struct CalibrationData
    {
        std::array<QPoint, 5> devPoints{};
        std::array<QPoint, 5> screenPoints{};
    };

    // Where the calibration goes: the default writes the linear calibration file.
    class IPointerCalibration
    {
    public:
        virtual ~IPointerCalibration() = default;
        // From now on rawPosition gives the panel's own positions.
        virtual void clearCalibration() = 0;
        virtual bool calibrate(const CalibrationData& data) = 0;
        // The panel position of a position the pointer delivered.
        virtual QPointF rawPosition(QPointF delivered) const { return delivered; }
    };

    CTouchScreenCalibration();
    ~CTouchScreenCalibration() override;

    // Not owned; null goes back to the calibration file.
    static void setPointerCalibration(IPointerCalibration* calibration);

    int exec() override;
    void accept() override;

    const CalibrationData& data() const { return m_data; }
    int pressCount() const { return m_iPressCount; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CalibrationData m_data;
    int m_iPressCount = 0;
};

// The touch library's linear calibration: screen x = (a x + b y + c) / s, screen y = (d x + e y + f) / s
// for raw panel coordinates x, y; the file holds "a b c d e f s xres yres" on one line.
namespace PointerCalibrationFile
{
struct Linear
{
    std::array<long long, 7> coefficients{}; // a b c d e f s
    int xres = 0;
    int yres = 0;
    QPointF map(QPointF raw) const;
    // The raw position that maps to screen; nothing when the mapping cannot be undone.
    std::optional<QPointF> unmap(QPointF screen) const;
};
// TSLIB_CALIBFILE when set, else the board's "/etc/pointercal" (under the device root in tests).
QString path();
// Whether the pointer's positions come through the touch library, which applies the file: the
// library's input plugin loaded into this process, or the running platform's own touch input
// switched to it.
bool appliedByPointer();
// Whether the touch library's input plugin is loaded into this process.
bool touchPluginLoaded();
// Least-squares fit of the five pairs; nothing when the device points are degenerate.
std::optional<Linear> fit(const CTouchScreenCalibration::CalibrationData& data, int xres, int yres);
bool write(const Linear& linear, const QString& fileName);
std::optional<Linear> read(const QString& fileName);
} // namespace PointerCalibrationFile
